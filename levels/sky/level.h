#pragma once
// What the sky level's files share: its road colour and the kinds its screens make, by type.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv sky_colour{135, 255, 255};

struct road_sky_1;
struct road_sky_2;
struct road_sky_3;
struct road_sky_cloud_2;
struct next_sky;
struct back_sky;
struct key_sky;
struct lock_sky;
struct lock_unvisible_sky;
struct kaiguan_sky;
struct kaiguan_sky_2;
struct kaiguan_sky_3;
struct kaiguan_sky_4;
struct game_diamond_sky;
struct suipian_sky;
struct button_end_sky;

}  // namespace levels
