#pragma once
// What the origin level's kinds share: its road colour.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv origin_colour{125, 255, 255};

}  // namespace levels
