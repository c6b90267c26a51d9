// HSV on 0-255 scales: primaries, greys, rounding and hue wrap-around.
#include "engine/color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The inputs are doubles because some cases need fractions, such as hue 42.5 for pure yellow, a
// sixth of the 255-unit circle.
struct HsvCase {
    std::string name;
    double h, s, v;
    Rgb expected;
};

// At full saturation and value a channel moves 6 per hue unit, so hue 245, 10 units short of a
// full turn, leaves blue at 60. At saturation 127 the low channels are 200 * (1 - 127 / 255) =
// 100.4, which rounds to 100.
TEST(HsvTest, ConvertsOnByteScales) {
    // Hue 10 is 14.1 degrees: the rising channel is 255 * 14.1 / 60 = exactly 60.
    const std::vector<HsvCase> cases = {
        {"red", 0, 255, 255, {255, 0, 0}},
        {"yellow", 42.5, 255, 255, {255, 255, 0}},
        {"green", 85, 255, 255, {0, 255, 0}},
        {"cyan", 127.5, 255, 255, {0, 255, 255}},
        {"blue", 170, 255, 255, {0, 0, 255}},
        {"magenta", 212.5, 255, 255, {255, 0, 255}},
        {"hue 255 is red again", 255, 255, 255, {255, 0, 0}},
        {"rising green in the red sector", 10, 255, 255, {255, 60, 0}},
        {"falling blue in the last sector", 245, 255, 255, {255, 0, 60}},
        {"grey ignores hue", 200, 0, 128, {128, 128, 128}},
        {"white", 77, 0, 255, {255, 255, 255}},
        {"black ignores saturation", 30, 255, 0, {0, 0, 0}},
        {"grey value rounds to nearest", 0, 0, 100.6, {101, 101, 101}},
        {"half saturation dark red", 0, 127, 200, {200, 100, 100}},
        {"out of range saturation and value clamp", 170, 400, 300, {0, 0, 255}},
        {"negative value clamps to black", 0, 255, -20, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hsv(c.h, c.s, c.v), c.expected) << c.name;
    }
}

// The period is 255, not 256, so hues 0 and 255 are the same colour.
TEST(HsvTest, HueWrapsAroundTheCircle) {
    for (double h : {0.0, 10.0, 63.0, 128.0, 200.0, 254.0}) {
        Rgb base = hsv(h, 200, 230);
        EXPECT_EQ(hsv(h + 255, 200, 230), base) << h;
        EXPECT_EQ(hsv(h - 255, 200, 230), base) << h;
        // Three extra turns catch a wrap that subtracts 255 only once.
        EXPECT_EQ(hsv(h + 3 * 255, 200, 230), base) << h;
    }
    // Just below a full turn is still red, leaning to blue; just above zero leans to green.
    EXPECT_EQ(hsv(254.9, 255, 255), (Rgb{255, 0, 1}));
    // A tenth of a hue unit moves the channel by 0.6, which rounds to 1; truncation would give
    // pure red.
    EXPECT_EQ(hsv(-0.1, 255, 255), (Rgb{255, 0, 1}));
    EXPECT_EQ(hsv(0.1, 255, 255), (Rgb{255, 1, 0}));
}

}  // namespace
}  // namespace engine
