// The starry sky level: the init entity and its screen builds, the exits and where they land
// the crystal, bridges, crumbling and spinning pieces, keys and locks, the two ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/error.h"
#include "levels/starrysky/maze.h"
#include "play/crystal.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace {

using state::g;
using Sets = std::vector<std::pair<std::string, double>>;

// Runs the starry sky level in the simulator and compares what stands in the world with the maze's
// own table and with fixed places and timings. start() loads the maze room and plays it until
// screen 0 stands; build() then swaps in another screen as an exit would, put() places the
// crystal, and frames() lets time pass. The screen number, bubble state and keys live in the
// global state that the tests and the level share, so a test sets them before the frame that reads
// them. Screens are numbered from 0, and the secret one is 6.
class Starrysky : public ::testing::Test {
  protected:
    test::SaveDir dir;
    // Declared after dir, so it is destroyed first and the save directory's object outlives the
    // simulation that uses it.
    std::unique_ptr<sim::Sim> s;

    // Faults collect outside the fixture. Emptying them here makes TearDown judge this test alone
    // and not what an earlier one left.
    void SetUp() override { engine::take_content_faults(); }
    void TearDown() override {
        EXPECT_TRUE(engine::take_content_faults().empty()) << "the level named missing content";
    }

    engine::World& w() { return s->world(); }
    // May be called again within a test, for each case of a table. The old simulation is then
    // gone, so entity pointers taken before the call must not be used after it.
    void start(Sets sets = {}) {
        s = test::level_room(dir, "room_level_starrysky_2", 8, std::move(sets));
        s->run_until(4);  // screen 0 is built and the crystal stands at its entry point
    }
    void frames(int n) { s->run_until(s->frame_number() + n); }
    // Builds screen n as an exit would: one frame after arming the build.
    void build(int n) {
        // The number comes before the frame, since the build goes by it. Arming the timer with 1
        // makes it run in the very next frame, which is also the frame played here, so screen n
        // stands on return.
        g().starrysky_road = n;
        test::first(*s, "starrysky_init")->timers[1] = 1;
        frames(1);
    }
    // Gives nullptr once no_crystal() has run. put() checks for that, but dead() and died() do not
    // and need a crystal in the world.
    play::game_crystal_mobile* crystal() { return w().first<play::game_crystal_mobile>(); }
    // Puts the player crystal at (x, y) without a drag, as if it had been steered there.
    void put(double x, double y) {
        play::game_crystal_mobile* c = crystal();
        // In a helper this ends only the helper: the test is marked as failed but goes on running.
        ASSERT_NE(c, nullptr);
        // The anchor moves along with the position, so the two agree as they would after a
        // finished move.
        c->x = c->anchor_x = x;
        c->y = c->anchor_y = y;
    }
    double dead() { return test::field(*crystal(), "dead"); }
    bool died() { return test::field(*crystal(), "w") == 1; }
    // For tests that only look at what builds make: no crystal to die on a foreign screen.
    void no_crystal() { w().remove_all<play::game_crystal>(); }
    int count(const char* kind) { return test::count(*s, kind); }
    // Whether the crystal, where it stands, is held by the road (cloud too inside a bubble).
    bool held(const engine::Entity& c, bool bubble) {
        return w().overlapping<play::road>(c) || (bubble && w().overlapping<play::road_cloud>(c));
    }
    // Tests a single point and counts cloud at all times, while held() tests the crystal's whole
    // shape and counts cloud only inside a bubble.
    bool on_road_or_cloud(double x, double y) {
        for (play::road* r : w().each<play::road>())
            if (w().contains_point(*r, x, y)) return true;
        for (play::road_cloud* r : w().each<play::road_cloud>())
            if (w().contains_point(*r, x, y)) return true;
        return false;
    }
};

// An exit as the maze table gives it: where it stands, the screen it leads to, and whether it
// works inside a bubble or outside one.
struct Exit {
    double x, y;
    int to;
    bool bubble;
};

std::vector<Exit> exits_of(int screen) {
    std::vector<Exit> out;
    // Whatever is not a plain thing is taken as an exit, so a new role added to the table would
    // land in this list too.
    for (const levels::MazeItem& m : levels::starrysky_screen(screen))
        if (m.role != levels::MazeItem::Role::thing)
            out.push_back({m.x, m.y, m.to, m.role == levels::MazeItem::Role::bubble_exit});
    return out;
}

TEST_F(Starrysky, TheInitEntityStartsOnScreenZeroWithNoKeyAndItsMusicOnce) {
    // The road number and both keys start out dirty, as after an earlier run, so the zeros below
    // show a real reset.
    start({{"music", 1}, {"starrysky_road", 4}, {"starrysky_key1", 1}, {"starrysky_key2", 1}});
    EXPECT_EQ(g().starrysky_road, 0);
    EXPECT_EQ(g().starrysky_key1, 0);
    EXPECT_EQ(g().starrysky_key2, 0);
    EXPECT_EQ(s->platform().music(), "m_starrysky");
    EXPECT_FALSE(s->platform().music_loops());
    EXPECT_EQ(count("next_starrysky"), 3);
    ASSERT_NE(crystal(), nullptr);
    EXPECT_EQ(dead(), 0) << "the entry point lies on screen 0's full-height piece";
}

TEST_F(Starrysky, NoMusicWithTheMusicSettingOff) {
    start({{"music", 0}});
    EXPECT_EQ(s->platform().music(), "");
}

// Wherever the crystal can stand on a screen and touch an exit, the screen the exit leads to
// holds it there, in the bubble state it arrives in, and shows no exit it would touch at once.
TEST_F(Starrysky, EveryExitLandsTheCrystalOnRoadOfItsTargetAndNowhereElse) {
    start();
    play::game_crystal_mobile* c = crystal();
    // a frozen crystal runs no road test and sets off nothing: only where it stands counts
    w().freeze(*c);
    for (int n = 0; n < levels::starrysky_screens; ++n)
        for (const Exit& e : exits_of(n)) {
            // Set for each exit, because the same position can be held in a bubble and not held
            // without one.
            g().paopao = e.bubble ? 1 : 0;
            build(n);
            const engine::Entity* exit = nullptr;
            // The table and the world are matched by exact position. The pointer is good only
            // until the target screen is built below.
            for (engine::Entity* m : w().each(test::kind("button_next_parents")))
                if (m->x == e.x && m->y == e.y) exit = m;
            ASSERT_NE(exit, nullptr) << "screen " << n;
            std::vector<std::pair<double, double>> touching;
            // Tries 41 by 41 places, two pixels apart and up to 40 away on each axis, which makes
            // 1,681 crystal positions for each exit.
            for (double dy = -40; dy <= 40; dy += 2)
                for (double dx = -40; dx <= 40; dx += 2) {
                    c->x = e.x + dx;
                    c->y = e.y + dy;
                    // Only places where the crystal both touches the exit and is held count;
                    // anywhere else it could not arrive alive.
                    if (w().overlaps(*c, *exit) && held(*c, e.bubble))
                        touching.emplace_back(c->x, c->y);
                }
            // Also keeps the checks below from passing on an empty list: an exit that can hardly
            // be touched fails here.
            EXPECT_GT(touching.size(), 20u)
                << "screen " << n << " exit to " << e.to << " is out of reach";
            build(e.to);
            for (const auto& [x, y] : touching) {
                c->x = x;
                c->y = y;
                EXPECT_TRUE(held(*c, e.bubble))
                    << "screen " << n << " to " << e.to << " at " << x << "," << y;
                for (engine::Entity* m : w().each(test::kind("button_next_parents"))) {
                    // An exit of the other kind may overlap the arriving crystal, because it does
                    // not react in this bubble state. Only the matching kind would send the
                    // crystal on.
                    const bool fires =
                        m->kind().name == (e.bubble ? "next_starrysky_paopao" : "next_starrysky");
                    EXPECT_FALSE(fires && w().overlaps(*c, *m))
                        << "screen " << e.to << " sends the crystal on at once from " << x << ","
                        << y;
                }
            }
        }
}

TEST_F(Starrysky, AnExitFiresOnceEvenIfTheCrystalStillTouchesItBeforeTheBuild) {
    start();
    // Drops the sounds made so far, so that the count at the end covers this exit only.
    s->platform().take_sounds();
    put(800, 40);
    frames(1);
    EXPECT_EQ(g().starrysky_road, 1);
    EXPECT_EQ(count("next_starrysky"), 2) << "it removed itself";
    EXPECT_EQ(count("road_starrysky_1"), 4) << "screen 0 stays for the rest of the frame";
    // The exit leaves the same value that build() writes by hand, which is why the helper stands
    // in for a real exit.
    EXPECT_EQ(test::first(*s, "starrysky_init")->timers[1], 1);
    frames(1);
    EXPECT_EQ(count("road_starrysky_3"), 1) << "screen 1 is built in the next frame";
    frames(3);
    EXPECT_EQ(count("crystal_suipian_1"), 1) << "one burst";
    const auto sounds = s->platform().take_sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "snd_diamond"), 1);
    EXPECT_EQ(dead(), 0);
}

TEST_F(Starrysky, AnExitInTheWrongBubbleStateDoesNothingAndStays) {
    struct Case {
        int screen;
        double x, y;
        double paopao;
        const char* kind;
    };
    const Case cases[] = {
        {0, 800, 40, 1, "next_starrysky"},          // without a bubble only
        {5, 940, 540, 0, "next_starrysky_paopao"},  // inside a bubble only
    };
    for (const Case& k : cases) {
        start();
        g().paopao = k.paopao;
        // The crystal is placed before the build, so it is already touching the exit when the
        // screen appears.
        put(k.x, k.y);
        build(k.screen);
        const int exits = count(k.kind);
        frames(3);
        EXPECT_EQ(g().starrysky_road, k.screen) << k.kind;
        EXPECT_EQ(count(k.kind), exits) << k.kind << " stays for later";
        // Swaps 0 and 1 with nothing moved, so the bubble state is the only thing that can make
        // the exit work now.
        g().paopao = 1 - k.paopao;
        frames(2);
        EXPECT_NE(g().starrysky_road, k.screen) << k.kind << " works in the right state";
    }
}

TEST_F(Starrysky, TheBubbleExitPlaysTheBubbleSoundAndKeepsTheBubble) {
    start();
    g().paopao = 1;
    put(860, 520);
    s->platform().take_sounds();
    build(1);
    frames(2);
    EXPECT_EQ(g().starrysky_road, 2);
    EXPECT_EQ(g().paopao, 1);
    const auto sounds = s->platform().take_sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "snd_paopao_destroy"), sounds.end());
    EXPECT_EQ(dead(), 0);
}

TEST_F(Starrysky, TheBridgeIsThereForSixteenFramesOfEverySeventySixFromTheBuild) {
    start();
    no_crystal();
    build(2);  // the build ran in the frame just played: frame 0 of the cycle
    for (int f = 0; f < 3 * 76; ++f) {
        // With f % 76, frames 0 to 15 show both pieces and 16 to 75 none; frame 76 begins the next
        // round. Three rounds make 228 frames, enough to show a cycle that drifts.
        EXPECT_EQ(count("road_starrysky_2_1"), f % 76 < 16 ? 2 : 0) << "frame " << f;
        for (engine::Entity* b : w().each(test::kind("road_starrysky_2_1"))) {
            EXPECT_DOUBLE_EQ(b->sx, 0.8);
            EXPECT_DOUBLE_EQ(b->sy, 2);
        }
        // Steps after looking, so f = 0 checks the frame of the build itself.
        frames(1);
    }
}

TEST_F(Starrysky, ACrumblingPieceGoesTenFramesAfterTheFirstTouchEvenIfTheCrystalLeft) {
    start();
    build(5);
    g().paopao = 1;
    put(180, 620);  // the first piece of the trail up, over the bottom row
    frames(1);
    engine::Entity* piece = nullptr;
    for (engine::Entity* e : w().each(test::kind("road_starrysky_9")))
        if (e->x == 160 && e->y == 600) piece = e;
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(test::field(*piece, "touched"), 1);
    // The id is kept because the piece will be removed: looking it up then gives nullptr, where a
    // stored pointer would dangle.
    const engine::EntityId id = piece->id();
    put(500, 680);  // away on the bottom row at once
    for (int k = 1; k <= 10; ++k) {
        frames(1);
        if (k < 10) {
            ASSERT_NE(w().find(id), nullptr) << "gone early, frame " << k;
            // The piece loses a tenth of its alpha each frame, for example 0.7 at k = 3. The small
            // tolerance takes up the rounding of repeated steps of 0.1, which a double cannot hold
            // exactly.
            EXPECT_NEAR(w().find(id)->alpha, 1 - 0.1 * k, 1e-9);
        }
    }
    EXPECT_EQ(w().find(id), nullptr) << "gone 10 frames after the touch";
    EXPECT_EQ(dead(), 0);
}

TEST_F(Starrysky, ACrystalLeftOnACrumblingPieceFallsWithIt) {
    start();
    build(5);
    g().paopao = 1;
    put(20, 400);  // on the trail along the left edge, touching nothing else
    // The first frame is the touch and nine of fading follow, so the piece is one frame from its
    // removal. The three frames after that take it away and leave the crystal with nothing under
    // it.
    frames(10);
    EXPECT_EQ(dead(), 0) << "still held while the piece fades";
    frames(3);
    EXPECT_TRUE(died());
}

TEST_F(Starrysky, TheTrailsHoldThirtySevenTilesEdgeToEdgeFromTheBottomRowToTheDiamond) {
    start();
    no_crystal();
    build(5);
    const auto tiles = w().each(test::kind("road_starrysky_9"));
    EXPECT_EQ(tiles.size(), 37u);
    for (const engine::Entity* t : tiles) {
        EXPECT_DOUBLE_EQ(t->sx, 0.4);
        EXPECT_DOUBLE_EQ(t->sy, 0.4);
    }
    // Each tile but a trail's last shares an edge with the one laid after it.
    for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
        // The sum of both distances tells an edge from a corner: a neighbour to the side or above
        // gives 40, a diagonal one 80. It relies on the tiles being listed in the order they were
        // laid.
        const double d =
            std::abs(tiles[i]->x - tiles[i + 1]->x) + std::abs(tiles[i]->y - tiles[i + 1]->y);
        // Tiles 0 to 17 are the first trail and 18 to 36 the second. The pair 17 and 18 spans
        // both, from (240, 160) to (120, 640), and has no edge to share.
        if (i == 17) continue;  // the first trail ends at the diamond's corner
        EXPECT_DOUBLE_EQ(d, 40) << "tile " << i;
    }
    EXPECT_EQ(tiles[0]->x, 160);
    EXPECT_EQ(tiles[0]->y, 600);
    EXPECT_EQ(tiles[17]->x, 240);
    EXPECT_EQ(tiles[17]->y, 160);
    EXPECT_EQ(tiles[18]->x, 120);
    EXPECT_EQ(tiles[18]->y, 640);
    EXPECT_EQ(tiles[36]->x, 120);
    EXPECT_EQ(tiles[36]->y, 160);
}

TEST_F(Starrysky, SpinningPiecesTurnByTheirStepAndClimbThroughEveryHue) {
    struct Case {
        const char* kind;
        double step;
        bool travels;
    };
    const Case cases[] = {{"road_starrysky_4", 2, false},
                          {"road_starrysky_5", 3, true},
                          {"road_starrysky_6", -4, false},
                          {"road_starrysky_7", 3, true},
                          {"road_starrysky_8", 2, true}};
    start();
    for (const Case& k : cases) {
        engine::Entity& p = w().create(test::kind(k.kind), 640, 360);
        const double angle = p.angle, x = p.x, y = p.y;
        EXPECT_GE(angle, 0);
        EXPECT_LE(angle, 360);
        EXPECT_EQ(angle, std::floor(angle)) << "a whole start angle";
        engine::Fields fields;
        // describe() hands out pointers to the entity's own fields, so the write below changes the
        // piece itself. Starting at 254 brings the wrap within two frames.
        p.describe(fields);
        *fields.find("color")->d = 254;
        frames(1);
        EXPECT_DOUBLE_EQ(p.angle, angle + k.step) << k.kind;
        // The tint is made from the value before the step: 254 colours this frame and the field
        // then moves on to 255.
        EXPECT_TRUE(p.tint == engine::hsv(254, 255, 255)) << k.kind;
        EXPECT_EQ(test::field(p, "color"), 255);
        frames(1);
        EXPECT_EQ(test::field(p, "color"), 0) << k.kind << " wraps from 255 to 0";
        frames(10);
        // Twelve frames have passed by now. Comparing with travels checks both ways: the moving
        // kinds must have left their place and the others must not have.
        EXPECT_EQ(p.x != x || p.y != y, k.travels) << k.kind;
        w().remove(p);
    }
}

TEST_F(Starrysky, InEasyModeSpinningPiecesGrowUnlessTheirScreenGivesAScale) {
    const char* spinning[] = {"road_starrysky_4", "road_starrysky_5", "road_starrysky_6",
                              "road_starrysky_7", "road_starrysky_8"};
    for (double easy : {0.0, 1.0}) {
        start({{"easy", easy}});
        no_crystal();
        int seen = 0;
        for (int n = 0; n < levels::starrysky_screens; ++n) {
            build(n);
            for (const char* kind : spinning)
                for (const engine::Entity* p : w().each(test::kind(kind))) {
                    ++seen;
                    // Screen 2 gives its own scale, which holds in both modes. On the other
                    // screens the size is 1.3 in easy mode and 1 otherwise.
                    const double expected = n == 2 ? 1.2 : easy == 1 ? 1.3 : 1;
                    EXPECT_DOUBLE_EQ(p->sx, expected) << kind << " screen " << n;
                    EXPECT_DOUBLE_EQ(p->sy, expected) << kind << " screen " << n;
                }
        }
        // Nine pieces in all, counted anew for each mode. Without this the size checks would also
        // pass if no spinning piece had been built.
        EXPECT_EQ(seen, 1 + 4 + 3 + 1) << "screens 2, 3, 4 and 5";
    }
}

TEST_F(Starrysky, AKeyOpensItsOwnLocksOnlyAndNeitherComesBack) {
    struct Case {
        int key_screen;
        const char* key;
        int lock_screen;
        const char* lock;
        int locks;
        const char* other_lock;
    };
    const Case cases[] = {
        {2, "key_starrysky_1", 1, "lock_starrysky_1", 1, "lock_starrysky_2"},
        {4, "key_starrysky_2", 3, "lock_starrysky_2", 2, "lock_starrysky_1"},
    };
    for (const Case& k : cases) {
        start();
        no_crystal();
        // The locks are counted before the key is taken, so their absence later is the key's
        // doing.
        build(k.lock_screen);
        EXPECT_EQ(count(k.lock), k.locks);
        build(k.key_screen);
        engine::Entity* key = test::first(*s, k.key);
        ASSERT_NE(key, nullptr);
        // the crystal comes to the key
        w().create(test::kind("game_crystal_mobile"), key->x, key->y);
        s->platform().take_sounds();
        frames(1);
        EXPECT_EQ(count(k.key), 0);
        // The whole list is compared, so the key's sound must be the only one in that frame.
        EXPECT_EQ(s->platform().take_sounds(), std::vector<std::string>{"snd_key"});
        no_crystal();
        build(k.lock_screen);
        EXPECT_EQ(count(k.lock), 0) << "no lock after its key";
        build(k.key_screen);
        EXPECT_EQ(count(k.key), 0) << "a taken key does not come back";
        // Goes to the screen of the other pair's locks: 3 when this case's lock is on 1, and 1
        // when it is on 3.
        build(k.lock_screen == 1 ? 3 : 1);
        EXPECT_GT(count(k.other_lock), 0) << "the other key's locks stay";
    }
}

TEST_F(Starrysky, ALockKillsTheCrystalWhileItsKeyIsNotTaken) {
    start();
    // Placed before the build, so the crystal is in the lock's way as soon as screen 1 stands. No
    // key has been taken since start().
    put(560, 440);
    build(1);
    frames(2);
    EXPECT_TRUE(died());
}

TEST_F(Starrysky, TheDiamondComesBackOnScreenFiveUntilTakenAndNeverAfter) {
    start();
    no_crystal();
    for (int visit = 0; visit < 2; ++visit) {
        build(5);
        EXPECT_EQ(count("game_diamond_starrysky"), 1) << "visit " << visit;
        build(2);
        EXPECT_EQ(count("game_diamond_starrysky"), 0) << "a build takes the last screen's";
    }
    // Sets the flag by hand in place of a pickup, so the build has only the state to go by.
    g().diamond_get = 1;
    build(5);
    EXPECT_EQ(count("game_diamond_starrysky"), 0);
}

// Pickups, keys, ends and the picture stand where the crystal can reach them.
TEST_F(Starrysky, EveryPickupKeyAndEndStandsOnRoad) {
    const char* kinds[] = {"sky_paopao",          "sky_paopao_destroy",     "key_starrysky_1",
                           "key_starrysky_2",     "game_diamond_starrysky", "suipian_starrysky",
                           "button_end_starrysky"};
    start();
    no_crystal();
    for (int n = 0; n < levels::starrysky_screens; ++n) {
        build(n);
        for (const char* kind : kinds)
            for (engine::Entity* e : w().each(test::kind(kind)))
                EXPECT_TRUE(on_road_or_cloud(e->x, e->y)) << kind << " screen " << n;
    }
}

TEST_F(Starrysky, EachBuildLeavesExactlyWhatAFreshBuildMakes) {
    const char* kinds[] = {"road",
                           "road_cloud",
                           "button_next_parents",
                           "lock",
                           "road_starrysky_2",
                           "game_diamond_starrysky",
                           "suipian_starrysky",
                           "starrysky_design"};
    for (int n = 0; n < levels::starrysky_screens; ++n) {
        start();
        no_crystal();
        build(n);
        std::map<std::string, int> fresh;
        for (const char* k : kinds) fresh[k] = count(k);
        // Visits every screen, n included, before coming back to n. Anything a build fails to
        // clear raises a count, and anything it does not make again lowers one. With no crystal
        // around, no key or diamond is taken on the way, so the counts must match exactly.
        for (int other = 0; other < levels::starrysky_screens; ++other) build(other);
        build(n);
        for (const char* k : kinds) EXPECT_EQ(count(k), fresh[k]) << k << " screen " << n;
    }
}

TEST_F(Starrysky, TheHiddenExitIsNotDrawnAndLeadsToTheSecretScreen) {
    start();
    no_crystal();
    build(3);
    const engine::Entity* hidden = nullptr;
    for (engine::Entity* e : w().each(test::kind("next_starrysky")))
        if (e->y < 0) hidden = e;
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->visible);
    // test::field() wants a non-const entity. The cast is allowed because the entity itself was
    // never const, only this pointer to it.
    EXPECT_EQ(test::field(*const_cast<engine::Entity*>(hidden), "chuansong"), 6);
    EXPECT_EQ(count("button_end_starrysky"), 1);
    build(6);
    EXPECT_EQ(count("suipian_starrysky"), 1);
    EXPECT_EQ(count("button_end_starrysky"), 1);
    EXPECT_EQ(count("starrysky_design"), 1);
}

// `--room room_level_starrysky_1` starts a run of the level as a card would, so a death's
// restart leads back to its approach room and the maze starts again on screen 0.
TEST_F(Starrysky, EnteringByTheFirstRoomStartsARunThatRestartsInTheApproach) {
    // The file must exist before the simulation is created, so that its progress can be read at
    // the start.
    dir.write("[level]\nstarrysky = 1\n");
    s = std::make_unique<sim::Sim>(test::options(dir));
    // These three hold stale values on purpose, so that the checks after start_game() show that a
    // run sets them anew.
    g().lech = 1;
    g().diamond_get = 1;
    g().fuhuo = 3;
    app::start_game(w(), "room_level_starrysky_1");
    frames(1);
    EXPECT_EQ(w().room().name, "room_level_starrysky_1");
    EXPECT_EQ(g().lech, 8);
    EXPECT_EQ(g().diamond_get, 0);
    EXPECT_EQ(g().fuhuo, 0);
    EXPECT_EQ(*g().find("starrysky"), 1) << "the progress file was read";
    // into the maze, onto screen 2, and off its road
    w().goto_next_room();
    frames(4);
    ASSERT_EQ(w().room().name, "room_level_starrysky_2");
    // Takes the exit at (800, 40) first, so the maze has left screen 0 by the time the crystal
    // dies.
    put(800, 40);
    frames(3);
    put(1200, 700);
    // The death needs a while before its panel offers the restart button, hence the long wait.
    frames(80);
    auto* restart = test::first(*s, "restart_button");
    ASSERT_NE(restart, nullptr);
    test::click(*s, restart->x, restart->y);
    frames(3);
    EXPECT_EQ(w().room().name, "room_level_starrysky_1");
    EXPECT_EQ(g().lech, 8);
    EXPECT_EQ(g().paopao, 0);
}

}  // namespace
