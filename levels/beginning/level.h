#pragma once
// What the tutorial's files share: its road colour and the road kinds its stages create.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv beginning_colour{125, 255, 255};

struct road_beginning_2;
struct road_beginning_3;
struct road_beginning_4;
struct road_beginning_5;
struct road_beginning_6;
struct road_beginning_7;
struct road_beginning_8;
struct road_beginning_9;

}  // namespace levels
