// The main menu hub through the headless runner: the buttons lead to their rooms at
// once whatever their place in the bob, the bob itself, the captions, the pointer crystal, the
// backdrop hue and the sponsor page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/color.h"
#include "engine/sprite.h"
#include "tests/game/sim_fixture.h"

namespace {

// Steps a headless sim through the main menu or the sponsor page and checks how it answers clicks,
// pointer moves and passing frames. Menu owns the save directory and the sim; a test looks
// entities up by kind name, clicks where they stand, runs frames, then reads positions, draw
// commands, sounds or the current room. A press changes the room only in the following frame, so
// one frame must run before its result is checked. The backdrop hue lives in global state, outside
// Menu.
struct Menu {
    // Declared before the sim because the sim's initialiser uses it; members are destroyed in
    // reverse order, so the sim also goes first.
    test::SaveDir dir;
    sim::Sim s;
    explicit Menu(const std::string& room = "room_choose_choose") : s(test::options(dir, room)) {
        s.frame();
    }
    engine::Entity* first(const char* kind) { return test::first(s, kind); }
    void click(double x, double y) { test::click(s, x, y); }
    // Reads the button's position at the moment of the press, so the click lands on it wherever
    // the bob has carried it. A failed ASSERT leaves only this helper, and the calling test runs
    // on.
    void press(const char* kind) {
        engine::Entity* e = first(kind);
        ASSERT_NE(e, nullptr) << kind;
        click(e->x, e->y);
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) s.frame();
    }
    std::string room() { return s.world().room().name; }
};

struct ButtonCase {
    const char* button;
    const char* room;
    int wait;  // frames into the bob before the press
};

class Buttons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(Buttons, LeadToTheirRoomAtOnce) {
    const ButtonCase& c = GetParam();
    Menu m;
    m.run(c.wait);
    // Empties the sounds gathered so far, so that the check below hears only what the press
    // causes.
    m.s.platform().take_sounds();
    const std::string music = m.s.platform().music();
    m.press(c.button);
    EXPECT_EQ(m.room(), "room_choose_choose");
    m.s.frame();
    EXPECT_EQ(m.room(), c.room);
    EXPECT_TRUE(m.s.platform().take_sounds().empty()) << "no sound";
    EXPECT_EQ(m.s.platform().music(), music) << "nothing starts or stops audio";
}

// The waits spread the presses over the 120-frame bob: 0 and 30 fall in the rise, 61, 90 and 119
// in the descent, and 200 is 80 frames into the second cycle. The button name becomes the test's
// name, so each may appear only once.
INSTANTIATE_TEST_SUITE_P(Table, Buttons,
                         ::testing::Values(ButtonCase{"choose_shop", "room_choose_shop", 0},
                                           ButtonCase{"choose_map", "room_choose", 30},
                                           ButtonCase{"choose_settings", "room_settings", 61},
                                           ButtonCase{"choose_chengjiu", "room_achievements", 90},
                                           ButtonCase{"choose_challenge", "room_challenge", 119},
                                           ButtonCase{"choose_zanzhu", "room_zanzhu", 200}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(MainMenu, SixButtonsBobTwelvePixelsInStep) {
    Menu m;
    const char* kinds[] = {"choose_shop",     "choose_map",       "choose_settings",
                           "choose_chengjiu", "choose_challenge", "choose_zanzhu"};
    double y0[6];
    for (int i = 0; i < 6; ++i) y0[i] = m.first(kinds[i])->ystart;
    // Screen y grows downwards, so a button above its starting place gives a positive rise.
    auto rise = [&](int i) { return y0[i] - m.first(kinds[i])->y; };
    std::vector<double> cycle;
    for (int f = 0; f < 360; ++f) {
        for (int i = 1; i < 6; ++i) ASSERT_NEAR(rise(i), rise(0), 1e-9) << "in step";
        cycle.push_back(rise(0));
        m.s.frame();
    }
    const auto [lo, hi] = std::minmax_element(cycle.begin(), cycle.end());
    // At 0.2 px a frame, 12 px take 60 frames up and 60 down, which makes the 120-frame cycle
    // checked below. The tolerance allows about two steps.
    EXPECT_NEAR(*hi - *lo, 12, 0.41) << "12 px up and down, 0.2 px a frame";
    // The first rise shares its first frame with the room's entry frame's timer pass.
    EXPECT_GE(*lo, -0.2 - 1e-9) << "about where it was placed";
    for (std::size_t f = 0; f + 120 < cycle.size(); ++f)
        EXPECT_NEAR(cycle[f + 120], cycle[f], 1e-9) << "a 120-frame cycle";
    EXPECT_LT(cycle[30], cycle[50]) << "first it rises";
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.first(kinds[i])->frame_speed, 0);
}

// The window draws a frame only when it differs from the one shown: the bob moves a fifth of
// a pixel a frame, drawn at whole pixels, so a menu nobody touches changes one frame in five.
TEST(MainMenu, AStillMenuDrawsTheSameFrameFourTimesInFive) {
    Menu m;
    m.run(5);
    const int frames = 240;
    int changed = 0;
    // A copy, so the earlier frame's commands are still there to compare after the sim steps on.
    engine::DrawList last = m.s.world().draw_list();
    for (int f = 0; f < frames; ++f) {
        m.s.frame();
        const engine::DrawList& now = m.s.world().draw_list();
        if (now.background != last.background || now.commands != last.commands) ++changed;
        last = now;
        for (const engine::DrawCommand& c : now.commands) {
            const auto* sprite = std::get_if<engine::SpriteDraw>(&c);
            if (sprite && sprite->sprite->name.starts_with("spr_choose_") &&
                sprite->sprite->name != "spr_choose_choose_shuijing") {
                ASSERT_EQ(sprite->y, std::floor(sprite->y)) << sprite->sprite->name;
            }
        }
    }
    // One change in five frames gives 48 in 240; the bounds accept 40 to 50.
    EXPECT_GE(changed, frames / 6) << "it still bobs";
    EXPECT_LE(changed, frames / 5 + 2);
}

TEST(MainMenu, TheFiveCaptionsGetFrames23014) {
    Menu m;
    auto captions = m.s.world().each(test::kind("choose_text_cts"));
    ASSERT_EQ(captions.size(), 5u);
    const double frames[] = {2, 3, 0, 1, 4};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(captions[i]->frame, frames[i]);
        EXPECT_EQ(captions[i]->frame_speed, 0);
    }
    auto all = m.s.world().all();
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all[i], captions[i]) << "placed first";
    m.run(100);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(captions[i]->frame, frames[i]) << "still";
}

TEST(MainMenu, CrystalFollowsThePointer) {
    Menu m;
    m.s.world().input().move(321, 123);
    m.s.frame();
    auto* c = m.first("choose_choose_shuijing");
    EXPECT_EQ(c->x, 321);
    EXPECT_EQ(c->y, 123);
    EXPECT_TRUE(m.s.platform().cursor_shown());
    EXPECT_EQ(m.s.world().count(test::kind("button_end")), 1);
}

TEST(MainMenu, BackdropTintFollowsTheHue) {
    Menu m;
    EXPECT_EQ(state::g().bgdc, 108);
    // Hue runs on a 0 to 255 scale: 108 / 255 * 6 = 2.54, so green is full and blue is 0.54 * 255
    // = 138. The mountains use saturation and value 225, which lifts the lowest channel to 26.
    EXPECT_EQ(m.first("choose_bgd")->tint, (engine::Rgb{0, 255, 138})) << "#00FF8A";
    EXPECT_EQ(m.first("choose_bgd_zhelan")->tint, (engine::Rgb{0, 255, 138}));
    EXPECT_EQ(m.first("choose_mountains")->tint, (engine::Rgb{26, 225, 134})) << "#1AE186";
    state::g().bgdc = 240;
    m.s.frame();
    EXPECT_EQ(m.first("choose_bgd")->tint, engine::hsv(240, 255, 255));
    EXPECT_EQ(m.first("choose_mountains")->tint, engine::hsv(240, 225, 225));
}

TEST(MainMenu, ComingBackFromTheLevelSelectShowsHue108Again) {
    Menu m;
    m.press("choose_map");
    m.s.frame();
    ASSERT_EQ(m.room(), "room_choose");
    m.run(40);
    m.press("choose_skip_right");  // card 6, hue 135
    m.run(40);
    // Makes sure the hue really moved away from 108, so the check after the return proves that it
    // was set back.
    ASSERT_EQ(state::g().bgdc, 135);
    m.press("back");
    m.s.frame();
    ASSERT_EQ(m.room(), "room_choose_choose");
    EXPECT_EQ(state::g().bgdc, 108);
    EXPECT_EQ(m.first("choose_bgd")->tint, (engine::Rgb{0, 255, 138}));
}

TEST(SponsorPage, ThanksAndBackToTheMainMenu) {
    Menu m("room_zanzhu");
    EXPECT_NE(m.first("zanzhu_thanks"), nullptr);
    EXPECT_EQ(state::g().bgdc, 108);
    m.run(10);
    EXPECT_TRUE(m.s.platform().opened_urls().empty()) << "nothing to open";
    m.press("back");
    m.s.frame();
    EXPECT_EQ(m.room(), "room_choose_choose");
    EXPECT_EQ(m.s.platform().music(), "m_titleroom");
}

}  // namespace
