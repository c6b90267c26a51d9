#pragma once
// The end marker every challenge course shares: the first touch clears the course (its
// challenge's progress +1, saved) and returns to the challenge menu; a removal without a touch
// (a death, a screen rebuilt) does nothing.

#include "play/crystal.h"
#include "play/road.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace challenges {

struct course_end : play::button_next_parents {
    course_end(double state::GameState::*progress, double animation)
        : progress(progress), animation(animation) {}
    double state::GameState::*progress;
    double animation;
    double dead = 1;

    void on_create() override {
        frame_speed = animation;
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
        state::g().*progress += 1;
        state::Save();
        state::stop_audio(w);
        w.system().show_cursor(true);
        w.remove_all<play::game_crystal>();
        w.goto_room("room_challenge");
    }
    void describe(engine::Fields& f) override { f.add("dead", dead); }
};

}  // namespace challenges
