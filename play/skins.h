#pragma once
// What each skin looks like and leaves behind: trails, sparks, the bubble, the cloud skill's
// road and marker, and the pieces a skin breaks into.

#include "engine/world.h"
#include "play/road.h"

namespace play {

// Skin numbers of `skins_choose`.
enum Skin {
    crystal_skin = 0,
    rainbowcat_skin,
    nightmare_skin,
    mengnan_skin,
    cloud_skin,
    star_skin
};

// The sprite a crystal wears for a skin; empty for a number outside the table.
const char* skin_sprite(int skin, bool skill_in_effect);

// The cloud skill's road: walkable for the rest of the room.
struct cloud_jineng_road : road {
    void on_create() override { frame_speed = 0; }
};

// Trails and skill effects, made at (x, y).
void rainbowcat_tail(engine::World& w, double x, double y);
void nightmare_tail(engine::World& w, double x, double y, int phase);  // phase 1..3
void star_sparks(engine::World& w, double x, double y);
void bubble_on(engine::World& w, double x, double y);
void bubbles_off(engine::World& w);
void cloud_marker(engine::World& w, double x, double y);

// Breaks the crystal of `skin` apart at (x, y); returns whether the crystal stays visible.
bool break_apart(engine::World& w, int skin, double x, double y);

}  // namespace play
