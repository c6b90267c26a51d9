#pragma once
// A picture that bobs for ever: up for `half` frames, then down as long, on timers 0 and 1.
// It is drawn at whole field pixels: a fifth of a pixel a frame would make every frame differ
// (and blur the picture) for a motion nobody sees below a pixel; drawn so, four frames in five
// are the same and the window does not draw them again.

#include <cmath>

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
    // Where its picture and everything drawn with it stand; its shape stays at y. Five steps
    // of a fifth can fall a hair short of the whole pixel, more or less so at another height:
    // without the allowance the two rows of a menu would step on different frames.
    double drawn_y() const { return std::floor(y + 1e-6); }
    void on_draw(engine::DrawList& d) override { draw_self_at(d, x, drawn_y()); }
    // Timer 0 turns it down, timer 1 up again; kinds with timers of their own call this first.
    void on_timer(int n) override {
        if (n != 0 && n != 1) return;
        motion(n == 0 ? 270 : 90, bob_speed);
        timers[n == 0 ? 1 : 0] = half;
    }
};

}  // namespace state
