#pragma once
// The road colour of each level, as hue, saturation and value on 0..255 scales.

#include "engine/color.h"

namespace levels {

struct Hsv {
    double h = 0, s = 0, v = 0;
    engine::Rgb rgb() const { return engine::hsv(h, s, v); }
};

inline constexpr Hsv beginning_colour{125, 255, 255};  // also origin
inline constexpr Hsv origin_colour{125, 255, 255};
inline constexpr Hsv neon_colour_1{47, 255, 180};
inline constexpr Hsv neon_colour_2{152, 255, 180};
inline constexpr Hsv story_colour{236, 255, 255};  // also memories
inline constexpr Hsv memories_colour{236, 255, 255};

}  // namespace levels
