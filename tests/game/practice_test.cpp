// Practice mode: the practice button on the game-over panel, the practice crystal that turns
// red off the road and never dies, the practice pickups, next buttons and end marker.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/practice.h"
#include "tests/game/sim_fixture.h"

namespace {

constexpr const char* practice_room = "room_level_beginning_trymode";

// The practice room with the pointer at (x, y) from the first frame on.
std::unique_ptr<sim::Sim> practice(const test::SaveDir& dir, double x, double y,
                                   std::vector<std::pair<std::string, double>> sets = {}) {
    // The room starts with `lech` 1; `sets` adds further starting values, such as the `music` flag
    // the end marker test varies.
    auto s = test::level_room(dir, practice_room, 1, std::move(sets));
    // The pointer is placed before the first frame runs, so the crystal already stands at (x, y)
    // when this returns and a test can read its position without another frame.
    s->world().input().move(x, y);
    s->frame();
    return s;
}

// Throws instead of returning null, so a missing crystal ends the test with a message and callers
// can use the reference unchecked. The reference is good only while that entity lives.
play::game_crystal_trymode& crystal(sim::Sim& s) {
    auto* c = s.world().first<play::game_crystal_trymode>();
    if (!c) throw std::runtime_error("no practice crystal");
    return *c;
}

struct ButtonCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the cases and
    // hold only letters, digits or underscores.
    const char* name;
    double lech;
    const char* room;  // where the press leads; null: it changes no room
};

class PracticeButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PracticeButton, LeadsToItsLevelsRoomAndAlwaysClearsTheCheckpointValues) {
    const ButtonCase& c = GetParam();
    test::SaveDir dir;
    // The three checkpoint values start above zero, so the zeros read at the end can only come
    // from the press.
    auto s = test::level_room(dir, "room_test", c.lech,
                              {{"save", 2}, {"save_use", 1}, {"save_tongji", 1}, {"music", 1}});
    s->frame();
    // A track has to be playing first, or the empty music name after the click would prove
    // nothing.
    s->world().audio().play_music("m_beginning", true);
    auto& b = s->world().create<play::trymode_button>(640, 640);
    test::click(*s, b.x, b.y);
    // Before the practice room starts, which may start a track of its own.
    EXPECT_EQ(s->platform().music(), "") << "all audio stops";
    s->frame();
    // A case without a room must stay where it began: `lech` 7 is still in room_test after the
    // press, while `lech` 2 is in room_level_origin_trymode_1.
    EXPECT_EQ(s->world().room().name, c.room ? c.room : "room_test");
    // Checked for the cases without a room too: there `save` still goes from 2 to 0 although the
    // room stays the same.
    for (const char* v : {"save", "save_use", "save_tongji"})
        EXPECT_EQ(*state::g().find(v), 0) << v;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PracticeButton,
    ::testing::Values(ButtonCase{"beginning", 1, "room_level_beginning_trymode"},
                      ButtonCase{"origin", 2, "room_level_origin_trymode_1"},
                      ButtonCase{"neon", 3, "room_level_neon_trymode_1"},
                      ButtonCase{"ball", 4, "room_level_ball_trymode_1"},
                      ButtonCase{"memories", 5, "room_level_memories_trymode_1"},
                      ButtonCase{"story", 6, "room_level_story_trymode_1"},
                      ButtonCase{"sky", 7, nullptr}, ButtonCase{"starrysky", 8, nullptr},
                      ButtonCase{"challenge", -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Practice, TheGameOverPanelOffersPracticeOnlyForALevelWithAPracticeRoom) {
    for (const auto& [lech, offered] : {std::pair{1.0, true}, std::pair{7.0, false}}) {
        test::SaveDir dir;
        auto s = test::level_room(dir, "room_level_beginning_2", lech);
        // Holds the button from frame 11 to frame 20 while the pointer travels from y 100 down to
        // y 400, which ends the run well before frame 100.
        test::script(*s, "10 move 620 100\n11 down\n12 glide 620 400 5\n20 up\n");
        s->run_until(100);
        // The panel must be there before its button is counted; otherwise the `lech` 7 case, which
        // expects no button, would pass without any game over.
        ASSERT_EQ(test::count(*s, "gameover"), 1) << lech;
        EXPECT_EQ(test::count(*s, "trymode_button"), offered ? 1 : 0) << lech;
    }
}

TEST(Practice, TheCrystalFollowsThePointerRedOffTheRoadAndWhiteOnIt) {
    test::SaveDir dir;
    auto s = practice(dir, 120, 620);  // on the start pad
    auto& c = crystal(*s);
    EXPECT_EQ(c.x, 120);
    EXPECT_EQ(c.tint, engine::white);
    EXPECT_FALSE(s->platform().cursor_shown());
    EXPECT_EQ(test::count(*s, "button_end"), 1) << "the exit question comes with it";
    s->world().input().move(500, 400);  // empty field
    // A pointer move shows in the crystal only once a frame has run, so each move here is followed
    // by exactly one frame before the checks.
    s->frame();
    EXPECT_EQ(c.x, 500) << "no drag: it jumps to the pointer";
    EXPECT_EQ(c.tint, (engine::Rgb{255, 0, 0})) << "red at once";
    s->world().input().move(120, 300);  // the column
    s->frame();
    EXPECT_EQ(c.tint, engine::white) << "white again at once";
}

TEST(Practice, NothingKillsItAndNothingIsTakenOrSaved) {
    test::SaveDir dir;
    auto s = practice(dir, 440, 180);  // over the practice diamond
    // A real lock and a real diamond laid under it: both react to the crystal kind only.
    s->world().create(test::kind("lock"), 440, 180);
    // Both real objects share the pointer's spot, so the crystal lies on them until frame 60. The
    // diamond's count of 1 and its flag of 0 below show that it was not taken.
    s->world().create(test::kind("game_diamond_beginning"), 440, 180);
    s->run_until(60);
    s->world().input().move(600, 400);  // off the road for a long while
    // Frame numbers count from the start of the run, so this leaves the crystal off the road for
    // 140 frames, from 60 to 200.
    s->run_until(200);
    EXPECT_EQ(test::count(*s, "game_crystal_trymode"), 1);
    EXPECT_EQ(test::count(*s, "game_diamond_trymode"), 1);
    EXPECT_EQ(test::first(*s, "game_diamond_trymode")->alpha, 0.5);
    EXPECT_EQ(test::count(*s, "game_diamond_beginning"), 1);
    EXPECT_EQ(test::count(*s, "gameover"), 0);
    EXPECT_EQ(state::g().death, 0);
    EXPECT_EQ(*state::g().find("beginning_diamond"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file())) << "practice writes nothing";
}

TEST(Practice, PracticeKeyAndLockBarNothing) {
    test::SaveDir dir;
    auto s = practice(dir, 1160, 300);  // over the practice lock
    s->run_until(40);
    EXPECT_EQ(test::count(*s, "lock_trymode"), 1);
    EXPECT_EQ(test::count(*s, "key_trymode"), 1);
    EXPECT_EQ(crystal(*s).tint, engine::white) << "the lock stands on road and is no hazard";
}

TEST(Practice, ANextButtonTakesThePracticeCrystalOnInRoomOrder) {
    test::SaveDir dir;
    auto s = practice(dir, 120, 620);
    // Created right under the crystal, so the touch needs no pointer move and the room changes by
    // frame 4.
    s->world().create(test::kind("button_next"), 120, 620);
    s->run_until(4);
    EXPECT_EQ(s->world().room().name, "room_level_origin_trymode_1");
}

TEST(Practice, TheEndMarkerReturnsToTheLevelSelectWithMusic) {
    for (double music : {1.0, 0.0}) {
        test::SaveDir dir;
        auto s = practice(dir, 120, 620, {{"music", music}});
        // The crystal jumps to the pointer, so one move puts it on the end marker without
        // following the road.
        s->world().input().move(1160, 120);
        s->run_until(4);
        EXPECT_EQ(s->world().room().name, "room_choose") << music;
        EXPECT_EQ(s->platform().music(), music == 1 ? "m_titleroom" : "") << music;
        // Looping is checked only where a track plays; with `music` at 0 the expected track name
        // is empty.
        if (music == 1) {
            EXPECT_TRUE(s->platform().music_loops());
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file())) << "nothing saved";
    }
}

}  // namespace
