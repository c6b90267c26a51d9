#pragma once
// A road colour as hue, saturation and value on 0..255 scales; each level keeps its own.

#include "engine/color.h"

namespace levels {

struct Hsv {
    double h = 0, s = 0, v = 0;
    engine::Rgb rgb() const { return engine::hsv(h, s, v); }
};

}  // namespace levels
