#pragma once
// Passing between rooms: next buttons, key and lock, fades.

#include "engine/world.h"
#include "play/road.h"

namespace play {

// Goes to the next room in room order on the first touch of the crystal or practice crystal.
struct button_next : button_next_parents {
    double touched = 0;
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void describe(engine::Fields& f) override { f.add("touched", touched); }
};

struct key : engine::Entity {
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
};

// Kills the crystal on contact while it exists.
struct lock : engine::Entity {
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
};

// The lock's invisible companion, removed with it.
struct lock_unvisible : engine::Entity {
    void on_create() override { visible = false; }
};

// Fade to black over the whole field: starts clear, after 10 frames 0.01 darker a frame.
struct jianbian_1 : engine::Entity {
    void on_create() override;
    void on_timer(int n) override;
};

// Fade from black: starts black, after 10 frames 0.05 clearer a frame until clear.
struct jianbian_2 : engine::Entity {
    void on_create() override;
    void on_timer(int n) override;
};

}  // namespace play
