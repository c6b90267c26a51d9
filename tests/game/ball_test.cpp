// The ball level's screens and their next marker, the approach room, the restarts from
// checkpoints 7 and 8, and the practice variant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ball_fixture.h"

namespace {

using namespace ball_test;
using state::g;

// --- screens and the next marker ---

TEST(Ball, TouchingTheNextMarkerMovesOnOneScreenTheFrameAfterAndTheCrystalLandsOnRoad) {
    // The crystal is set on screen 1's marker, then on screen 2's, and the switch is followed
    // frame by frame: the touch frame raises ball_init and removes the marker, and the frame after
    // swaps the roads.
    test::SaveDir dir;
    auto s = show(dir, 1, {{"sounds", 1}});
    s->run_until(5);
    EXPECT_EQ(test::count(*s, "suipian_ball"), 1);
    auto* marker = s->world().first(test::kind("button_next_ball"));
    ASSERT_NE(marker, nullptr);
    put_crystal(*s, marker->x, marker->y);
    // Empties the sound record, so the exact comparison below covers the touch frame alone and
    // earlier sounds cannot spoil it.
    s->platform().take_sounds();
    s->frame();  // the road test, then the touch
    EXPECT_EQ(g().ball_init, 2);
    EXPECT_EQ(test::count(*s, "button_next_ball"), 0);
    EXPECT_EQ(s->platform().take_sounds(), std::vector<std::string>{"snd_pass"});
    EXPECT_EQ(test::count(*s, "road_ball_3"), 1) << "screen 1 stands one frame more";
    s->frame();
    EXPECT_EQ(test::count(*s, "road_ball_3"), 0);
    EXPECT_EQ(test::count(*s, "road_ball_6"), 1);
    EXPECT_EQ(test::count(*s, "suipian_ball"), 0);
    // The total stays 1 through the switch, so the count alone could not tell the old checkpoint
    // from the new one; the save field on the next line does.
    EXPECT_EQ(test::count(*s, "button_save"), 1) << "checkpoint 7 gone, checkpoint 8 made";
    EXPECT_EQ(test::field(*s->world().first(test::kind("button_save")), "save"), 8);
    // Looked up afresh because the first marker went with the touch and the old pointer must not
    // be used again.
    marker = s->world().first(test::kind("button_next_ball"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->x, 40);
    EXPECT_EQ(marker->y, 640);
    // Five frames leave time for a road test to kill a crystal that has nothing under it at the
    // new screen's start.
    s->run_until(s->frame_number() + 5);
    EXPECT_EQ(crystal(*s).dead, 0) << "screen 2 begins under screen 1's marker";
    put_crystal(*s, 40, 640);
    // Two frames cover what was stepped singly above: one for the touch, one for the new layout.
    s->run_until(s->frame_number() + 2);
    EXPECT_EQ(g().ball_init, 3);
    EXPECT_EQ(test::count(*s, "road_ball_7"), 1);
    EXPECT_EQ(test::count(*s, "button_save"), 0) << "an untaken checkpoint 8 goes with screen 2";
    auto* end = s->world().first(test::kind("button_end_ball"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->x, 1000);
    EXPECT_EQ(end->y, 670);
    auto* diamond = s->world().first(test::kind("game_diamond_ball"));
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->x, 480);
    EXPECT_EQ(diamond->y, 545);
    s->run_until(s->frame_number() + 5);
    EXPECT_EQ(crystal(*s).dead, 0) << "screen 3 begins under screen 2's marker";
}

// A marker can vanish without being touched. The first block has a layout replace it, the second a
// death remove it; neither may raise ball_init or play the pass sound.
TEST(Ball, AMarkerRemovedByALayoutOrByADeathChangesNoScreen) {
    {
        test::SaveDir dir;
        auto s = show(dir, 2, {{"sounds", 1}});
        s->run_until(1);  // the layout comes in the first frame, before the crystal does
        EXPECT_EQ(g().ball_init, 2);
        EXPECT_EQ(test::count(*s, "button_next_ball"), 1) << "only screen 2's own";
        EXPECT_EQ(s->world().first(test::kind("button_next_ball"))->x, 40);
        // A real touch would have left snd_pass here, as it does on the way from screen 1 to
        // screen 2.
        EXPECT_EQ(s->platform().take_sounds(), std::vector<std::string>{});
    }
    {
        test::SaveDir dir;
        auto s = show(dir);
        s->run_until(5);
        play::kill_crystal(s->world());
        s->run_until(8);
        EXPECT_EQ(test::count(*s, "button_next_ball"), 0);
        EXPECT_EQ(g().ball_init, 1);
        // Runs on well past the removal, since a screen change shows in the roads a frame later
        // than in ball_init.
        s->run_until(20);
        EXPECT_EQ(test::count(*s, "road_ball_3"), 1) << "screen 1 stays";
    }
}

TEST(Ball, TheApproachRoomSetsScreen1AndShowsItsRoadsAfterARunThatBrokeInTheDark) {
    test::SaveDir dir;
    // The two values are what a run broken off on screen 3 leaves behind. The room has to put both
    // back to 1, or the roads would follow the old run.
    auto s = test::level_room(dir, "room_level_ball_1", 4, {{"ball_init", 3}, {"ball_rvi", 0}});
    s->run_until(2);
    EXPECT_EQ(g().ball_init, 1);
    EXPECT_EQ(g().ball_rvi, 1);
    auto* confirm = s->world().first(test::kind("skins_complete"));
    ASSERT_NE(confirm, nullptr);
    test::click(*s, confirm->x, confirm->y);
    s->run_until(s->frame_number() + 3);
    const auto roads = all_of(*s, "road_ball_1");
    // An empty list would let the loop below pass without checking a single road.
    ASSERT_FALSE(roads.empty());
    for (engine::Entity* r : roads) {
        EXPECT_FALSE(r->frozen());
        EXPECT_TRUE(r->visible);
    }
}

// --- checkpoints 7 and 8 ---

struct RestartCase {
    // Goes into the state's save value before the restart, and also names the test case.
    int save;
    double screen;
    double x, y;              // resume button and crystal
    const char* screen_kind;  // a piece only that screen has
};

class BallRestart : public ::testing::TestWithParam<RestartCase> {};

// The show starts on screen 3 while the checkpoint belongs to screen 1 or 2, so finding the right
// screen afterwards proves that the restart chose it. The test then holds two clocks against each
// other: the road stands still until the resume is pressed, while the music and the floor tiles
// run on.
TEST_P(BallRestart, ReturnsToTheShowFromStage0WithItsScreenAndTheShowGoesOnDuringTheWait) {
    const RestartCase& c = GetParam();
    test::SaveDir dir;
    auto s = show(dir, 3, {{"save", c.save}});
    s->run_until(60);
    // The restart button is made by hand, which spares the test a death and the wait for the
    // button to be offered.
    auto& again = s->world().create(test::kind("restart_save"), 600, 500);
    test::click(*s, again.x, again.y);
    // Every wait up to the resume press is counted from this frame.
    const long entry = s->frame_number();
    s->run_until(entry + 1);  // the show room's first frame again
    EXPECT_EQ(s->world().room().name, show_room);
    EXPECT_EQ(g().ball_init, c.screen);
    EXPECT_EQ(g().b_diban, 0);
    EXPECT_EQ(s->platform().music(), "m_ball") << "from its beginning";
    // The pieces are frozen at this point and test::count passes over frozen entities, so all_of
    // does the counting here.
    EXPECT_EQ(all_of(*s, c.screen_kind).size(), 1u) << "the checkpoint's screen, at once";
    EXPECT_EQ(all_of(*s, "button_next_ball").size(), 1u);
    s->run_until(entry + 2);
    auto* resume = s->world().first(test::kind("button_save_load"));
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->x, c.x);
    EXPECT_EQ(resume->y, c.y);
    engine::Entity& piece = only(*s, c.screen_kind);
    EXPECT_TRUE(piece.frozen());
    EXPECT_EQ(all_of(*s, "road_beginning_1").size(), 1u) << "the floor under the resume";
    // Angle and tile position are noted once the freeze has begun; the long wait below must leave
    // the first as it is and change the second.
    const double angle = piece.angle;
    auto& first_tile = only(*s, "ball_diban_1");
    const double tile_x = first_tile.x;
    s->run_until(entry + 200);
    // Exact equality is right for a double here, because a frozen piece's angle is not recomputed
    // at all.
    EXPECT_EQ(piece.angle, angle) << "the road waits";
    EXPECT_GT(g().b_diban, 10) << "the show goes on";
    EXPECT_LT(first_tile.x, tile_x) << "with every tile it has made";
    EXPECT_EQ(s->platform().music(), "m_ball");
    EXPECT_EQ(test::count(*s, "game_crystal"), 0);

    test::click(*s, c.x, c.y);
    // Second clock: the crystal is in place two frames after the press, and one frame later the
    // temporary floor is gone and the road turns again.
    const long press = s->frame_number();
    s->run_until(press + 2);
    auto& player = crystal(*s);
    EXPECT_EQ(player.x, c.x);
    EXPECT_EQ(player.y, c.y);
    EXPECT_EQ(test::count(*s, "button_save"), 0);
    s->run_until(press + 3);
    EXPECT_EQ(test::count(*s, "road_beginning_1"), 0);
    EXPECT_NE(piece.angle, angle);
    // The temporary floor went at press + 3, so surviving to press + 60 means that the screen's
    // own road carries the crystal.
    s->run_until(press + 60);
    EXPECT_EQ(player.dead, 0) << "the checkpoint stands on the screen's own road";
    EXPECT_EQ(g().ball_init, c.screen);
}

// Checkpoint 7 leads to screen 1 and checkpoint 8 to screen 2. The kinds tell the screens apart:
// road_ball_3 disappears when screen 2 is laid out, and road_ball_6 appears.
INSTANTIATE_TEST_SUITE_P(Checkpoints, BallRestart,
                         ::testing::Values(RestartCase{7, 1, 840, 650, "road_ball_3"},
                                           RestartCase{8, 2, 940, 450, "road_ball_6"}),
                         [](const auto& info) {
                             // Names the cases checkpoint_7 and checkpoint_8 in the test output
                             // instead of plain indices.
                             return "checkpoint_" + std::to_string(info.param.save);
                         });

// --- practice ---

// Entered from a death on screen 3, the practice room still starts at screen 1.
TEST(Ball, PracticeLaysOutTheSameRoadWithoutPickupsAndEndsAtThePracticeMarker) {
    test::SaveDir dir;
    auto s = test::level_room(dir, practice_room, 4, {{"music", 1}, {"ball_init", 3}});
    auto& in = s->world().input();
    // The markers are reached by moving the input, not by placing a crystal as the tests of the
    // main level do.
    in.move(100, 180);
    s->run_until(3);
    EXPECT_EQ(g().ball_init, 1);
    EXPECT_EQ(s->platform().music(), "m_ball");
    EXPECT_EQ(test::count(*s, "suipian_ball"), 0);
    // The main level has 6 + 5 of these on screen 1; the five on the side path are left out in
    // practice.
    EXPECT_EQ(test::count(*s, "road_ball_1"), 6) << "the main road alone";
    in.move(330, 645);  // the next marker
    s->run_until(6);
    EXPECT_EQ(g().ball_init, 2);
    EXPECT_EQ(test::count(*s, "road_ball_6"), 1);
    EXPECT_EQ(test::count(*s, "button_save"), 0);
    in.move(40, 640);
    s->run_until(9);
    EXPECT_EQ(g().ball_init, 3);
    EXPECT_EQ(test::count(*s, "road_ball_1"), 6 + 8) << "eight steps on the side path";
    EXPECT_EQ(test::count(*s, "game_diamond_ball"), 0);
    EXPECT_EQ(test::count(*s, "game_diamond_trymode"), 0);
    EXPECT_EQ(test::count(*s, "button_end_ball"), 0);
    // Stands where the main level has button_end_ball, at (1000, 670), but is a kind of its own.
    auto* end = s->world().first(test::kind("button_end_trymode_1"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->x, 1000);
    EXPECT_EQ(end->y, 670);
}

TEST(Ball, TheMainScreensHoldTheirSidePaths) {
    test::SaveDir dir;
    auto s = show(dir, 1);
    s->run_until(2);
    // Six pieces belong to the main road and five to the side path that leads to the fragment.
    EXPECT_EQ(test::count(*s, "road_ball_1"), 6 + 5);
    auto* fragment = s->world().first(test::kind("suipian_ball"));
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->x, 540);
    EXPECT_EQ(fragment->y, 345);
    test::SaveDir dir3;
    auto s3 = show(dir3, 3);
    s3->run_until(2);
    EXPECT_EQ(test::count(*s3, "road_ball_1"), 6 + 5);
}

}  // namespace
