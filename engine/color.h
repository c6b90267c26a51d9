#pragma once
// Colours: 8-bit RGB, and the HSV conversion on 0-255 scales that tints use.

#include <cstdint>

namespace engine {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb black{0, 0, 0};

// Hue, saturation and value each 0..255 (hue 255 wraps to red).
Rgb hsv(double h, double s, double v);

}  // namespace engine
