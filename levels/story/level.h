#pragma once
// What the story level's kinds share: its road colour.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv story_colour{236, 255, 255};

}  // namespace levels
