// The speed challenge's course end marker. The courses replay level designs at twice the
// levels' pace (their rooms run at 60 frames a second, challenges/courses.cpp); the frame
// counts of every stage stay those of the levels.

#include "challenges/speed.h"

#include "play/crystal.h"
#include "play/road.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace challenges {

using state::g;

// A course's end: the first touch clears the course; a removal without a touch (a death, a
// screen rebuilt) does nothing.
struct end_speed : play::button_next_parents {
    double dead = 1;
    void on_create() override {
        frame_speed = 0;
        depth = -2;
        dead = 1;
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override {
        dead = 0;
        world().remove(*this);
    }
    void on_remove() override {
        if (dead != 0) return;
        engine::World& w = world();
        g().cl_speed += 1;
        state::Save();
        state::stop_audio(w);
        w.system().show_cursor(true);
        w.remove_all<play::game_crystal>();
        w.goto_room("room_challenge");
    }
    void describe(engine::Fields& f) override { f.add("dead", dead); }
};
CRYSTAL_KIND(end_speed, play::button_next_parents, "spr_end_speed");

}  // namespace challenges
