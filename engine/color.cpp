// Colours: the HSV to RGB conversion on 0-255 scales.
#include "engine/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t channel(double unit) {
    return static_cast<std::uint8_t>(std::clamp(std::round(unit * 255.0), 0.0, 255.0));
}

}  // namespace

Rgb hsv(double h, double s, double v) {
    if (!std::isfinite(h)) h = 0;
    // Hue is a circle: 255 and 0 are both red, and values past either end wrap around.
    double turn = std::fmod(h, 255.0);
    if (turn < 0) turn += 255.0;
    double sector = turn / 255.0 * 6.0;
    if (sector >= 6.0) sector = 0;  // fmod of a tiny negative can round up to a full turn
    double sat = std::isnan(s) ? 0 : std::clamp(s / 255.0, 0.0, 1.0);
    double val = std::isnan(v) ? 0 : std::clamp(v / 255.0, 0.0, 1.0);

    double chroma = val * sat;
    double second = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double base = val - chroma;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
        case 0:
            r = chroma, g = second;
            break;
        case 1:
            r = second, g = chroma;
            break;
        case 2:
            g = chroma, b = second;
            break;
        case 3:
            g = second, b = chroma;
            break;
        case 4:
            r = second, b = chroma;
            break;
        default:
            r = chroma, b = second;
            break;
    }
    return {channel(r + base), channel(g + base), channel(b + base)};
}

}  // namespace engine
