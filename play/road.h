#pragma once
// The parent kinds of everything walkable: `road`, and `road_cloud` that only a bubble allows.

#include "engine/world.h"

namespace play {

// Every road piece of every level derives from this kind; the crystal dies off it.
struct road : engine::Entity {};

// Cloud road: walkable only while the bubble (`paopao` 1) surrounds the crystal.
struct road_cloud : engine::Entity {};

}  // namespace play
