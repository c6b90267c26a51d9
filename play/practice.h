#pragma once
// Practice mode: the button that opens a level's practice room, the practice crystal that
// turns red off the road instead of dying, and the practice pickups and end marker.

#include "engine/world.h"

namespace play {

// Opens the practice room of the level `lech` names; every press clears the checkpoint values
// and stops all audio, also for a run with no practice room.
struct trymode_button : engine::Entity {
    void on_create() override;
    void on_left_press_self() override;
    void on_draw(engine::DrawList& d) override;
};

// A kind of its own, not a crystal: hazards, pickups and end markers ignore it.
// It keeps its own picture, drawn half as large again as its hit area over a halo and a ring
// of its own, so it is found as easily as the play crystal; off the road the ring turns red
// edged in white, which reads on the night and on every road colour.
struct game_crystal_trymode : engine::Entity {
    static constexpr double drawn_scale = 1.5;
    void on_create() override;
    void on_step() override;
    void on_draw(engine::DrawList& d) override;
    // The hint that says what practice is: in one place in every practice room, over the road
    // and what lies on it, under the crystal.
    static constexpr double hint_depth = -60;
    int layer_count() const override { return 1; }
    double layer_depth(int) const override { return hint_depth; }
    void on_draw_layer(int layer, engine::DrawList& d) override;
    bool on_road() const;
};

// Stands where the key and lock of a level are; bars nothing, kills nothing.
struct key_trymode : engine::Entity {
    void on_create() override { frame_speed = 0; }
};
struct lock_trymode : engine::Entity {
    void on_create() override { frame_speed = 0; }
};

// Ends the practice: back to the level select with music.
struct button_end_trymode_1 : engine::Entity {
    double touched = 0;
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void describe(engine::Fields& f) override { f.add("touched", touched); }
};

}  // namespace play
