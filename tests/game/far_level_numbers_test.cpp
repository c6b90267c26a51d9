// Numbers far outside int's range in the levels' own globals and layout values: the screen the
// sky and the starry sky build, the sky's switch state, the memories phase and tile numbers, a
// cloud's scale. Each is held to its range while still a double; converting first is
// undefined, and the sanitizer build stops on it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "levels/sky/bubbles.h"
#include "levels/sky/screens.h"
#include "play/road.h"
#include "tests/game/memories_fixture.h"
#include "tests/game/sim_fixture.h"

namespace {

using state::g;

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");
const double far_values[] = {1e300, -1e300, inf, -inf, nan};

// A screen number that names no screen builds what a number just past the last builds:
// nothing, so the room holds neither road nor a way on.
TEST(FarLevelNumbers, ScreenBuildsOfNoScreenMakeNothing) {
    struct Maze {
        const char* room;
        double lech;
        const char* init;
        double state::GameState::*screen;
    };
    const Maze mazes[] = {
        {"room_level_sky_2", 7, "sky_init", &state::GameState::sky_road},
        {"room_level_sky_2", 7, "sky_init", &state::GameState::sky_kaiguan},
        {"room_level_starrysky_2", 8, "starrysky_init", &state::GameState::starrysky_road},
    };
    for (const Maze& m : mazes) {
        for (double v : far_values) {
            test::SaveDir dir;
            auto s = test::level_room(dir, m.room, m.lech);
            s->run_until(4);
            ASSERT_GT(s->world().count<play::road>(), 0) << m.room << ": screen 0 stands";
            s->world().remove_all<play::game_crystal>();  // none to die on an empty screen
            g().*m.screen = v;
            test::first(*s, m.init)->timers[1] = 1;
            s->frame();
            EXPECT_EQ(s->world().count<play::road>(), 0) << m.init << " at " << v;
            EXPECT_EQ(s->world().count<play::button_next_parents>(), 0) << m.init << " at " << v;
        }
    }
}

// An item of the sky's screens is made only in the switch states 0 to 4 its mask names.
TEST(FarLevelNumbers, SkySwitchStatesOutsideZeroToFourMakeNoItem) {
    const levels::ScreenItem always{};
    const levels::ScreenItem in_two = always.when({2});
    const struct {
        double kaiguan;
        bool always, in_two;
    } cases[] = {{0, true, false},       {2.5, true, true},    {4, true, false},
                 {4.5, false, false},    {-0.5, false, false}, {1e300, false, false},
                 {-1e300, false, false}, {inf, false, false},  {nan, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(always.made(c.kaiguan, 0), c.always) << c.kaiguan;
        EXPECT_EQ(in_two.made(c.kaiguan, 0), c.in_two) << c.kaiguan;
    }
}

using memories_test::Memories;

// A switch touched in a phase that is none of 1 to 4 waits one frame, builds nothing and goes;
// the ordered pieces stay where they stand.
TEST_F(Memories, ASwitchInAPhaseOfNoNumberBuildsNothing) {
    for (double v : far_values) {
        before_phase(1);
        state::g().m_kaiguan = v;  // the touch adds one
        s->frame();
        ASSERT_EQ(test::field(*test::first(*s, "memories_kaiguan"), "a"), 1) << v;
        s->run_until(s->frame_number() + 3);
        EXPECT_EQ(test::count(*s, "memories_kaiguan"), 0) << v;
        EXPECT_EQ(test::count(*s, "road_memories_4"), 0) << v << ": phase 1's road did not come";
        for (auto [bb, p] : ordered()) {
            const engine::Vec2 at = levels::ordered_place(bb, 0);
            EXPECT_EQ(p->x, at.x) << v << ", piece " << bb;
            EXPECT_EQ(p->y, at.y) << v << ", piece " << bb;
        }
    }
}

std::vector<std::string> drawn_texts(engine::Entity& e) {
    engine::DrawList d;
    e.on_draw(d);
    std::vector<std::string> out;
    for (const auto& c : d.commands)
        if (const auto* t = std::get_if<engine::TextDraw>(&c)) out.push_back(t->text);
    return out;
}

// An ordered piece whose number or phase is far out glides nowhere; its number reads as the
// nearest whole number, and one that is no number is not drawn.
TEST_F(Memories, AnOrderedPieceOfAFarNumberStaysAndShowsTheNearestNumber) {
    const struct {
        double bb, phase;
        std::vector<std::string> shows;
    } cases[] = {
        {1e300, 1, {"2147483647", "2147483647"}},
        {-1e300, 1, {}},
        {nan, 1, {}},
        {inf, 2, {"2147483647", "2147483647"}},
        {3, nan, {"3", "3"}},
        {3, 1e300, {"3", "3"}},
        {3, -inf, {"3", "3"}},
    };
    start("room_level_memories_2");
    s->run_until(1);
    for (const auto& c : cases) {
        engine::Entity& p = levels::lay_ordered_piece(w(), 3, 500, 300);
        engine::Fields f;
        p.describe(f);
        *f.find("bb")->d = c.bb;
        state::g().m_kaiguan = c.phase;
        p.timers[11] = 1;
        s->frame();
        EXPECT_EQ(p.x, 500) << c.bb << " in phase " << c.phase;
        EXPECT_EQ(p.y, 300) << c.bb << " in phase " << c.phase;
        EXPECT_EQ(drawn_texts(p), c.shows) << c.bb;
        w().remove(p);
    }
}

// A cloud scaled past any room keeps a bounded bank of puffs, so drawing it stays cheap; an
// ordinary cloud gets every puff it always had.
TEST(FarLevelNumbers, ACloudOfAnyScaleDrawsABoundedBankOfPuffs) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_sky_2", 7);
    s->run_until(4);
    const struct {
        double sx, sy;
        bool whole;  // the spacing of an ordinary cloud: puffs 1.1 radii apart
    } cases[] = {{6.8, 0.8, true},      {1e6, 0.8, false}, {0.8, 1e6, false}, {-1e6, 1e6, false},
                 {1e300, 1e300, false}, {inf, 0.8, false}, {nan, 0.8, false}, {0.8, nan, false}};
    const std::size_t most = 4 * static_cast<std::size_t>(levels::cloud_piece::most_puffs + 1);
    for (const auto& c : cases) {
        auto& cloud = s->world().create<levels::road_sky_cloud_1>(200, 500);
        cloud.sx = c.sx;
        cloud.sy = c.sy;
        const std::vector<levels::Puff> puffs = cloud.puffs();
        EXPECT_GE(puffs.size(), 6u) << c.sx << " by " << c.sy;
        EXPECT_LE(puffs.size(), most) << c.sx << " by " << c.sy;
        if (c.whole) {
            EXPECT_EQ(puffs.size(), 2u * 22 + 2 * 1) << "a 680 by 80 cloud";
        }
        s->frame();  // and the room draws it
        s->world().remove(cloud);
    }
}

}  // namespace
