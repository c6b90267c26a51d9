// The origin level in its own rooms: the travelling pieces and their draws, the waiting piece,
// the turning bar and the pulsing piece, the switches and what three of them open, the
// monsters, the entry points, the music, and no content faults.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/path.h"
#include "engine/sprite.h"
#include "play/crystal.h"
#include "tests/game/sim_fixture.h"

namespace {

// Builds one of this level's rooms by number, so 4 gives "room_level_origin_4". No frame is run
// here: each test steps the room itself, because many checks depend on the exact frame. The sets
// put named game values in place for the start.
std::unique_ptr<sim::Sim> room(const test::SaveDir& dir, int n,
                               std::vector<std::pair<std::string, double>> sets = {}) {
    return test::level_room(dir, "room_level_origin_" + std::to_string(n), 2, std::move(sets));
}

// The first room with its skin picker confirmed in normal mode; returns once the player
// crystal stands at the entry.
std::unique_ptr<sim::Sim> first_room(const test::SaveDir& dir, std::uint64_t seed = 1) {
    // The seed decides the random draws, so the default of 1 repeats the same draws on each run,
    // while a test that wants variety passes its own seeds.
    auto o = test::options(dir, "room_level_origin_1");
    o.sets = {{"lech", 2}, {"skins_choose", 0}};
    o.seed = seed;
    auto s = std::make_unique<sim::Sim>(o);
    // The click has to wait until the picker's room has run its first two frames. The four frames
    // after it give the game time to take the click and bring in the player.
    s->run_until(2);
    test::click(*s, 790, 622);
    s->run_until(6);
    return s;
}

play::game_crystal_mobile* player(sim::Sim& s) {
    // Null while no player crystal is in the room, so tests that look for it early check the
    // pointer before using it.
    return s.world().first<play::game_crystal_mobile>();
}

// Puts the player crystal at (x, y) as if dragged there.
void place(sim::Sim& s, double x, double y) {
    test::put_crystal(s, x, y);
}

// A list of the moment, holding pointers to entities the world owns. Anything made later is not in
// it, so tests that watch creation or removal ask again after stepping.
std::vector<engine::Entity*> all_of(sim::Sim& s, const char* kind) {
    return s.world().each(test::kind(kind));
}

// Entities of kind standing at (x, y).
int count_at(sim::Sim& s, const char* kind, double x, double y) {
    // Coordinates are compared exactly, which suits things that are made on whole positions and
    // stay there. A moving piece would be counted only in a frame where it stood precisely on the
    // point.
    int n = 0;
    for (engine::Entity* e : all_of(s, kind)) n += e->x == x && e->y == y;
    return n;
}

TEST(OriginRoads, EachSwayingPieceKeepsTheRouteAndSpeedItDrewForTheRoomsLife) {
    test::SaveDir dir;
    auto s = first_room(dir);
    struct Drawn {
        const engine::Path* route;
        double speed, y;
    };
    // The draws are copied out before any frame of the loop runs, as the reference that each later
    // frame is compared with.
    std::vector<Drawn> drawn;
    for (engine::Entity* e : all_of(*s, "road_origin_1")) {
        ASSERT_NE(e->path(), nullptr);
        EXPECT_TRUE(e->path()->name == "path_origin_1" || e->path()->name == "path_origin_1_2");
        EXPECT_GE(e->path_speed, 3);
        EXPECT_LE(e->path_speed, 5);
        drawn.push_back({e->path(), e->path_speed, e->y});
    }
    ASSERT_EQ(drawn.size(), 4u);
    std::set<double> speeds;
    // A set drops duplicates, so four entries left from four pieces means no two share a speed.
    for (const Drawn& d : drawn) speeds.insert(d.speed);
    EXPECT_EQ(speeds.size(), 4u) << "each piece draws its own speed";

    // Frame by frame: the same route and speed, never a jump (the routes are closed), and
    // always on its own row.
    std::vector<engine::Entity*> pieces = all_of(*s, "road_origin_1");
    // No frame runs between the two listings, so pieces, drawn and last_x share one index for the
    // same piece.
    std::vector<double> last_x;
    for (engine::Entity* e : pieces) last_x.push_back(e->x);
    for (int f = 0; f < 400; ++f) {
        s->frame();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->path(), drawn[i].route);
            EXPECT_EQ(pieces[i]->path_speed, drawn[i].speed);
            EXPECT_EQ(pieces[i]->y, drawn[i].y);
            // A piece can cover at most its speed along x in one frame, and less where it turns
            // back. A route that jumped from its end to its start would exceed that. The 1e-9 only
            // absorbs rounding.
            EXPECT_LE(std::abs(pieces[i]->x - last_x[i]), drawn[i].speed + 1e-9);
            last_x[i] = pieces[i]->x;
        }
    }
}

TEST(OriginRoads, BothSwaysAreDrawnOverManyRuns) {
    std::map<std::string, int> routes;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        test::SaveDir dir;
        // Each seed gets a new save directory as well, so the seed is the only thing that differs
        // between runs.
        auto s = first_room(dir, seed);
        for (engine::Entity* e : all_of(*s, "road_origin_1")) ++routes[e->path()->name];
    }
    // 48 draws with equal chance: each route far from never.
    EXPECT_GE(routes["path_origin_1"], 12);
    // Twelve seeds with four pieces each give 48 draws, about 24 per route, and the bound is half
    // of that. A route never drawn reads as 0 from the map and fails here.
    EXPECT_GE(routes["path_origin_1_2"], 12);
}

TEST(OriginRoads, AWaitingPieceStandsUntilATimerNamesItsRouteAndSpeed) {
    struct Case {
        int timer;
        const char* route;
        double speed;
    };
    // The three timers are three fixed orders: 0 and 1 send the piece along the same route at
    // speeds 4 and 3, and 2 picks the other route at 3.
    for (const Case c :
         {Case{0, "path_origin_5", 4}, Case{1, "path_origin_5", 3}, Case{2, "path_origin_6", 3}}) {
        test::SaveDir dir;
        auto s = room(dir, 5);
        s->run_until(3);
        // The piece is made by the test, so the room's own init has not given it a route, and it
        // can be watched standing still up to frame 40.
        engine::Entity& piece = s->world().create(test::kind("road_origin_6"), 300, 620);
        s->run_until(40);
        EXPECT_EQ(piece.x, 300);
        EXPECT_EQ(piece.y, 620);
        EXPECT_EQ(piece.path(), nullptr);
        // A timer set to 1 runs out in the very next frame, so the single step below is enough for
        // the route to be in place.
        piece.timers[c.timer] = 1;
        s->frame();
        ASSERT_NE(piece.path(), nullptr) << "timer " << c.timer;
        EXPECT_EQ(piece.path()->name, c.route);
        EXPECT_EQ(piece.path_speed, c.speed);
        s->run_until(80);
        // Comparing the pair means a change in either coordinate counts as movement, whichever way
        // the route leads first.
        EXPECT_NE(std::make_pair(piece.x, piece.y), std::make_pair(300.0, 620.0));
    }
}

TEST(OriginRoads, TheInitTellsItsWaitingPiecesTheirRoutesAtOnce) {
    test::SaveDir dir;
    auto s = room(dir, 2);
    s->run_until(2);
    // Room 2 has two waiting pieces and both must have a route by frame 2. The pairs match what
    // timers 0 and 1 give in the test above, and room 4's single piece matches timer 2.
    std::vector<std::pair<std::string, double>> told;
    for (engine::Entity* e : all_of(*s, "road_origin_6")) {
        ASSERT_NE(e->path(), nullptr);
        told.emplace_back(e->path()->name, e->path_speed);
    }
    EXPECT_EQ(told, (std::vector<std::pair<std::string, double>>{{"path_origin_5", 4},
                                                                 {"path_origin_5", 3}}));
    test::SaveDir dir4;
    auto s4 = room(dir4, 4);
    s4->run_until(2);
    auto* w = test::first(*s4, "road_origin_6");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->path(), nullptr);
    EXPECT_EQ(w->path()->name, "path_origin_6");
    EXPECT_EQ(w->path_speed, 3);
}

TEST(OriginRoads, TheTurningBarIsAlwaysScaleOneAndTurnsThreeDegreesAFrameFromZero) {
    test::SaveDir dir;
    auto s = room(dir, 4);
    s->run_until(1);
    auto* bar = test::first(*s, "road_origin_4");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->sx, 1);
    EXPECT_EQ(bar->sy, 1);
    EXPECT_DOUBLE_EQ(bar->angle, 3) << "from angle 0, one turn in the room's first frame";
    s->run_until(21);
    // 21 frames of 3 degrees make 63, which also shows that no frame was skipped or counted twice.
    EXPECT_DOUBLE_EQ(bar->angle, 63);
}

TEST(OriginRoads, ThePulsingPieceStepsItsSatellitesThirtyApartEveryEighteenFrames) {
    test::SaveDir dir;
    auto s = room(dir, 3);
    s->run_until(1);
    auto* core = test::first(*s, "road_origin_2");
    ASSERT_NE(core, nullptr);
    const double x = core->x;
    // Gives the satellites' x offsets from the core. It is a multiset so that two satellites on
    // the same spot still count as two, and a spare one cannot hide.
    auto satellites = [&] {
        std::multiset<double> xs;
        for (engine::Entity* e : all_of(*s, "road_origin_2_1")) {
            EXPECT_EQ(e->sx, 1);
            EXPECT_EQ(e->y, core->y);
            xs.insert(e->x - x);
        }
        return xs;
    };
    // The phase seen in frame 1 is put in first, so seen always holds one entry more than changed.
    std::vector<std::multiset<double>> seen = {satellites()};
    std::vector<long> changed;
    // With a change every 18 frames the steps fall at 18, 36, 54, 72, 90 and 108. Stopping at 110
    // therefore gives six changes and seven phases, well before the next one at 126.
    while (s->frame_number() < 110) {
        s->frame();
        if (satellites() == seen.back()) continue;
        seen.push_back(satellites());
        changed.push_back(s->frame_number());
    }
    const std::vector<std::multiset<double>> phases = {{0}, {-30, 30}, {-60, 60}, {-30, 30},
                                                       {0}, {-30, 30}, {-60, 60}};
    EXPECT_EQ(seen, phases);
    for (std::size_t i = 1; i < changed.size(); ++i)
        EXPECT_EQ(changed[i] - changed[i - 1], 18) << "phase " << i;
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), 18) << "the centre satellite holds for the first phase too";
}

TEST(OriginSwitches, ASwitchHeldForManyFramesCountsOnceAndShowsWhileItIsTouched) {
    for (double sounds : {1.0, 0.0}) {
        test::SaveDir dir;
        auto s = room(dir, 5, {{"sounds", sounds}});
        s->run_until(4);
        EXPECT_EQ(state::g().kaiguan, 0);
        auto* sw = test::first(*s, "origin_kaiguan");
        ASSERT_NE(sw, nullptr);
        // Throws away whatever was heard while the room started, so the count further down covers
        // only the time on the switch.
        s->platform().take_sounds();
        place(*s, sw->x, sw->y);
        for (int f = 0; f < 60; ++f) {
            s->frame();
            EXPECT_EQ(sw->sprite()->name, "spr_kaiguan_kai") << "frame " << f;
        }
        // Sixty frames of unbroken contact still add only one, since the switch remembers through
        // its touched field that it has been counted.
        EXPECT_EQ(state::g().kaiguan, 1);
        EXPECT_EQ(test::field(*sw, "touched"), 1);
        const auto heard = s->platform().take_sounds();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "snd_key"), sounds == 1 ? 1 : 0);
        // Off it again: the resting picture, now with its counted ring; a second visit adds
        // nothing.
        place(*s, 640, 360);
        s->run_until(s->frame_number() + 3);
        EXPECT_EQ(sw->sprite()->name, "spr_kaiguan");
        EXPECT_EQ(sw->frame, 1);
        place(*s, sw->x, sw->y);
        s->run_until(s->frame_number() + 10);
        EXPECT_EQ(state::g().kaiguan, 1);
        EXPECT_EQ(test::field(*player(*s), "dead"), 0);
    }
}

// The switches of a room on their standing road, and what the third of them brings.
struct OpenCase {
    int room;
    // Positions to visit in order. The last one is the switch expected to open the way, so the
    // order matters to the test.
    std::vector<std::pair<double, double>> switches;
    const char* kind;
    double x, y;
    // Start value of steaks_origin. With 1 the fragment counts as already found, which is why that
    // case expects 0 new ones.
    double fragment_taken;
    int expected;  // how many of kind at (x, y) once opened
};

class Opens : public ::testing::TestWithParam<OpenCase> {};

TEST_P(Opens, TheThirdDifferentSwitchOpensItTheFrameAfterNeverBefore) {
    const OpenCase& c = GetParam();
    test::SaveDir dir;
    auto s = room(dir, c.room, {{"steaks_origin", c.fragment_taken}});
    s->run_until(4);
    // Something of the same kind may already stand at the spot, so the checks compare against this
    // count and not against zero.
    const int before = count_at(*s, c.kind, c.x, c.y);
    for (std::size_t i = 0; i < c.switches.size(); ++i) {
        place(*s, c.switches[i].first, c.switches[i].second);
        s->run_until(s->frame_number() + 5);
        EXPECT_EQ(state::g().kaiguan, static_cast<double>(i + 1));
        if (i + 1 < c.switches.size()) {
            // Forty extra frames after each early switch would reveal an opening that came late
            // from only one or two of them.
            s->run_until(s->frame_number() + 40);
            EXPECT_EQ(count_at(*s, c.kind, c.x, c.y), before) << "after switch " << i + 1;
        }
    }
    // Again from the frame in which the third switch counts.
    test::SaveDir dir2;
    // The first pass moves in steps of five frames, too coarse to tell which frame opened the way.
    // A fresh room is brought to two switches and then stepped singly.
    s = room(dir2, c.room, {{"steaks_origin", c.fragment_taken}});
    s->run_until(4);
    for (std::size_t i = 0; i + 1 < c.switches.size(); ++i) {
        place(*s, c.switches[i].first, c.switches[i].second);
        s->run_until(s->frame_number() + 3);
    }
    // The loop below ends only when the counter reaches three, so this position has to lie on a
    // switch not yet counted.
    place(*s, c.switches.back().first, c.switches.back().second);
    while (state::g().kaiguan < 3) s->frame();
    EXPECT_EQ(count_at(*s, c.kind, c.x, c.y), before) << "not in the frame of the touch";
    s->frame();
    EXPECT_EQ(count_at(*s, c.kind, c.x, c.y), before + c.expected) << "the frame after";
    s->run_until(s->frame_number() + 30);
    EXPECT_EQ(count_at(*s, c.kind, c.x, c.y), before + c.expected) << "made once";
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, Opens,
    ::testing::Values(
        // room 4: on the right, top and left pieces; the bridge joins the bottom piece to the
        // island
        OpenCase{4, {{1010, 360}, {640, 100}, {270, 345}}, "road_beginning_2", 590, 410, 0, 1},
        // room 5: on the rungs; the fragment in the middle of the ladder
        OpenCase{5, {{520, 240}, {760, 360}, {520, 480}}, "suipian_origin", 640, 360, 0, 1},
        // a fragment found in an earlier run is gone as soon as it is made
        OpenCase{5, {{520, 240}, {760, 360}, {520, 480}}, "suipian_origin", 640, 360, 1, 0}));

TEST(OriginSwitches, TheBridgeLeadsFromTheBottomPieceToTheWayOut) {
    test::SaveDir dir;
    auto s = room(dir, 4);
    s->run_until(4);
    for (auto [x, y] : {std::pair{1010.0, 360.0}, {640.0, 100.0}, {270.0, 345.0}}) {
        place(*s, x, y);
        s->run_until(s->frame_number() + 3);
    }
    s->run_until(s->frame_number() + 2);
    // Walk from the entry point up the bridge onto the island and its next button.
    place(*s, 640, 600);
    s->frame();
    // Script lines carry absolute frame numbers. Starting at frame n, the pointer goes onto the
    // crystal at n, presses at n+1 and glides from n+2 for 40 frames. The 50 frames run afterwards
    // cover all of it with a few to spare.
    test::script(*s, std::to_string(s->frame_number()) + " move 640 600\n" +
                         std::to_string(s->frame_number() + 1) + " down\n" +
                         std::to_string(s->frame_number() + 2) + " glide 640 360 40\n");
    s->run_until(s->frame_number() + 50);
    // Arrival shows as a change of room, because touching the island's button leads on to room 5.
    EXPECT_EQ(s->world().room().name, "room_level_origin_5");
}

TEST(OriginMonsters, AMonsterKillsTheCrystalAlsoWhileItWaitsForTheLock) {
    // The empty kind is the control case: no monster is made, and the crystal must survive on the
    // same spot. Without it, a death could come from the place itself.
    for (const char* kind : {"origin_guaiwu", "origin_guaiwu_2", ""}) {
        test::SaveDir dir;
        auto s = room(dir, 2);
        s->run_until(4);
        ASSERT_GT(test::count(*s, "lock"), 0);
        // On the standing column, where only the monster can be the danger.
        engine::Entity* m = *kind ? &s->world().create(test::kind(kind), 640, 300) : nullptr;
        place(*s, 640, 300);
        s->run_until(30);
        EXPECT_EQ(test::field(*player(*s), "dead") != 0, m != nullptr) << (m ? kind : "none");
        if (m) {
            EXPECT_EQ(test::field(*m, "started"), 0) << "it never moved";
            EXPECT_EQ(m->x, 640);
        }
    }
}

TEST(OriginMonsters, TheyStartOneFrameAfterTheKeyEachAtItsOwnSpeed) {
    test::SaveDir dir;
    auto s = room(dir, 2);
    s->run_until(40);
    // Looks both monsters up anew on each call, in a fixed order, so index 0 is the same kind in
    // waiting, speeds and ms.
    auto monsters = [&] {
        return std::vector<engine::Entity*>{test::first(*s, "origin_guaiwu"),
                                            test::first(*s, "origin_guaiwu_2")};
    };
    std::vector<std::pair<double, double>> waiting;
    for (engine::Entity* m : monsters()) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(test::field(*m, "started"), 0) << "asleep while the locks stand";
        EXPECT_EQ(m->frame, 0);
        waiting.emplace_back(m->x, m->y);
    }
    place(*s, 330, 610);  // on the key
    while (test::count(*s, "lock") > 0) s->frame();
    EXPECT_EQ(test::count(*s, "key"), 0);
    // Waking takes two steps: the first frame without a lock only sets waking, and the next sets
    // started and assigns the route. Both are checked so that the delay stays exactly one frame.
    s->frame();  // the first frame without a lock: they see it
    for (engine::Entity* m : monsters()) {
        EXPECT_EQ(test::field(*m, "waking"), 1);
        EXPECT_EQ(test::field(*m, "started"), 0);
        EXPECT_EQ(m->path(), nullptr);
    }
    s->frame();  // one frame later they run
    std::vector<double> speeds;
    const auto ms = monsters();
    for (std::size_t i = 0; i < ms.size(); ++i) {
        EXPECT_EQ(test::field(*ms[i], "started"), 1);
        EXPECT_EQ(ms[i]->frame, 1) << "awake";
        ASSERT_NE(ms[i]->path(), nullptr);
        EXPECT_GE(ms[i]->path_speed, 5);
        EXPECT_LE(ms[i]->path_speed, 8);
        EXPECT_NE(std::make_pair(ms[i]->x, ms[i]->y), waiting[i]);
        speeds.push_back(ms[i]->path_speed);
    }
    EXPECT_NE(speeds[0], speeds[1]) << "each draws its own speed";
    EXPECT_EQ(ms[0]->path()->name, "path_origin_guaiwu");
    EXPECT_EQ(ms[1]->path()->name, "path_origin_guaiwu_2");
    // They never stop again, even when a lock comes back.
    s->world().create(test::kind("lock"), 1200, 60);
    // The lock is back in the world here, so movement over the next five frames shows that locks
    // are no longer looked at once a monster has started.
    const double x = ms[0]->x;
    s->run_until(s->frame_number() + 5);
    EXPECT_NE(ms[0]->x, x);
}

TEST(OriginMonsters, WithoutAnyLockAMonsterStartsOneFrameAfterItFirstLooks) {
    test::SaveDir dir;
    auto s = room(dir, 5);
    s->run_until(4);
    ASSERT_EQ(test::count(*s, "lock"), 0);
    engine::Entity& m = s->world().create(test::kind("origin_guaiwu"), 100, 100);
    // The same two steps as after a key: this frame notices that no lock stands, the next one
    // starts the run.
    s->frame();
    EXPECT_EQ(test::field(m, "started"), 0);
    s->frame();
    EXPECT_EQ(test::field(m, "started"), 1);
    ASSERT_NE(m.path(), nullptr);
}

TEST(OriginLevel, EveryEntryPointAndTheResumePointLieOnRoadAndNothingIsMissing) {
    struct Entry {
        int room;
        // Value given to save_tongji before the room starts. In room 3 it moves the entry from
        // (260, 600) to (720, 130); in rooms 4 and 5 both values lead to the same point.
        double tongji;
        double x, y;
    };
    for (const Entry e : {Entry{2, 0, 600, 200}, Entry{3, 0, 260, 600}, Entry{3, 1, 720, 130},
                          Entry{4, 0, 600, 600}, Entry{4, 1, 600, 600}, Entry{5, 0, 640, 360},
                          Entry{5, 1, 640, 360}}) {
        test::SaveDir dir;
        // Faults are collected outside any one simulation, so those left by earlier work are
        // cleared before this room is judged.
        engine::take_content_faults();
        auto s = room(dir, e.room, {{"save_tongji", e.tongji}});
        s->run_until(3);
        auto* c = player(*s);
        ASSERT_NE(c, nullptr) << "room " << e.room;
        EXPECT_EQ(c->x, e.x);
        EXPECT_EQ(c->y, e.y);
        // The crystal is left untouched where it appeared, so being alive at frame 60 means there
        // is road under it. The longer run to 600 gives later events time to report a fault.
        s->run_until(60);
        EXPECT_EQ(test::field(*c, "dead"), 0) << "room " << e.room << " at " << e.x << "," << e.y;
        s->run_until(600);
        EXPECT_TRUE(engine::take_content_faults().empty()) << "room " << e.room;
    }
    test::SaveDir dir;
    // Room 1 is checked apart from the table because its player appears only after the skin picker
    // is confirmed.
    auto s = first_room(dir);
    auto* c = player(*s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 620);
    EXPECT_EQ(c->y, 530);
    s->run_until(300);
    EXPECT_EQ(test::field(*c, "dead"), 0) << "the pad under the entry point";
    EXPECT_TRUE(engine::take_content_faults().empty());
}

TEST(OriginLevel, TheFirstRoomStartsTheLevelsTrackLoopedOnlyWithMusicOn) {
    for (double music : {1.0, 0.0}) {
        test::SaveDir dir;
        auto s = room(dir, 1, {{"music", music}});
        s->run_until(2);
        EXPECT_EQ(s->platform().music(), music == 1 ? "m_origin" : "");
        if (music == 1) {
            EXPECT_TRUE(s->platform().music_loops());
        }
        test::SaveDir dir2;
        // Room 2 is started directly in a new simulation with nothing playing, so an empty track
        // name shows that the room starts none itself.
        auto later = room(dir2, 2, {{"music", music}});
        later->run_until(2);
        EXPECT_EQ(later->platform().music(), "") << "later rooms play on what is playing";
    }
}

}  // namespace
