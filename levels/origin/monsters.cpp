// The origin level's monsters: they doze while any lock stands in their room and wake to run
// their routes once none does; touching one, awake or not, breaks the crystal.

#include <string_view>

#include "engine/world.h"
#include "play/crystal.h"
#include "play/transitions.h"

namespace levels {

namespace {

constexpr int asleep = 0, awake = 1;  // picture frames

struct monster : engine::Entity {
    explicit monster(std::string_view route) : route(route) {}
    std::string_view route;
    double started = 0;  // 1 once it runs its route
    double waking = 0;   // 1 from the first frame without a lock until it starts

    void on_create() override {
        frame_speed = 0;
        frame = asleep;
        depth = -6;  // over the road and the pickups, under the crystal
        listen_overlap<play::game_crystal>();
    }
    void on_step() override {
        if (started == 1 || waking == 1 || world().count<play::lock>() > 0) return;
        waking = 1;
        timers[0] = 1;
    }
    void on_timer(int n) override {
        if (n != 0 || started == 1) return;
        started = 1;
        frame = awake;
        path_start(route, world().random().real(5, 8), engine::PathEnd::restart, false);
    }
    void on_overlap(engine::Entity&) override { play::kill_crystal(world()); }
    void describe(engine::Fields& f) override {
        f.add("started", started);
        f.add("waking", waking);
    }
};

}  // namespace

struct origin_guaiwu : monster {
    origin_guaiwu() : monster("path_origin_guaiwu") {}
};
CRYSTAL_KIND(origin_guaiwu, engine::Entity, "spr_origin_guaiwu");

struct origin_guaiwu_2 : monster {
    origin_guaiwu_2() : monster("path_origin_guaiwu_2") {}
};
CRYSTAL_KIND(origin_guaiwu_2, engine::Entity, "spr_origin_guaiwu_2");

}  // namespace levels
