#pragma once
// What the neon level's kinds share: its road colour.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv neon_colour_1{47, 255, 180};
inline constexpr Hsv neon_colour_2{152, 255, 180};

}  // namespace levels
