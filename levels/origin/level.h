#pragma once
// What the origin level's files share: its road colour and the kinds its init entities create.

#include "levels/tint.h"

namespace levels {

inline constexpr Hsv origin_colour{125, 255, 255};

struct road_beginning_2;  // the plain piece, shared with the tutorial
struct road_origin_1;
struct road_origin_3;
struct road_origin_6;
struct origin_kaiguan;
struct suipian_origin;

}  // namespace levels
