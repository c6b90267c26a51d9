#pragma once
// What the memories level's kinds share: its road colour.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv memories_colour{236, 255, 255};

}  // namespace levels
