// The memories level beyond the switches: the fading last room, the spinning pieces in easy
// mode, the restarts from checkpoints 3 and 4 and the practice variant.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "levels/memories/level.h"
#include "tests/game/memories_fixture.h"

namespace {

using namespace memories_test;

// Runs the memories rooms outside the normal switch sequence and compares alpha, angles, places
// and entity counts at exact frames. The tests build on the Memories fixture: start sets up a room
// with chosen globals, run_until steps to an absolute frame number, and put_crystal or the pointer
// brings the crystal into contact with something. The parameterised suites keep their expected
// numbers in case tables. The practice tests enter their room in SetUp and build later phases by
// firing a switch's timer.
TEST_F(Memories, TheLastRoomsRoadFadesToNothingIn252FramesAndStillCarriesTheCrystal) {
    start("room_level_memories_4");
    // after this many frames of the room, the entry frame being the first
    const std::vector<std::pair<long, double>> alpha_after = {
        {19, 1},  {20, 1 - 0.017}, {23, 1 - 0.017}, {24, 1 - 2 * 0.017}, {251, 1 - 58 * 0.017},
        {252, 0}, {400, 0}};
    // Alpha drops by 0.017 every fourth frame from frame 20 on. Frame 251 has had 58 steps and
    // still shows 0.014; the 59th, in frame 252, would give -0.003, so the value has to stop at 0.
    // The frames must ascend, because the room only runs forwards.
    for (auto [frames, alpha] : alpha_after) {
        s->run_until(frames);
        ASSERT_EQ(test::count(*s, "road_memories_8"), 11) << "never removed";
        for (engine::Entity* e : w().each(test::kind("road_memories_8")))
            EXPECT_NEAR(e->alpha, alpha, 1e-9) << "after " << frames << " frames";
    }
    EXPECT_EQ(test::field(*player(), "dead"), 0) << "on the unseen road at the entry";
    // The road's alpha is 0 by now, so these two placements show that contact does not depend on
    // it: on a piece the crystal lives, beside the road it dies.
    put_crystal(580, 180);  // a corner further on
    s->run_until(s->frame_number() + 5);
    EXPECT_EQ(test::field(*player(), "dead"), 0);
    put_crystal(700, 600);  // beside the road
    s->run_until(s->frame_number() + 2);
    EXPECT_NE(test::field(*player(), "dead"), 0);
}

// One kind of spinning piece under one easy setting, with the speed and size expected of it.
struct SpinCase {
    const char* kind;
    double easy;
    double degrees;  // a frame, counter-clockwise
    double scale;
};

class Spin : public Memories, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, EasyModeSlowsTheSpinningPieces) {
    const auto c = GetParam();
    start("room_level_memories_3", {{"easy", c.easy}});
    s->run_until(1);
    engine::Entity& p = create(c.kind, 640, 360);
    EXPECT_EQ(p.sx, c.scale);
    EXPECT_GE(p.angle, 0);
    EXPECT_LE(p.angle, 360);
    EXPECT_EQ(p.angle, std::floor(p.angle)) << "a whole start angle";
    // The start angle differs from piece to piece, so the speed is measured as a difference, from
    // after the first frame to ten frames later. At 3.8 degrees that is 38. The raw angles are
    // subtracted, so the angle has to run on past 360 without wrapping.
    s->frame();
    const double a = p.angle;
    s->run_until(s->frame_number() + 10);
    EXPECT_NEAR(p.angle - a, 10 * c.degrees, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Spin,
                         ::testing::Values(SpinCase{"road_memories_4", 0, 3.8, 1.3},
                                           SpinCase{"road_memories_4", 1, 1.8, 1.3},
                                           SpinCase{"road_memories_7", 0, 3.2, 1.1},
                                           SpinCase{"road_memories_7", 1, 1.5, 1.1},
                                           SpinCase{"road_memories_5", 1, 3, 1}));

// A restart from one checkpoint: the save number and the phase the run had reached, then what the
// room must show after the resume.
struct RestoreCase {
    double save;
    double phase_at_death;
    int phase;
    engine::Vec2 at;           // resume button and crystal
    const char* phase_piece;   // a kind only that phase's content has
    engine::Vec2 next_switch;  // where the phase's own switch stands
};

class Restore : public Memories, public ::testing::WithParamInterface<RestoreCase> {};

// The rebuild is spread over frames counted from the tap: the music is on by the third, the
// fourteen pieces stand in the fourth and the rest of the phase is there in the fifth. Changing
// that order or delay moves the checks below.
TEST_P(Restore, TheResumeShowsThePhasesRoadAtOnceWithoutItsCheckpoint) {
    const auto c = GetParam();
    start("room_level_memories_2", {{"save", c.save},
                                    {"save_use", 1},
                                    {"save_tongji", 1},
                                    {"fuhuo", 1},
                                    {"m_kaiguan", c.phase_at_death}});
    s->run_until(4);
    // The phase follows from the checkpoint and not from how far the run had got: checkpoint 3
    // gives phase 1 although the run died in phase 2, and checkpoint 4 gives phase 3 after phase
    // 5.
    EXPECT_EQ(state::g().m_kaiguan, c.phase) << "set by the freeze";
    auto* resume = test::first(*s, "button_save_load");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->x, c.at.x);
    EXPECT_EQ(resume->y, c.at.y);
    EXPECT_EQ(test::count(*s, "road_memories_2"), 0) << "no opening on a restart";
    s->run_until(40);
    test::script(*s, std::to_string(s->frame_number()) + " tap " + std::to_string(c.at.x) + " " +
                         std::to_string(c.at.y) + "\n");
    const long press = s->frame_number();
    s->run_until(press + 3);
    EXPECT_EQ(s->platform().music(), "m_memories");
    EXPECT_FALSE(s->platform().music_loops()) << "the resume plays it once";
    EXPECT_EQ(test::count(*s, "road_memories_2"), 0) << "the floor stands until the rebuild";
    s->run_until(press + 4);
    auto pieces = ordered();
    // The map is keyed by piece number, so a size of 14 also means that no number is missing or
    // used twice.
    ASSERT_EQ(pieces.size(), 14u);
    for (auto [bb, p] : pieces) {
        const engine::Vec2 at = levels::ordered_place(bb, c.phase);
        EXPECT_EQ(p->x, at.x) << bb;
        EXPECT_EQ(p->y, at.y) << bb;
        EXPECT_EQ(p->alpha, 1) << "shown at once";
    }
    s->run_until(press + 5);
    EXPECT_NE(test::count(*s, c.phase_piece), 0) << "the rest of the phase";
    EXPECT_EQ(test::count(*s, "button_save"), 0) << "no marker for the checkpoint in use";
    EXPECT_EQ(test::count(*s, "key"), 1);
    EXPECT_EQ(test::count(*s, "lock"), 1);
    // The switch left standing is the one that starts the following phase, so after phase 1 it is
    // at the spot for phase 2.
    ASSERT_EQ(test::count(*s, "memories_kaiguan"), 1) << "the placed switch built it and went";
    EXPECT_EQ(test::first(*s, "memories_kaiguan")->x, c.next_switch.x);
    EXPECT_EQ(test::first(*s, "memories_kaiguan")->y, c.next_switch.y);
    s->run_until(press + 40);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->x, c.at.x);
    EXPECT_EQ(player()->y, c.at.y);
    EXPECT_EQ(test::field(*player(), "dead"), 0) << "on the rebuilt road";
}

INSTANTIATE_TEST_SUITE_P(
    Checkpoints, Restore,
    ::testing::Values(RestoreCase{3, 2, 1, {860, 480}, "road_memories_4", {940, 640}},
                      RestoreCase{4, 5, 3, {660, 600}, "road_memories_6", {860, 80}}));

// The practice room: the pointer carries the practice crystal.
struct MemoriesPractice : Memories {
    void SetUp() override {
        // The base SetUp has to run before start. The phase is set to 3 on purpose, as a leftover
        // that the room must clear.
        Memories::SetUp();
        start("room_level_memories_trymode_1", {{"m_kaiguan", 3}});
        s->frame();
    }
    void point(double x, double y) { w().input().move(x, y); }
    // Finds an entity by its exact start place, which still matches after it has moved; null when
    // there is none.
    engine::Entity* at(const char* kind, double x, double y) {
        for (engine::Entity* e : w().each(test::kind(kind)))
            if (e->xstart == x && e->ystart == y) return e;
        return nullptr;
    }
    // The practice switch's timer 1 builds `phase`.
    void build(int phase) {
        state::g().m_kaiguan = phase;
        // A timer of 1 runs out in the next frame. The switch is put at 2000, 2000, away from the
        // places these tests point at, so the timer sets it off and not a touch.
        create("memories_trymode_kaiguan", 2000, 2000).timers[1] = 1;
        s->frame();
    }
};

TEST_F(MemoriesPractice, TheRoomBuildsTheOpeningWhateverPhaseTheBrokenRunHadReached) {
    EXPECT_EQ(state::g().m_kaiguan, 0);
    EXPECT_EQ(test::count(*s, "road_memories_2"), 1);
    EXPECT_EQ(test::count(*s, "road_memories_1"), 1);
    EXPECT_EQ(s->platform().music(), "m_memories");
}

TEST_F(MemoriesPractice, ItsSwitchAnswersOnlyThePracticeCrystalPastALockSilentlyAndHidesNothing) {
    s->run_until(800);  // the opening has laid piece 14 under the first switch
    create("lock", 1200, 60);
    // An ordinary crystal right on the first switch comes first; only after it has had no effect
    // does the pointer bring the practice crystal to the same spot.
    create("game_crystal", 680, 690);
    s->frame();
    EXPECT_EQ(state::g().m_kaiguan, 0) << "the crystal kind does not set it off";
    s->platform().take_sounds();
    point(680, 690);
    s->run_until(s->frame_number() + 2);
    EXPECT_EQ(state::g().m_kaiguan, 1) << "no lock to wait for";
    auto* crystal = test::first(*s, "game_crystal_trymode");
    ASSERT_NE(crystal, nullptr);
    EXPECT_TRUE(crystal->visible);
    EXPECT_EQ(s->platform().take_sounds(), std::vector<std::string>{});
    EXPECT_FALSE(test::first(*s, "memories_trymode_kaiguan")->visible);
    EXPECT_EQ(test::count(*s, "crystal_suipian_1"), 1);
}

TEST_F(MemoriesPractice, ThePhasesUsePracticeKeysLocksAndSwitchesAndASideRoadToTheDiamond) {
    build(1);
    EXPECT_EQ(test::count(*s, "key_trymode"), 1);
    EXPECT_EQ(test::count(*s, "lock_trymode"), 1);
    // Counts cannot be negative, so a sum of 0 means that each of the four kinds is absent.
    EXPECT_EQ(test::count(*s, "lock_unvisible") + test::count(*s, "key") + test::count(*s, "lock") +
                  test::count(*s, "button_save"),
              0);
    ASSERT_NE(at("road_memories_1", 640, 90), nullptr) << "the tall piece";
    EXPECT_EQ(at("road_memories_1", 640, 90)->sy, 5.6);
    EXPECT_NE(at("memories_trymode_kaiguan", 940, 640), nullptr);

    build(3);
    // The count is still 1 and not 2, because building a phase removes the key of the one before.
    EXPECT_EQ(test::count(*s, "key_trymode"), 1) << "phase 1's went first";
    EXPECT_NE(at("road_memories_6", 700, 280), nullptr);
    EXPECT_NE(at("road_memories_6", 400, 540), nullptr);
    for (auto [x, y] : {std::pair{400, 220}, {250, 100}, {100, 160}})
        EXPECT_NE(at("road_memories_7", x, y), nullptr) << x;
    EXPECT_NE(at("road_memories_1", 0, 0), nullptr);
    EXPECT_NE(at("game_diamond_trymode", 40, 40), nullptr);
    EXPECT_EQ(test::count(*s, "button_save"), 0);

    build(4);
    EXPECT_EQ(test::count(*s, "key_trymode") + test::count(*s, "lock_trymode") +
                  test::count(*s, "game_diamond_trymode"),
              0);
    ASSERT_NE(at("memories_kaiguan_trymode_2", 280, 440), nullptr);
    // Touching the last switch must change the room within three frames.
    point(280, 440);
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(w().room().name, "room_level_memories_trymode_3");
}

}  // namespace
