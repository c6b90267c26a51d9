// The skin picker in the first room of every level, through the headless runner:
// the room stays frozen while it is shown, the steps and the lock, the confirm buttons, and
// nothing of the picker left afterwards.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/game_setup.h"
#include "platform/headless/headless_platform.h"
#include "tests/game/sim_fixture.h"

namespace {

// Used both as the room to start in and as the key into the layouts, so the names must match the
// layout names exactly.
const char* const first_rooms[] = {
    "room_level_beginning_1", "room_level_origin_1", "room_level_neon_1", "room_level_ball_1",
    "room_level_memories_1",  "room_level_story_1",  "room_level_sky_1",  "room_level_starrysky_1"};

// Serves two checks: which entities may stay live while the picker is shown, and what must be gone
// afterwards. A new picker kind that stays live must be added here, or the freeze check fails on
// it.
const char* const picker_kinds[] = {"skins_complete",    "skins_complete_hard", "skins_choose",
                                    "skins_choose_left", "skins_choose_right",  "skins_left",
                                    "skins_right",       "skins_lock",          "skins_choose_bgd",
                                    "skins_choose_text"};

// Picker kinds match through is_a, so kinds derived from them count too, while the fade and the
// back button are matched by exact name.
bool stays_live(const engine::Entity& e) {
    for (const char* k : picker_kinds)
        if (e.kind().is_a(test::kind(k))) return true;
    return e.kind().name == "jianbian_2" || e.kind().name == "back";
}

// A run standing in a first room with the picker shown. dir is declared before s on purpose: the
// folder exists when the options are built from it, and is removed only after the run has been
// destroyed.
struct Picker {
    test::SaveDir dir;
    sim::Sim s;
    explicit Picker(const std::vector<std::pair<std::string, double>>& sets = {},
                    const std::string& room = "room_level_beginning_1")
        : s([&] {
              auto o = test::options(dir, room);
              o.sets = sets;
              return o;
          }()) {
        // One frame has to run before the tests look for the picker's entities.
        s.frame();
    }
    engine::Entity* first(const char* kind) { return test::first(s, kind); }
    int count(const char* kind) { return test::count(s, kind); }
    // Clicks where the entity stands. The click runs a frame with the button down, and the second
    // frame lets the world see the release, so that the next press counts as a new one. If the
    // entity is missing, the ASSERT leaves this helper but not the calling test.
    void press(const char* kind) {
        engine::Entity* e = first(kind);
        ASSERT_NE(e, nullptr) << kind;
        test::click(s, e->x, e->y);
        s.frame();
    }
    // The sum is only ever compared with zero, so it does not matter if an entity matches more
    // than one name in the list.
    int picker_left() {
        int n = 0;
        for (const char* k : picker_kinds) n += count(k);
        return n;
    }
    double skin() { return state::g().skins_choose; }
};

class EveryFirstRoom : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryFirstRoom, HoldsThePickerLastAndFreezesTheRest) {
    Picker p({}, GetParam());
    const auto& layout = p.s.world().assets().layouts.at(GetParam());
    ASSERT_FALSE(layout.placements.empty());
    EXPECT_EQ(layout.placements.back().kind, "skins_complete") << "created after the others";
    bool fade_seen = false, back_seen = false;
    for (const auto& pl : layout.placements) {
        if (pl.kind == "jianbian_2" && pl.x == 0 && pl.y == 0) fade_seen = true;
        if (pl.kind == "back") back_seen = true;
        // The flag is updated earlier in the same pass, so this fails for any picker piece placed
        // before the full-screen fade at (0, 0).
        if (pl.kind.starts_with("skins_")) {
            EXPECT_TRUE(fade_seen) << "jianbian_2 comes first";
        }
    }
    EXPECT_TRUE(fade_seen);
    EXPECT_TRUE(back_seen);
    // Checks both directions: an entity that should be held must be frozen, and one that belongs
    // to the picker must not be.
    for (engine::Entity* e : p.s.world().all())
        EXPECT_EQ(e->frozen(), !stays_live(*e)) << e->kind().name;
    EXPECT_TRUE(p.s.platform().cursor_shown());
    EXPECT_EQ(p.skin(), 0);
    p.press("skins_complete");
    for (engine::Entity* e : p.s.world().all()) EXPECT_FALSE(e->frozen()) << e->kind().name;
    EXPECT_EQ(p.picker_left(), 0);
    EXPECT_FALSE(p.s.platform().cursor_shown());
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryFirstRoom, ::testing::ValuesIn(first_rooms));

// A world of its own, whose first room also holds two moving probes placed before the picker.
TEST(SkinPicker, NothingOfTheRoomMovesWhileItIsShown) {
    test::SaveDir dir;
    // A private set of assets, so the added probes do not reach the layouts other tests use.
    // Static, it also outlives the world built on it.
    static engine::Assets assets = [] {
        engine::Assets a;
        app::load_assets(a);
        auto& pl = a.layouts.at("room_level_beginning_1").placements;
        pl.insert(pl.begin(), engine::Placement{"choose_shop", 300, 300, {}, 0});
        // Inserted at the front after the shop button, so this one ends up first: the fan is
        // entity 0 and the button entity 1 below.
        pl.insert(pl.begin(), engine::Placement{"choose_beginning_fengche", 500, 300, {}, 0});
        return a;
    }();
    // The game state is global and no Sim is built here, so values left by an earlier test have to
    // be cleared by hand.
    state::reset();
    platform::HeadlessPlatform platform(CRYSTAL_ASSET_DIR, dir.path);
    engine::World w(assets, platform.host(), 1);
    w.goto_room("room_level_beginning_1");
    w.frame();
    engine::Entity* fan = w.all()[0];
    engine::Entity* button = w.all()[1];
    ASSERT_EQ(fan->kind().name, "choose_beginning_fengche");
    ASSERT_EQ(button->kind().name, "choose_shop");
    EXPECT_TRUE(fan->frozen());
    EXPECT_TRUE(button->frozen());
    const double y = button->y, angle = fan->angle;
    // Copies of position, angle and timers, taken while frozen; both the hundred frames of waiting
    // and the restart are measured against them.
    const auto timers = button->timers;
    engine::Entity* fade = w.first(test::kind("jianbian_2"));
    ASSERT_NE(fade, nullptr);
    for (int f = 0; f < 100; ++f) w.frame();
    EXPECT_EQ(button->y, y);
    EXPECT_EQ(button->timers, timers) << "timers do not count down";
    EXPECT_EQ(fan->angle, angle);
    EXPECT_EQ(fade->alpha, 0) << "the fade-in runs on with the picker";
    for (const auto& c : w.draw_list().commands)
        if (auto* sd = std::get_if<engine::SpriteDraw>(&c)) {
            EXPECT_NE(sd->sprite, button->sprite()) << "a frozen entity is not drawn";
        }
    // Confirm: the room starts from where its creation left it.
    engine::Entity* ok = w.first(test::kind("skins_complete_hard"));
    // The same steps as test::click, written out because there is no Sim here to pass to it.
    w.input().move(ok->x, ok->y);
    w.input().press_left();
    w.frame();
    w.input().release_left();
    // Within the confirm frame the timers pass comes first, then the confirm, then the motion. So
    // the button has already moved by 0.2 and the fan turned by 1, while the timers begin to fall
    // one frame later.
    EXPECT_FALSE(button->frozen());
    EXPECT_NEAR(button->y, y - 0.2, 1e-9) << "it moves again from where it stood";
    EXPECT_EQ(fan->angle, angle + 1);
    EXPECT_EQ(button->timers, timers) << "the timers pass ran before the confirm";
    w.frame();
    EXPECT_EQ(button->timers[0], timers[0] - 1) << "and they count from where they stood";
    EXPECT_FALSE(platform.cursor_shown());
}

// One run: step right steps_right times, press button, then expect skin and easy as the values the
// game goes on with.
struct ConfirmCase {
    const char* name;
    int steps_right;
    const char* owned;  // flag set to 1, or ""
    const char* button;
    double skin, easy;
};

class Confirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(Confirm, PlaysTheSkinOnlyWhenOwned) {
    const ConfirmCase& c = GetParam();
    // easy starts at the opposite of the expected value, so a confirm button that left it alone
    // would fail.
    std::vector<std::pair<std::string, double>> sets = {{"easy", c.easy == 1 ? 0.0 : 1.0}};
    // Tests the first character: an empty name adds no flag, and the run then owns no extra skin.
    if (*c.owned) sets.emplace_back(c.owned, 1);
    Picker p(sets);
    for (int i = 0; i < c.steps_right; ++i) p.press("skins_right");
    EXPECT_EQ(p.skin(), c.steps_right);
    EXPECT_EQ(p.first("skins_choose")->frame, c.steps_right);
    // Worked out from the expected result: a step away from 0 that ends as skin 0 means the choice
    // was not owned. unowned_cat (1 step, skin 0) shows the lock; owned_cat (1 step, skin 1) and
    // the crystal (0 steps) do not.
    const bool locked = c.steps_right > 0 && c.skin == 0;
    EXPECT_EQ(p.first("skins_lock")->visible, locked);
    p.press(c.button);
    EXPECT_EQ(p.skin(), c.skin);
    EXPECT_EQ(state::g().easy, c.easy) << "the button used overrides the level select";
    EXPECT_EQ(p.count("skins_complete"), 0);
    EXPECT_EQ(p.count("skins_complete_hard"), 0) << "no confirm button left";
    EXPECT_EQ(p.picker_left(), 0);
}

// Unowned choices fall back to skin 0 but still set easy by the button. The last row owns skin 1
// and chooses skin 2, so a flag for a different skin must not unlock it.
INSTANTIATE_TEST_SUITE_P(
    Table, Confirm,
    ::testing::Values(ConfirmCase{"crystal_easy", 0, "", "skins_complete", 0, 1},
                      ConfirmCase{"crystal_normal", 0, "", "skins_complete_hard", 0, 0},
                      ConfirmCase{"unowned_cat", 1, "", "skins_complete", 0, 1},
                      ConfirmCase{"unowned_nightmare", 2, "", "skins_complete_hard", 0, 0},
                      ConfirmCase{"unowned_mengnan", 3, "", "skins_complete", 0, 1},
                      ConfirmCase{"owned_cat", 1, "rainbowcat", "skins_complete_hard", 1, 0},
                      ConfirmCase{"owned_nightmare", 2, "nightmare", "skins_complete", 2, 1},
                      ConfirmCase{"owned_mengnan", 3, "mengnan", "skins_complete_hard", 3, 0},
                      ConfirmCase{"other_owned_does_not_count", 2, "rainbowcat", "skins_complete",
                                  0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkinPicker, NormalButtonOverridesEasyModeFromTheLevelSelect) {
    Picker p({{"easy", 1}});
    EXPECT_EQ(state::g().easy, 1);
    p.press("skins_complete_hard");
    EXPECT_EQ(state::g().easy, 0);
}

TEST(SkinPicker, StepsStayWithin0To3AndNeighboursFollow) {
    // 5 is outside the range of the picker, so the 0 below must come from a reset and not from the
    // stored value.
    Picker p({{"skins_choose", 5}});
    EXPECT_EQ(p.skin(), 0) << "every appearance starts on the crystal";
    p.press("skins_left");
    EXPECT_EQ(p.skin(), 0);
    EXPECT_FALSE(p.first("skins_choose_left")->visible);
    EXPECT_TRUE(p.first("skins_choose_right")->visible);
    EXPECT_EQ(p.first("skins_choose_right")->frame, 1);
    EXPECT_NEAR(p.first("skins_choose_right")->sx, 0.7, 1e-9);
    // Five presses for three possible steps: the last two push against the upper end.
    for (int i = 0; i < 5; ++i) p.press("skins_right");
    EXPECT_EQ(p.skin(), 3);
    EXPECT_TRUE(p.first("skins_choose_left")->visible);
    EXPECT_EQ(p.first("skins_choose_left")->frame, 2);
    EXPECT_FALSE(p.first("skins_choose_right")->visible);
    // From the middle of the range both neighbours have a skin to show, one below and one above
    // the current 2.
    p.press("skins_left");
    EXPECT_EQ(p.skin(), 2);
    EXPECT_EQ(p.first("skins_choose_left")->frame, 1);
    EXPECT_EQ(p.first("skins_choose_right")->frame, 3);
}

TEST(SkinPicker, BackLeavesForTheMainMenuWithoutConfirming) {
    Picker p({{"easy", 1}});
    p.press("skins_right");
    p.press("back");
    EXPECT_EQ(p.s.world().room().name, "room_choose_choose");
    // Both confirm buttons set easy, and this one would become 0 under the normal button; together
    // with the room name it shows that leaving did not pass through a normal confirm.
    EXPECT_EQ(state::g().easy, 1);
    EXPECT_TRUE(p.s.platform().cursor_shown());
}

TEST(SkinPicker, ReturnsWhenTheRoomIsEnteredAgain) {
    Picker p;
    p.press("skins_complete");
    EXPECT_EQ(p.picker_left(), 0);
    p.s.world().goto_room("room_level_beginning_1");
    // As in the constructor, one frame runs after the room is requested and before the picker is
    // looked for.
    p.s.frame();
    EXPECT_EQ(p.count("skins_complete"), 1);
    EXPECT_TRUE(p.s.platform().cursor_shown());
}

}  // namespace
