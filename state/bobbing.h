#pragma once
// A picture that bobs for ever: up for `half` frames, then down as long, on timers 0 and 1.

#include "engine/world.h"

namespace state {

struct bobbing : engine::Entity {
    int half = 60;
    double bob_speed = 0.2;

    // Starts the first rise; call from the creation handler.
    void start_bobbing(int half_frames, double speed = 0.2) {
        half = half_frames;
        bob_speed = speed;
        frame_speed = 0;
        motion(90, bob_speed);
        timers[0] = half;
    }
    // Timer 0 turns it down, timer 1 up again; kinds with timers of their own call this first.
    void on_timer(int n) override {
        if (n != 0 && n != 1) return;
        motion(n == 0 ? 270 : 90, bob_speed);
        timers[n == 0 ? 1 : 0] = half;
    }
};

}  // namespace state
