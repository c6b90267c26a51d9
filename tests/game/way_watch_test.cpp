// The runner's watch on a route's fairness: the crystal set off its line for a whole room, and
// a move between two frames that leaves the road, which the game's own test never sees.

#include <gtest/gtest.h>

#include <fstream>

#include "app/sim/route.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace {

// Runs a headless game in a bare room and checks what the runner counts as a crossing: one frame's
// move that passes over a gap between road pieces. A test clears the room's road, lays its own
// pieces, sets the crystal down, runs a frame and notes the count, since the list in the run's
// result only grows in meaning against that baseline. Drags then set the crystal's anchor directly
// and step one frame each. The later tests cover the constructor's nudge and the route file's
// short-of line.
struct WatchedRoom {
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> sim;
    explicit WatchedRoom(double nudge_x = 0, double nudge_y = 0) {
        auto o = test::options(dir, "room_test");
        o.nudge_x = nudge_x;
        o.nudge_y = nudge_y;
        sim = std::make_unique<sim::Sim>(o);
        sim->run_until(3);  // the player crystal is there
    }
    engine::World& w() { return sim->world(); }
    play::game_crystal_mobile& crystal() { return *test::player(*sim); }
    // Only the test's own road: 64 px squares, scaled.
    engine::Entity& piece(double x, double y, double sx = 1, double sy = 1) {
        engine::Entity& e = w().create(test::kind("road_test"), x, y);
        e.sx = sx;
        e.sy = sy;
        return e;
    }
    void clear_road() { w().remove_all<play::road>(); }
    // Skips the pointer input, so however long the distance, it is covered between two frames.
    void drag_to(double x, double y) {
        crystal().anchor_x = x;
        crystal().anchor_y = y;
        sim->frame();
    }
    std::size_t crossings() { return sim->result().gap_crossings.size(); }
};

TEST(WayWatch, ALineOverAGapFailsAndOneOnRoadOrIntoTheVoidDoesNot) {
    WatchedRoom t;
    t.clear_road();
    t.piece(300, 300);                    // 268..332
    t.piece(500, 300);                    // 468..532
    test::put_crystal(*t.sim, 300, 300);  // set down by the test, not by a hand: not counted
    t.sim->frame();
    const std::size_t before = t.crossings();
    // The piece reaches to x 332, so 320 is still on it.
    t.drag_to(320, 300);
    EXPECT_EQ(t.crossings(), before) << "along a piece";
    // From 320 to 500 the line leaves road at 332 and meets it again at 468.
    t.drag_to(500, 300);
    // Stops the test on failure, because back() below needs a list that isn't empty.
    ASSERT_EQ(t.crossings(), before + 1) << "over the 136 px between the pieces in one frame";
    EXPECT_NE(t.sim->result().gap_crossings.back().find("in room_test"), std::string::npos);
    EXPECT_EQ(t.crystal().dead, 0) << "the game itself lets it pass";
    t.drag_to(700, 300);
    t.sim->frame();
    EXPECT_EQ(t.crossings(), before + 1)
        << "a line that ends off the road is a death, not a crossing";
    EXPECT_NE(t.crystal().dead, 0);
}

TEST(WayWatch, APieceThatCarriesTheCrystalIsFollowedAlongItsWay) {
    WatchedRoom t;
    t.clear_road();
    engine::Entity& ferry = t.piece(300, 400);
    test::put_crystal(*t.sim, 300, 400);
    t.sim->frame();
    const std::size_t before = t.crossings();
    ferry.set_vspeed(-60);  // farther a frame than the piece is tall
    // The target is worked out afresh from where the crystal stands, 60 px up to match the ferry's
    // speed: from 400 the first is 340.
    for (int i = 0; i < 4; ++i) t.drag_to(300, t.crystal().y - 60);
    EXPECT_EQ(t.crystal().dead, 0);
    EXPECT_EQ(t.crossings(), before) << "on the ferry all the way, as it moved with the crystal";
}

TEST(WayWatch, ANudgeSetsTheCrystalOffForTheWholeRoomAndTheDragKeepsIt) {
    WatchedRoom plain;
    WatchedRoom nudged(6, -6);
    EXPECT_DOUBLE_EQ(nudged.crystal().x, plain.crystal().x + 6);
    EXPECT_DOUBLE_EQ(nudged.crystal().y, plain.crystal().y - 6);
    // The script begins at frame 4 because the constructor has already run to 3.
    for (WatchedRoom* t : {&plain, &nudged})
        test::script(*t->sim,
                     "4 move 100 100\n"
                     "5 down\n"
                     "6 glide 160 60 6\n"
                     "14 up\n");
    plain.sim->run_until(20);
    nudged.sim->run_until(20);
    EXPECT_DOUBLE_EQ(nudged.crystal().x, plain.crystal().x + 6);
    EXPECT_DOUBLE_EQ(nudged.crystal().y, plain.crystal().y - 6);
    EXPECT_DOUBLE_EQ(nudged.w().input().pointer_x, plain.w().input().pointer_x)
        << "the pointer is the plan's";
}

TEST(WayWatch, ARouteNamesTheProbesItIsShortOfAndWhy) {
    test::SaveDir dir;
    const std::string file = dir.path + "/a.route";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // route is read.
    std::ofstream(file) << "#! short-of 5_later 6px_up: the bridge near (1, 2)\n"
                           "#! expect death=0\n"
                           "3 down\n";
    const sim::Route r = sim::read_route(file);
    EXPECT_TRUE(r.is_short_of("5_later"));
    EXPECT_TRUE(r.is_short_of("6px_up"));
    EXPECT_FALSE(r.is_short_of("5_earlier"));
    EXPECT_EQ(r.short_of_why, "the bridge near (1, 2)");
    // In turn: no reason given, no probe named, and a colon with nothing after it.
    for (const char* bad : {"#! short-of 5_later\n", "#! short-of : why\n", "#! short-of x:\n"}) {
        // Opening the file again truncates it, so each bad line is tried alone.
        std::ofstream(file) << bad << "#! expect death=0\n";
        EXPECT_THROW(sim::read_route(file), sim::ScriptError) << bad;
    }
}

}  // namespace
