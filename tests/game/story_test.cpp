// The story level's staged room frame by frame: the timetable of its twenty stages, what each
// stage makes and takes, the short copy of the bottom bar, the easy-mode copies, the music;
// and the behaviours of the level's road kinds.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "levels/story/level.h"
#include "tests/game/story_fixture.h"

namespace {

using namespace story_test;

// The frame of the room (its first frame being 1) in which each stage runs.
const std::map<int, long> stage_frame = {
    {1, 40},   {2, 80},   {3, 120},  {4, 160},  {5, 200},  {6, 240},  {7, 310},
    {8, 350},  {9, 390},  {10, 430}, {11, 470}, {12, 510}, {13, 550}, {14, 620},
    {15, 660}, {16, 700}, {17, 740}, {18, 780}, {19, 820}, {20, 860},
};

// The init object's road field holds the stage due next, so when it leaves last in frame n, stage
// last ran in n: going from 1 to 2 in frame 40 records ran[1] = 40. A stage that is skipped or
// late makes the map differ from stage_frame.
TEST_F(Story, TheStagesRunAtTheirTimesWithSevenThirdsOfASecondAfterStage13AndThenStop) {
    start("room_level_story_2");
    // Frame 1 is spent here, before the loop, so that n counts the room's frames the way
    // stage_frame does.
    s->frame();
    auto* init = test::first(*s, "story_init_1");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(test::field(*init, "road"), 1);
    std::map<int, long> ran;
    double last = 1;
    // Goes 140 frames past stage 20, which runs in 860, so that the timer's last expiry falls
    // inside the loop.
    for (long n = 2; n <= 1000; ++n) {
        s->frame();
        const double road = test::field(*init, "road");
        if (road != last) ran[static_cast<int>(last)] = n;
        last = road;
    }
    EXPECT_EQ(ran, stage_frame);
    // At 30 frames a second this is 30 * 7 / 3 = 70, the distance from 550 to 620. The line after
    // it pins the number itself, so a changed frame rate shows up too.
    EXPECT_EQ(ran[14] - ran[13], levels::frames_per_second * 7 / 3);
    EXPECT_EQ(ran[14] - ran[13], 70);
    EXPECT_EQ(test::field(*init, "road"), 21) << "the expiry after stage 20 finds no stage 21";
    for (int t : init->timers) EXPECT_LE(t, 0) << "the staging has ended";
    EXPECT_EQ(s->platform().music(), "m_story");
    EXPECT_TRUE(s->platform().music_loops());
}

TEST_F(Story, WithMusicOffTheStagedRoomStartsNoTrack) {
    start("room_level_story_2", {{"music", 0}});
    // Frame 50 lies past stage 1 in frame 40, so the staging is under way when the track is looked
    // at.
    s->run_until(50);
    EXPECT_EQ(s->platform().music(), "");
}

// A piece that must stand, just made, in the frame of its stage.
struct Made {
    // Stage 0 stands for what the room holds in its first frame; it has no entry in stage_frame.
    int stage;
    const char* kind;
    // A negative sx is a mirrored piece. Scales are compared without a tolerance.
    double x, y, sx, sy;
};

// Replaced pieces come back as _xiaoshi copies at the same place. The cubes of stage 5 repeat the
// scales of the pieces from stages 1 and 2, while the copies of the crosses stand at 1 instead of
// 1.08. The bottom bar differs: it is made 6.8 wide in stage 14 and copied only 4.8 wide in stage
// 16.
const Made made[] = {
    {0, "road_memories_1", 580, 620, 0.8, 0.8},
    {0, "road_story_1", 640, 530, 1, 1},
    {1, "road_memories_3", 620, 360, 0.8, 0.8},
    {2, "road_memories_3", 540, 280, 2.4, 0.8},
    {3, "road_story_1", 760, 190, 1, 1},
    {3, "road_story_1", 560, 190, -1, 1},
    {4, "road_story_2", 460, 210, 1.08, 1.08},
    {4, "road_story_2", 860, 210, 1.08, 1.08},
    {5, "road_story_cube_xiaoshi", 620, 360, 0.8, 0.8},
    {5, "road_story_cube_xiaoshi", 540, 280, 2.4, 0.8},
    {5, "road_story_1_xiaoshi", 640, 530, 1, 1},
    {5, "road_story_1_xiaoshi", 760, 190, 1, 1},
    {5, "road_story_1_xiaoshi", 560, 190, -1, 1},
    {6, "road_story_2_xiaoshi", 460, 210, 1, 1},
    {6, "road_story_2_xiaoshi", 860, 210, 1, 1},
    {6, "road_memories_3", 420, 170, 0.8, 0.8},
    {7, "road_story_2", 330, 210, 1.08, 1.08},
    {8, "road_story_cube_xiaoshi", 420, 170, 0.8, 0.8},
    {8, "road_story_2", 330, 360, 1.08, 1.08},
    {9, "road_story_2", 330, 510, 1.08, 1.08},
    {10, "road_story_2", 180, 530, 1.08, 1.08},
    {11, "road_story_2_xiaoshi", 330, 210, 1, 1},
    {11, "road_story_2_xiaoshi", 330, 360, 1, 1},
    {11, "road_story_2_xiaoshi", 330, 510, 1, 1},
    {11, "road_story_2_xiaoshi", 180, 530, 1, 1},
    {11, "road_story_2", 460, 210, 1.08, 1.08},
    {12, "road_memories_3", 540, 170, 4.8, 0.8},
    {13, "road_memories_3", 940, 250, 0.8, 4},
    {14, "road_memories_3", 540, 650, 6.8, 0.8},
    {14, "suipian_story", 1180, 690, 1, 1},
    {15, "road_story_2_xiaoshi", 460, 210, 1, 1},
    {15, "road_story_2", 460, 650, 1.08, 1.08},
    {16, "road_story_cube_xiaoshi", 540, 170, 4.8, 0.8},
    {16, "road_story_cube_xiaoshi", 940, 250, 0.8, 4},
    {16, "road_story_cube_xiaoshi", 540, 650, 4.8, 0.8},
    {16, "road_memories_3", 290, 650, 0.8, 0.8},
    {17, "road_memories_3", 290, 250, 0.8, 4},
    {18, "road_story_4", 540, 170, 4.8, 0.8},
    {18, "road_story_4", 940, 250, 0.8, 4},
    {18, "road_story_4", 540, 650, 4.8, 0.8},
    {18, "road_story_3", 290, 650, 0.8, 0.8},
    {18, "road_story_3", 290, 250, 0.8, 4},
    {18, "road_story_2_xiaoshi", 460, 650, 1, 1},
    {19, "road_memories_3", 370, 250, 4.1, 0.8},
    {20, "road_memories_3", 700, 330, 0.8, 2.2},
};

// How many of a kind a stage leaves, when it replaces or removes them all.
struct Left {
    int stage;
    const char* kind;
    // Counted over the whole room in the stage's own frame, so pieces that the stage has just made
    // are included.
    int count;
};
// A stage that clears a kind and then makes one of it leaves 1: stage 11 takes the four crosses of
// stages 7 to 10 and adds one at 460, 210; stage 15 takes that one and adds another at 460, 650.
const Left left_after[] = {
    {5, "road_memories_3", 0},  {5, "road_story_1", 0},     {6, "road_story_2", 0},
    {8, "road_memories_3", 0},  {11, "road_story_2", 1},    {15, "road_story_2", 1},
    {16, "road_memories_3", 1}, {18, "road_memories_3", 0}, {18, "road_story_2", 0},
};

// Walks through the room once and checks a stage's rows only in the frame in which it runs, since
// later stages take earlier pieces away and the copies last just 20 frames.
TEST_F(Story, EachStageMakesItsPiecesAtTheirPlacesAndScalesAndTakesWhatItReplaces) {
    start("room_level_story_2");
    for (long n = 1; n <= 870; ++n) {
        s->frame();
        for (auto [stage, frame] : stage_frame) {
            if (frame != n) continue;
            for (const Made& m : made) {
                if (m.stage != stage) continue;
                engine::Entity* e = at(m.kind, m.x, m.y);
                ASSERT_NE(e, nullptr)
                    << "stage " << stage << ": " << m.kind << " at " << m.x << ", " << m.y;
                EXPECT_EQ(e->sx, m.sx) << "stage " << stage << ": " << m.kind;
                EXPECT_EQ(e->sy, m.sy) << "stage " << stage << ": " << m.kind;
            }
            for (const Left& l : left_after)
                if (l.stage == stage) {
                    EXPECT_EQ(test::count(*s, l.kind), l.count)
                        << "stage " << stage << ": " << l.kind;
                }
        }
        // The loop above goes by stage_frame and so never meets the rows of stage 0; they are
        // looked up here, in the first frame.
        if (n == 1)
            for (const Made& m : made)
                if (m.stage == 0) {
                    ASSERT_NE(at(m.kind, m.x, m.y), nullptr) << m.kind;
                }
        // Five frames after stage 5 the entry piece must be partly faded: a piece still at full
        // alpha fails here just as one already gone does.
        if (n == 205) {
            auto* entry = at("road_memories_1", 580, 620);
            ASSERT_NE(entry, nullptr) << "the entry piece fades out, it does not vanish at once";
            EXPECT_GT(entry->alpha, 0.6);
            EXPECT_LT(entry->alpha, 0.8);
        }
        // Stage 16 has just run. Its own bars are 4.8 wide and pass, while a copy as wide as the
        // bottom bar, 6.8, would not.
        if (n == 700) {
            for (engine::Entity* e : all("road_story_cube_xiaoshi"))
                EXPECT_LT(e->sx, 6) << "no copy of the full bottom bar";
        }
    }
    EXPECT_EQ(test::count(*s, "road_memories_1"), 0);
}

// The stage-16 copy of the bottom bar is only 4.8 wide: under the fragment's corner the road
// is gone in the frame of the stage, further west it holds for the copy's 20 frames.
struct BarCase {
    const char* name;
    double x;
    long breaks_in;  // the frame of the room in which the crystal breaks
};

class ShortCopy : public Story, public ::testing::WithParamInterface<BarCase> {};

// The crystal waits on a piece of its own, is moved onto the bottom bar between frames 699 and
// 700, just before stage 16 replaces that bar, and the first frame that finds it dead is compared
// with the case.
TEST_P(ShortCopy, TheBottomBarsRoadGoesWhereTheCopyDoesNotReach) {
    start("room_level_story_2", {{"steaks_story", 1}});  // the fragment stays away
    s->run_until(3);
    // a dip piece far from the staging (no stage takes those) keeps the crystal alive till then
    create("road_story_3", 0, 0);
    put_crystal(50, 50);
    s->run_until(699);
    // A crystal already lost by now would be taken below for one that broke in frame 700.
    ASSERT_EQ(dead(), 0);
    put_crystal(GetParam().x, 690);
    long broke = 0;
    // Stops at the first break. If the crystal outlives frame 730, broke stays 0, which matches no
    // case.
    for (long n = 700; n <= 730 && !broke; ++n) {
        s->frame();
        if (dead() != 0) broke = n;
    }
    EXPECT_EQ(broke, GetParam().breaks_in);
}

// At 1180 nothing carries the crystal once the full bar is replaced, so it breaks in frame 700
// itself. The other two stand on the copy, which is gone in frame 720, and break in the frame
// after. The small piece that stage 16 makes at 290, 650 does not hold the crystal at 560.
INSTANTIATE_TEST_SUITE_P(Stage16, ShortCopy,
                         ::testing::Values(BarCase{"under_the_fragment", 1180, 700},
                                           BarCase{"east_end_of_the_copy", 1010, 721},
                                           BarCase{"west_end_of_the_copy", 560, 721}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copies of the crosses: larger than the crosses in easy mode, smaller otherwise.
struct EasyCase {
    double easy, copy_scale;
};

class CrossCopies : public Story, public ::testing::WithParamInterface<EasyCase> {};

// The cross is 1.08 in both modes, so a copy that took over the size of its cross would fail in
// both: 1 is expected normally and 1.2 in easy mode.
TEST_P(CrossCopies, TakeTheirSizeFromTheModeNotFromTheCross) {
    start("room_level_story_2", {{"easy", GetParam().easy}});
    // The last frame before stage 6, which replaces the crosses by their copies in frame 240.
    s->run_until(239);
    auto* cross = at("road_story_2", 460, 210);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->sx, 1.08);
    s->run_until(240);
    for (double x : {460.0, 860.0}) {
        auto* copy = at("road_story_2_xiaoshi", x, 210);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->sx, GetParam().copy_scale);
        EXPECT_EQ(copy->sy, GetParam().copy_scale);
        // The crosses turn by 3.8 degrees a frame, so a copy that took over the angle would almost
        // surely not stand at 0.
        EXPECT_EQ(copy->angle, 0) << "square to the field";
    }
    s->run_until(250);
    EXPECT_EQ(at("road_story_2_xiaoshi", 460, 210)->angle, 0) << "and still";
    s->run_until(260);
    EXPECT_EQ(test::count(*s, "road_story_2_xiaoshi"), 0) << "gone 20 frames later";
}

INSTANTIATE_TEST_SUITE_P(Modes, CrossCopies, ::testing::Values(EasyCase{0, 1}, EasyCase{1, 1.2}));

// --- the road kinds on their own ----------------------------------------------------------

struct TurnCase {
    const char* kind;
    double per_frame;  // degrees counter-clockwise
    double scale;
    // Set for kinds whose first angle is drawn at random; for the others the test expects 0.
    bool random_start;
};

class StoryTurning : public Story, public ::testing::WithParamInterface<TurnCase> {};

// Only the difference from the start angle is compared, which lets kinds with a random start share
// the test. It needs an angle that runs on without wrapping: a cross that starts at 350 must read
// 350 + 15 * 3.8 = 407 at the end, not 47.
TEST_P(StoryTurning, TurnsAtItsRateFromItsStartAngleAtItsOwnSize) {
    const TurnCase& c = GetParam();
    start("room_test");
    s->run_until(2);
    auto& e = create(c.kind, 300, 300);
    EXPECT_EQ(e.sx, c.scale);
    EXPECT_EQ(e.sy, c.scale);
    if (!c.random_start) {
        EXPECT_EQ(e.angle, 0);
    }
    EXPECT_TRUE(e.is<play::road>());
    const double start_angle = e.angle;
    // Counted from the current frame, because the piece was made after the room had already run.
    s->run_until(s->frame_number() + 15);  // within a copy's 20 frames
    EXPECT_NEAR(e.angle - start_angle, 15 * c.per_frame, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoryTurning,
                         ::testing::Values(TurnCase{"road_story_2", 3.8, 1.08, true},
                                           TurnCase{"road_story_5_1", 1, 1.16, false},
                                           TurnCase{"road_story_5_2", -1, 1.16, false},
                                           TurnCase{"road_story_6_1", 2, 1, false},
                                           TurnCase{"road_story_6_2", -2, 1, false},
                                           TurnCase{"road_story_2_xiaoshi", 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(Story, CrossesStartAtRandomWholeAnglesAndFadeIn) {
    start("room_test");
    s->run_until(2);
    std::vector<double> angles;
    for (int i = 0; i < 8; ++i) {
        auto& e = create("road_story_2", 100.0 * i, 300);
        EXPECT_EQ(e.angle, std::round(e.angle));
        EXPECT_GE(e.angle, 0);
        EXPECT_LE(e.angle, 360);
        EXPECT_EQ(e.alpha, 0);
        angles.push_back(e.angle);
    }
    // Eight equal angles would mean that the start is fixed. A few equal ones are allowed, since
    // random whole degrees may repeat.
    EXPECT_NE(std::count(angles.begin(), angles.end(), angles.front()), 8);
    s->run_until(s->frame_number() + 25);
    for (engine::Entity* e : all("road_story_2")) EXPECT_EQ(e->alpha, 1);
}

// Stage 18 (frame 780) makes the dip pieces of the left column and the flash pieces of the
// round the crystal has just left.
TEST_F(Story, DipPiecesFallTo03In14FramesAndComeBackIn14NeverFainter) {
    start("room_level_story_2");
    s->run_until(780);
    auto* dip = at("road_story_3", 290, 250);
    ASSERT_NE(dip, nullptr);
    EXPECT_EQ(dip->alpha, 1);
    double lowest = 1;
    for (int k = 1; k <= 40; ++k) {
        s->frame();
        // Taken in every frame, because the checks at 13, 14 and 28 alone would miss a deeper dip
        // between them.
        lowest = std::min(lowest, dip->alpha);
        if (k == 13) {
            EXPECT_NEAR(dip->alpha, 0.35, 1e-9);
        }
        if (k == 14) {
            EXPECT_NEAR(dip->alpha, 0.3, 1e-9);
        }
        if (k == 28) {
            EXPECT_NEAR(dip->alpha, 1, 1e-9);
        }
    }
    EXPECT_NEAR(lowest, 0.3, 1e-9);
    EXPECT_EQ(dip->alpha, 1) << "and stays full";
}

// The flash also moves by 0.05 a frame but has taken its first step in the frame that makes it:
// 0.05 + 13 * 0.05 = 0.7 at k = 13, and 14 steps down reach 0 at k = 27. From then on the piece is
// invisible and must still count as road.
TEST_F(Story, FlashPiecesRiseTo07FadeToNothingAndStillCarryTheCrystal) {
    start("room_level_story_2", {{"steaks_story", 1}});
    s->run_until(3);
    create("road_story_3", 0, 0);  // keeps the crystal until the flash pieces come
    put_crystal(50, 50);
    s->run_until(780);
    auto* flash = at("road_story_4", 540, 170);
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->alpha, 0.05, 1e-9);
    // The cube copy made here in stage 16 ended in frame 720, so it cannot be what carries the
    // crystal now.
    put_crystal(780, 210);  // on the top bar's place, its cube copy long gone
    for (int k = 1; k <= 100; ++k) {
        s->frame();
        if (k == 13) {
            EXPECT_NEAR(flash->alpha, 0.7, 1e-9);
        }
        if (k == 27) {
            EXPECT_NEAR(flash->alpha, 0, 1e-9);
        }
        // Checked in every frame, since the crystal must survive the rise, the fade and the long
        // stretch at alpha 0 alike.
        ASSERT_EQ(dead(), 0) << "frame " << k;
    }
    EXPECT_EQ(flash->alpha, 0);
    EXPECT_EQ(test::count(*s, "road_story_4"), 3) << "never removed";
}

// Frames 199, 200, 219 and 220 are the two edges of the copies' life: the last frame before they
// are made, their first, their last, and the first without them.
TEST_F(Story, PagesKeepTheirOwnColoursTheirCopiesAndTheCubesAreGone20FramesAfterStage5) {
    start("room_level_story_2");
    s->run_until(199);
    // One page has stood since the first frame and two came with stage 3.
    ASSERT_EQ(test::count(*s, "road_story_1"), 3);
    for (engine::Entity* page : all("road_story_1")) EXPECT_EQ(page->tint, engine::white);
    s->run_until(200);
    const engine::Rgb pink = levels::story_colour.rgb();
    for (const char* kind : {"road_story_1_xiaoshi", "road_story_cube_xiaoshi"})
        for (engine::Entity* copy : all(kind)) {
            EXPECT_EQ(copy->tint, pink) << kind;
            EXPECT_EQ(copy->alpha, 1) << kind;
        }
    // One copy for each of the three pages, and one cube for each of the two pieces made in stages
    // 1 and 2: the five that must still stand in frame 219.
    EXPECT_EQ(test::count(*s, "road_story_1_xiaoshi"), 3);
    EXPECT_EQ(test::count(*s, "road_story_cube_xiaoshi"), 2);
    s->run_until(219);
    EXPECT_EQ(test::count(*s, "road_story_1_xiaoshi") + test::count(*s, "road_story_cube_xiaoshi"),
              5);
    s->run_until(220);
    EXPECT_EQ(test::count(*s, "road_story_1_xiaoshi") + test::count(*s, "road_story_cube_xiaoshi"),
              0);
}

}  // namespace
