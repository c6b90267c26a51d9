#pragma once
// After a death: the flash, the game-over panel and the two restart buttons.

#include <string>

#include "engine/world.h"

namespace play {

// The first room of the level (or the challenge menu) for a level code; empty when none.
std::string first_room_of_level(double lech);
// The room of a checkpoint number; empty when none.
std::string checkpoint_room(double save);

// The panel, made 70 frames after the death; it only shows.
struct gameover : engine::Entity {
    void on_create() override;
    void on_draw(engine::DrawList& d) override;
};

// Made by the death: a white flash over the field that dies away and a ring that spreads from
// the crystal, then it removes itself; it never touches the timings of the death.
struct death_flash : engine::Entity {
    static constexpr int flash_frames = 12;
    void on_create() override;
    void on_step() override;
    void on_draw(engine::DrawList& d) override;
};

// A restart button moves itself into place beside the panel's bottom edge on creation.
struct restart_button_base : engine::Entity {
    void on_create() override;
};

struct restart_button : restart_button_base {
    void on_left_press_self() override;
    void on_draw(engine::DrawList& d) override;
};

struct restart_save : restart_button_base {
    void on_left_press_self() override;
    void on_draw(engine::DrawList& d) override;
};

}  // namespace play
