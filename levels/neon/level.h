#pragma once
// What the neon level's files share: its two road colours and the kinds its stages create.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv neon_colour_1{47, 255, 180};
inline constexpr Hsv neon_colour_2{152, 255, 180};

struct road_neon_1;
struct road_neon_2;
struct road_neon_3;
struct road_neon_4;
struct road_neon_5;
struct road_neon_5_xiaoshi;
struct road_neon_6;
struct road_neon_7;
struct neon_black;
struct neon_bgd;
struct game_diamond_neon;
struct button_end_neon;

}  // namespace levels
