// The flash meter and what it finds: fast full-field or large red flashing fails, slow or small
// flashing passes, and a death's flash stays within the limits. Every route is measured too,
// as it plays in routes_test.cpp.

#include <gtest/gtest.h>

#include <string>

#include "play/crystal.h"
#include "tests/game/flash_meter.h"
#include "tests/game/sim_fixture.h"

namespace {

// A list with one rectangle over the part of the field given, `on` or off.
engine::DrawList rect_frame(bool on, engine::Rgb colour, double right = 1280, double bottom = 720) {
    engine::DrawList d;
    d.clear(engine::black);
    if (on) d.rect(0, 0, right, bottom, colour, 1);
    return d;
}

TEST(Flashes, TheMeterCountsFlashesBySizeSpeedAndRedness) {
    const struct {
        const char* what;
        int half_period;  // frames on, then as many off
        engine::Rgb colour;
        double right, bottom;
        bool passes;
    } cases[] = {
        {"white over the field, 7.5 a second", 2, engine::white, 1280, 720, false},
        {"white over the field, 3 a second", 5, engine::white, 1280, 720, true},
        {"white over the field, 1.5 a second", 10, engine::white, 1280, 720, true},
        {"white over a tenth of a quarter field", 2, engine::white, 100, 100, true},
        {"white over a quarter field", 2, engine::white, 380, 300, false},
        {"dark red over the field, 7.5 a second", 2, engine::Rgb{120, 0, 0}, 1280, 720, false},
        {"dim grey over the field, 7.5 a second", 2, engine::Rgb{60, 60, 60}, 1280, 720, true},
    };
    for (const auto& c : cases) {
        flashes::Meter m(CRYSTAL_ASSET_DIR);
        ASSERT_TRUE(m.ready());
        for (int f = 0; f < 90; ++f)
            m.frame(rect_frame((f / c.half_period) % 2 == 1, c.colour, c.right, c.bottom));
        EXPECT_EQ(m.verdict().passes(), c.passes)
            << c.what << ": " << m.verdict().most_general << " general and " << m.verdict().most_red
            << " red transitions in a second";
    }
    // Dark red changes little in luminance: it fails as red flashing only.
    flashes::Meter red(CRYSTAL_ASSET_DIR);
    for (int f = 0; f < 60; ++f) red.frame(rect_frame((f / 2) % 2 == 1, engine::Rgb{120, 0, 0}));
    EXPECT_LT(red.verdict().most_general, 7);
    EXPECT_GE(red.verdict().most_red, 7);
}

// Deaths one after another, as fast as a player can die and restart, flash once each.
TEST(Flashes, ADeathFlashesOnce) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_test"));
    flashes::Meter m(CRYSTAL_ASSET_DIR);
    for (int f = 0; f < 4; ++f) {
        s.frame();
        m.frame(s.world().draw_list());
    }
    play::kill_crystal(s.world());
    for (int f = 0; f < 60; ++f) {
        s.frame();
        m.frame(s.world().draw_list());
    }
    EXPECT_TRUE(m.verdict().passes()) << m.verdict().most_general << " general transitions";
    EXPECT_LE(m.verdict().most_general, 2) << "one flash: its rise and its fall";
}

}  // namespace
