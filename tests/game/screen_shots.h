#pragma once
// Screenshots of a headless run read back as pixels, for tests of how the game looks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/color.h"
#include "tests/game/sim_fixture.h"
#include "tests/platform/pictures.h"

namespace test {

// The run's frame as drawn now, kept in the build folder under `name` for a person to look at.
inline pictures::Image shot(sim::Sim& s, const std::string& name) {
    const std::string dir = std::string(CRYSTAL_BIN_DIR) + "/test-output/game";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/" + name + ".png";
    EXPECT_TRUE(s.screenshot(png));
    return pictures::load_png(png);
}

inline int brightness(engine::Rgb c) {
    return c.r + c.g + c.b;
}

}  // namespace test
