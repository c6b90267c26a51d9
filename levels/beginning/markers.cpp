// The tutorial's demonstration markers and guide lines: pictures that show the way and never
// count as road.

#include "engine/numbers.h"
#include "engine/world.h"
#include "play/crystal.h"

namespace levels {

// A ghost crystal walking the first room's road; its route is laid in field coordinates.
struct beginning_shili_1 : engine::Entity {
    void on_create() override {
        alpha = 0.6;
        frame_speed = 0;
        path_start("path_beginning_shili_1", 3, engine::PathEnd::restart, true);
    }
};
CRYSTAL_KIND(beginning_shili_1, engine::Entity, "spr_beginning_shili");

// A ghost crystal pacing the second room's hook back and forth from where it stands.
struct beginning_shili_2 : engine::Entity {
    void on_create() override {
        alpha = 0.6;
        frame_speed = 0;
        path_start("path_beginning_shili_2", 3, engine::PathEnd::reverse, false);
    }
};
CRYSTAL_KIND(beginning_shili_2, engine::Entity, "spr_beginning_shili");

// Fades away from the first touch on, touched or not, and is gone 20 frames later.
struct yindaoxian_1 : engine::Entity {
    double touched = 0;
    void on_create() override {
        frame_speed = 0;
        depth = -1;
        listen_overlap<play::game_crystal>();
    }
    void on_step() override {
        if (touched == 1) fade();
    }
    void on_overlap(engine::Entity&) override {
        if (touched == 1) return;
        touched = 1;
        fade();  // the touching frame is the first step
    }
    void describe(engine::Fields& f) override { f.add("touched", touched); }

  private:
    void fade() {
        alpha -= 0.05;
        if (engine::reached(alpha, 0) || alpha < 0) world().remove(*this);
    }
};
CRYSTAL_KIND(yindaoxian_1, engine::Entity, "spr_yindaoxian_1");

}  // namespace levels
