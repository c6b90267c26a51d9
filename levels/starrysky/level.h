#pragma once
// What the starry sky level's files share: its road colour and the kinds its screens make, by
// type. The maze itself, which the speed challenge reuses, is in maze.h.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv starrysky_colour{170, 255, 255};

// Road kinds (roads.cpp).
struct road_starrysky_1;        // standing
struct road_starrysky_2;        // blinking bridge: makes and takes road_starrysky_2_1
struct road_starrysky_2_1;      // the bridge piece
struct road_starrysky_3;        // rides path_starrysky_1
struct road_starrysky_4;        // spinning, +2 a frame
struct road_starrysky_5;        // spinning, +3, on path_starrysky_2
struct road_starrysky_6;        // spinning, -4
struct road_starrysky_7;        // spinning, +3, on path_starrysky_3
struct road_starrysky_8;        // spinning, +2, on path_starrysky_4
struct road_starrysky_9;        // crumbles after the first touch
struct road_starrysky_cloud_1;  // cloud road

// Markers (markers.cpp) and pickups (pickups.cpp).
struct next_starrysky;
struct next_starrysky_paopao;
struct key_starrysky_1;
struct key_starrysky_2;
struct lock_starrysky_1;
struct lock_starrysky_2;
struct starrysky_design;
struct game_diamond_starrysky;
struct suipian_starrysky;
struct button_end_starrysky;

// The init entity (init.cpp).
struct starrysky_init;

}  // namespace levels
