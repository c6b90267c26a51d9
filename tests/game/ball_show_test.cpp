// The ball level's light show: its timetable, the blind passage, the falling blocks, the floor
// tiles and the road kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "tests/game/ball_fixture.h"

namespace {

using namespace ball_test;
using state::g;

// --- the show's timetable ---

struct ShowCase {
    const char* name;
    const char* room;
    int end_stage;   // the stage that removes the bursts and stops timer 0
    long end_frame;  // the frame of the room in which it runs
    int bursts;      // alive just before it
};

class BallShow : public ::testing::TestWithParam<ShowCase> {};

// Frames count from the room's first frame, the one in which the init entity is made: a
// 14-frame timer armed then fires in the room's 14th frame, as every room-start timer does.
TEST_P(BallShow, RunsOnTheBeatFromStage0ToItsEndKeepingEveryBurstUntilThen) {
    const ShowCase& c = GetParam();
    test::SaveDir dir;
    auto s = test::level_room(dir, c.room, 4, {{"ball_init", 1}, {"music", 1}});
    s->run_until(1);
    EXPECT_EQ(s->platform().music(), "m_ball");
    EXPECT_FALSE(s->platform().music_loops()) << "the track plays once, as long as the show";
    EXPECT_EQ(test::count(*s, "ball_diban_1"), 1) << "a burst at the centre with the init entity";
    EXPECT_EQ(test::count(*s, "ball_diban_1_1"), 3);
    s->run_until(13);
    EXPECT_EQ(g().b_diban, 0);
    s->run_until(14);
    EXPECT_EQ(g().b_diban, 1);
    s->run_until(c.end_frame - 1);
    EXPECT_EQ(g().b_diban, c.end_stage) << "the end stage has not run yet";
    EXPECT_EQ(test::count(*s, "ball_diban_1"), c.bursts);
    EXPECT_EQ(test::count(*s, "ball_diban_1_1"), 3 * c.bursts);
    s->run_until(c.end_frame);
    EXPECT_EQ(g().b_diban, c.end_stage + 1);
    EXPECT_EQ(test::count(*s, "ball_diban_1"), 0);
    EXPECT_EQ(test::count(*s, "ball_diban_1_1"), 0);
    auto* init = s->world().first(
        test::kind(c.room == std::string(show_room) ? "ball_init_1" : "ball_trymode_init"));
    ASSERT_NE(init, nullptr);
    for (int t : init->timers) EXPECT_EQ(t, -1) << "nothing left to run";
    s->run_until(c.end_frame + 300);
    EXPECT_EQ(g().b_diban, c.end_stage + 1);
    EXPECT_EQ(g().ball_color, 143);
    EXPECT_EQ(g().ball_black, 255);
    EXPECT_EQ(g().ball_rvi, 1);
    EXPECT_EQ(test::count(*s, "ball_diban_5"), 40) << "the blocks stay";
}

INSTANTIATE_TEST_SUITE_P(Variants, BallShow,
                         ::testing::Values(ShowCase{"main", show_room, 181, 4114, 185},
                                           ShowCase{"practice", practice_room, 180, 4100, 92}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stage 88 comes in the room's 2364th frame, then a change of colour every 28 frames.
TEST(Ball, TheBlindPassageShowsTheRoadTenFramesAtEachChangeAndTheHiddenRoadStillCarries) {
    constexpr std::array<double, 15> hues{69, 134, 200, 235, 24,  63,  183, 69,
                                          0,  200, 134, 24,  235, 183, 63};
    test::SaveDir dir;
    auto s = show(dir);
    s->run_until(2363);
    EXPECT_EQ(test::count(*s, "ball_diban_2"), 0);
    s->run_until(2364);
    EXPECT_EQ(test::count(*s, "ball_diban_2"), 1) << "stage 88 floods the field";
    EXPECT_EQ(g().ball_color, 0);
    auto& pad = *s->world().first(test::kind("road_ball_1"));  // the entry pad, under the crystal
    for (int k = 88; k <= 104; ++k) {
        const long stage = 2364 + 28 * (k - 88);
        s->run_until(stage);
        if (k >= 89 && k <= 103) {
            EXPECT_EQ(g().ball_color, hues[static_cast<std::size_t>(k - 89)]) << k;
        }
        EXPECT_TRUE(pad.visible) << k;
        s->run_until(stage + 9);
        EXPECT_TRUE(pad.visible) << k;
        s->run_until(stage + 10);
        EXPECT_FALSE(pad.visible) << k;
    }
    EXPECT_EQ(g().ball_color, 143);
    s->run_until(2868);
    EXPECT_TRUE(pad.visible) << "stage 105 shows the road for good";
    EXPECT_EQ(g().ball_black, 0);
    s->run_until(2924);
    EXPECT_EQ(g().ball_black, 255);
    s->run_until(2980);
    EXPECT_EQ(test::count(*s, "ball_diban_2"), 0);
    EXPECT_EQ(crystal(*s).dead, 0) << "it stood on the hidden pad all along";
}

// Stages 108 to 147 drop four blocks into each column; 148 to 151 push them 400 px down.
TEST(Ball, FallingBlocksStackFourToAColumnAndThePushesMoveThem400PixelsDown) {
    test::SaveDir dir;
    auto s = show(dir);
    auto columns = [&] {
        std::map<int, std::vector<double>> by_column;
        for (engine::Entity* b : s->world().each(test::kind("ball_diban_5"))) {
            EXPECT_EQ(std::fmod(b->x - 64, 128), 0) << b->x;
            by_column[static_cast<int>((b->x - 64) / 128)].push_back(b->y);
        }
        for (auto& [column, ys] : by_column) std::sort(ys.begin(), ys.end());
        return by_column;
    };
    s->run_until(3590);
    const std::vector<double> landed{340, 450, 560, 670};
    auto before = columns();
    ASSERT_EQ(before.size(), 10u);
    for (auto& [column, ys] : before)
        if (column != 1 && column != 9) {  // their last blocks still fall
            EXPECT_EQ(ys, landed) << column;
        }
    auto& block = *s->world().first(test::kind("ball_diban_5"));
    const double hue = test::field(block, "color");
    s->run_until(3600);
    EXPECT_EQ(test::field(block, "color"), hue + 10) << "its own hue turns a step a frame";
    s->run_until(4200);
    const std::vector<double> pushed{740, 850, 960, 1070};
    auto after = columns();
    ASSERT_EQ(after.size(), 10u);
    for (auto& [column, ys] : after) EXPECT_EQ(ys, pushed) << column;
}

// --- floor tiles ---

struct TileCase {
    const char* kind;
    double x, y;
    double sx, sy;
    std::vector<std::pair<int, std::pair<double, double>>> path;  // frames after: position
    int gone_after;                                               // -1: stays
};

class BallTile : public ::testing::TestWithParam<TileCase> {};

TEST_P(BallTile, MovesAsTheShowSaysAndGoesWhereItSays) {
    const TileCase& c = GetParam();
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_test", 4, {{"ball_color", 200}, {"ball_black", 255}});
    s->run_until(3);
    auto& t = s->world().create(test::kind(c.kind), c.x, c.y);
    const engine::EntityId id = t.id();
    const long made = s->frame_number();
    EXPECT_EQ(t.sx, c.sx);
    EXPECT_EQ(t.sy, c.sy);
    for (const auto& [after, at] : c.path) {
        s->run_until(made + after);
        engine::Entity* e = s->world().find(id);
        ASSERT_NE(e, nullptr) << after;
        EXPECT_EQ(e->x, at.first) << after;
        EXPECT_EQ(e->y, at.second) << after;
        EXPECT_EQ(e->tint, engine::hsv(200, 255, 255));
    }
    if (c.gone_after >= 0) {
        s->run_until(made + c.gone_after - 1);
        EXPECT_NE(s->world().find(id), nullptr);
        s->run_until(made + c.gone_after);
        EXPECT_EQ(s->world().find(id), nullptr);
    }
}

// A tile made in the frame's timers has run that frame's update; `path` counts updates.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BallTile,
    ::testing::Values(
        TileCase{"ball_diban_1", 640, 360, 2, 2, {{1, {620, 350}}, {5, {540, 310}}}, -1},
        TileCase{"ball_diban_2", 640, 360, 20, 11, {{1, {640, 360}}, {100, {640, 360}}}, -1},
        TileCase{"ball_diban_3",
                 240,
                 360,
                 1.6,
                 7.2,
                 {{1, {80, 360}}, {6, {80, 360}}, {7, {240, 360}}, {49, {1200, 360}}},
                 56},
        TileCase{"ball_diban_3_1", 1040, 360, 1.6, 7.2, {{6, {1040, 360}}, {7, {1200, 360}}}, 14},
        TileCase{"ball_diban_4", 640, 135, 12.8, 0.9, {{1, {640, 45}}, {7, {640, 135}}}, 56}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST(Ball, ABurstFliesApartAsFourTilesAndEveryTileTakesTheShowsColourTogether) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_test", 4, {{"ball_color", 130}, {"ball_black", 255}});
    s->run_until(3);
    s->world().create(test::kind("ball_diban_1"), 600, 300);
    s->frame();
    std::set<std::pair<double, double>> corners;
    for (const char* k : {"ball_diban_1", "ball_diban_1_1"})
        for (engine::Entity* e : s->world().each(test::kind(k))) {
            corners.insert({e->x, e->y});
            EXPECT_EQ(e->sx, 2);
            EXPECT_EQ(e->tint, engine::hsv(130, 255, 255));
        }
    // One update: 20 px sideways and 10 px up or down, each its own way.
    EXPECT_EQ(corners, (std::set<std::pair<double, double>>{
                           {580, 290}, {620, 290}, {580, 310}, {620, 310}}));
    g().ball_color = 24;
    g().ball_black = 0;
    s->frame();
    for (engine::Entity* e : s->world().each(test::kind("ball_diban_1_1")))
        EXPECT_EQ(e->tint, engine::hsv(24, 255, 0));
}

// Most of the show's tiles fly far outside the field; only those in sight reach the draw list.
TEST(Ball, TilesOutsideTheFieldAreNotDrawn) {
    test::SaveDir dir;
    auto s = show(dir);
    s->run_until(2236);  // six frames after the last of the bursts before the pause
    int in_sight = 0, alive = 0;
    for (const char* k : {"ball_diban_1", "ball_diban_1_1"})
        for (engine::Entity* e : s->world().each(test::kind(k))) {
            ++alive;
            in_sight += e->x + 100 > 0 && e->x - 100 < 1280 && e->y + 100 > 0 && e->y - 100 < 720;
        }
    int drawn = 0;
    for (const auto& cmd : s->world().draw_list().commands)
        if (const auto* d = std::get_if<engine::SpriteDraw>(&cmd))
            drawn += d->sprite->name == "spr_ball_diban_1";
    EXPECT_GT(alive, 300);
    EXPECT_GT(in_sight, 0);
    EXPECT_EQ(drawn, in_sight);
}

// --- road kinds ---

struct RoadCase {
    const char* kind;
    double spin;        // degrees a frame
    double held_scale;  // the scale it keeps every frame (0: whatever it is given)
    double made_scale;  // its scale when made without one given
    bool travels;       // along a route at 3 px a frame
    bool hides;         // follows `ball_rvi`
};

class BallRoad : public ::testing::TestWithParam<RoadCase> {};

TEST_P(BallRoad, TurnsHoldsItsScaleTravelsAndHidesAsItsKindSays) {
    const RoadCase& c = GetParam();
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_test", 4, {{"ball_rvi", 1}});
    s->run_until(3);
    auto& p = s->world().create(test::kind(c.kind), 640, 360);
    EXPECT_EQ(p.sx, c.made_scale);
    EXPECT_EQ(p.tint, engine::black);
    s->frame();
    p.sx = p.sy = 0.5;  // as a layout might give it
    const double angle = p.angle, x = p.x, y = p.y;
    s->frame();
    EXPECT_NEAR(p.angle - angle, c.spin, 1e-9);
    EXPECT_EQ(p.sx, c.held_scale != 0 ? c.held_scale : 0.5);
    EXPECT_NEAR(std::hypot(p.x - x, p.y - y), c.travels ? 3 : 0, 1e-6);
    EXPECT_EQ(p.tint, engine::black);
    EXPECT_TRUE(p.visible);
    g().ball_rvi = 0;
    s->frame();
    EXPECT_EQ(p.visible, !c.hides);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BallRoad,
                         ::testing::Values(RoadCase{"road_ball_1", 0, 0, 1, false, true},
                                           RoadCase{"road_ball_2", 3, 1.2, 1, false, true},
                                           RoadCase{"road_ball_3", 3, 0, 1.2, true, true},
                                           RoadCase{"road_ball_4", 4, 0.9, 1, false, true},
                                           RoadCase{"road_ball_4_1", -4, 9, 1, false, true},
                                           RoadCase{"road_ball_5", 0, 0, 1, false, true},
                                           RoadCase{"road_ball_6", 3, 0, 1.22, true, true},
                                           RoadCase{"road_ball_7", 0, 0, 1, true, true},
                                           RoadCase{"road_ball_8", 0, 0, 1, true, true},
                                           RoadCase{"road_ball_9_1", 0, 0, 1, false, false}),
                         [](const auto& info) { return std::string(info.param.kind); });

// Each phase puts new satellites in place of every old one: none lives longer than 18 frames.
TEST(Ball, ThePulsingBridgeOpensAndClosesAndEachSatelliteLasts18Frames) {
    test::SaveDir dir;
    auto s = show(dir, 3);
    s->run_until(1);  // screen 3 is laid out in the room's first frame
    const double centre = s->world().first(test::kind("road_ball_9"))->x;
    std::map<engine::EntityId, std::pair<long, long>> seen;
    std::vector<std::vector<double>> phases;
    for (long f = 1; f <= 1 + 72 + 18; ++f) {
        s->run_until(f + 1);
        std::vector<double> offsets;
        for (engine::Entity* e : s->world().each(test::kind("road_ball_9_1"))) {
            offsets.push_back(e->x - centre);
            auto [it, fresh] = seen.try_emplace(e->id(), f, f);
            it->second.second = f;
        }
        std::sort(offsets.begin(), offsets.end());
        if (phases.empty() || phases.back() != offsets) phases.push_back(offsets);
    }
    const std::vector<std::vector<double>> cycle{{0},       {-40, 40}, {-80, 80},
                                                 {-40, 40}, {0},       {-40, 40}};
    EXPECT_EQ(phases, cycle);
    int whole = 0;
    for (const auto& [id, span] : seen)
        if (span.first > 1 && span.second < 1 + 72 + 18) {
            EXPECT_EQ(span.second - span.first + 1, 18);
            ++whole;
        }
    EXPECT_GE(whole, 6);
}

}  // namespace
