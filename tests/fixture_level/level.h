#pragma once
// What the fixture level's files share: its road colour and the kinds its init entity makes.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv fixture_colour{20, 200, 255};

struct road_fixture_2;

}  // namespace levels
