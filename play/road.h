#pragma once
// The parent kinds the crystal meets on its way: everything walkable (`road`, and `road_cloud`
// that only a bubble allows) and every in-level transition.

#include "engine/world.h"

namespace play {

// Every road piece of every level derives from this kind; the crystal dies off it.
struct road : engine::Entity {};

// Cloud road: walkable only while the bubble (`paopao` 1) surrounds the crystal.
struct road_cloud : engine::Entity {};

// Every in-level transition (next buttons, markers, end markers); a death removes them all.
struct button_next_parents : engine::Entity {};

}  // namespace play
