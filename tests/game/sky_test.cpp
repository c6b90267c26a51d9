// The sky level: screen builds in both layout sets, markers and the bubble, key and locks,
// switches, the background clouds, and entering the level by room name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/error.h"
#include "levels/sky/bubbles.h"
#include "levels/sky/screens.h"
#include "play/crystal.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace {

using state::g;

class Sky : public ::testing::Test {
  protected:
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> s;

    void SetUp() override { engine::take_content_faults(); }
    void TearDown() override {
        EXPECT_TRUE(engine::take_content_faults().empty()) << "the level named missing content";
    }

    engine::World& w() { return s->world(); }
    void start(double easy = 0, std::vector<std::pair<std::string, double>> sets = {}) {
        sets.emplace_back("easy", easy);
        s = test::level_room(dir, "room_level_sky_2", 7, sets);
        s->run_until(4);  // screen 0 is built and the crystal stands at its entry point
    }
    void frames(int n) { s->run_until(s->frame_number() + n); }
    // Builds screen n in switch state k, as a marker would: one frame after arming the build.
    void build(int n, double k) {
        g().sky_road = n;
        g().sky_kaiguan = k;
        test::first(*s, "sky_init")->timers[1] = 1;
        frames(1);
    }
    play::game_crystal_mobile* crystal() { return w().first<play::game_crystal_mobile>(); }
    // Puts the player crystal at (x, y) without a drag, as if it had been steered there.
    void put(double x, double y) {
        play::game_crystal_mobile* c = crystal();
        ASSERT_NE(c, nullptr);
        c->x = c->anchor_x = x;
        c->y = c->anchor_y = y;
    }
    // For tests that only look at what builds make: no crystal to die on a foreign screen.
    void no_crystal() { w().remove_all<play::game_crystal>(); }
    int count(const char* kind) { return test::count(*s, kind); }
    bool on_road(double x, double y) {
        for (play::road* r : w().each<play::road>())
            if (w().contains_point(*r, x, y)) return true;
        return false;
    }
};

TEST_F(Sky, TheInitEntityStartsOnScreenZeroWithNoKeyNoSwitchAndItsMusicOnce) {
    state::g().music = 1;
    start(0, {{"sky_road", 3}, {"sky_key", 1}, {"sky_kaiguan", 4}});
    EXPECT_EQ(g().sky_road, 0);
    EXPECT_EQ(g().sky_key, 0);
    EXPECT_EQ(g().sky_kaiguan, 0);
    EXPECT_EQ(s->platform().music(), "m_sky");
    EXPECT_FALSE(s->platform().music_loops());
    EXPECT_EQ(count("next_sky"), 1);
    EXPECT_EQ(count("lock_sky"), 2);
    ASSERT_NE(crystal(), nullptr);
    EXPECT_EQ(test::field(*crystal(), "dead"), 0) << "the entry point lies on screen 0's road";
}

TEST_F(Sky, NoMusicWithTheMusicSettingOff) {
    start(0, {{"music", 0}});
    EXPECT_EQ(s->platform().music(), "");
}

TEST_F(Sky, ScreenZeroToOneAndStraightBackKeepsTheCrystalOnRoad) {
    start();
    auto& in = w().input();
    in.move(640, 360);
    in.press_left();
    frames(1);
    // up the entry column to the next marker, then straight back down to screen 1's back marker
    for (int y = 360; y >= 80; y -= 10) {
        in.move(640, y);
        frames(1);
    }
    frames(3);
    EXPECT_EQ(g().sky_road, 1);
    EXPECT_EQ(count("back_sky"), 1);
    for (int y = 80; y <= 360; y += 10) {
        in.move(640, y);
        frames(1);
    }
    frames(3);
    in.release_left();
    frames(5);
    EXPECT_EQ(g().sky_road, 0);
    EXPECT_EQ(test::field(*crystal(), "dead"), 0);
    EXPECT_EQ(count("crystal_suipian_1"), 2) << "one shard burst per marker";
}

// Every marker of every screen, in every switch state of both sets, stands on road of its own
// screen and of the screen it leads to, so the crystal that touched it lands on road.
TEST_F(Sky, EveryMarkerStandsOnRoadOfBothItsScreens) {
    for (int easy = 0; easy <= 1; ++easy) {
        start(easy);
        no_crystal();
        for (int n = 0; n < levels::sky_screens; ++n)
            for (int k = 0; k <= 4; ++k) {
                build(n, k);
                struct Marker {
                    double x, y;
                    int to;
                };
                std::vector<Marker> markers;
                for (engine::Entity* e : w().each(test::kind("next_sky")))
                    markers.push_back({e->x, e->y, n + 1});
                for (engine::Entity* e : w().each(test::kind("back_sky")))
                    markers.push_back({e->x, e->y, n - 1});
                EXPECT_EQ(markers.size(), n == 0 || n == 4 ? 1u : 2u) << "screen " << n;
                for (const Marker& m : markers) {
                    EXPECT_TRUE(on_road(m.x, m.y)) << "easy " << easy << " screen " << n;
                    build(m.to, k);
                    EXPECT_TRUE(on_road(m.x, m.y)) << "easy " << easy << " screen " << n << " to "
                                                   << m.to << " at " << m.x << "," << m.y;
                    build(n, k);
                }
            }
    }
}

// Pickups and switches must be reachable: each stands on road, solid or cloud.
TEST_F(Sky, EveryPickupAndSwitchStandsOnRoad) {
    const char* kinds[] = {
        "sky_paopao",    "sky_paopao_destroy", "key_sky",          "kaiguan_sky", "kaiguan_sky_2",
        "kaiguan_sky_3", "kaiguan_sky_4",      "game_diamond_sky", "suipian_sky", "button_end_sky"};
    for (int easy = 0; easy <= 1; ++easy) {
        start(easy);
        no_crystal();
        for (int n = 0; n < levels::sky_screens; ++n)
            for (int k = 0; k <= 4; ++k) {
                build(n, k);
                for (const char* kind : kinds)
                    for (engine::Entity* e : w().each(test::kind(kind))) {
                        bool on = on_road(e->x, e->y);
                        for (play::road_cloud* c : w().each<play::road_cloud>())
                            on = on || w().contains_point(*c, e->x, e->y);
                        EXPECT_TRUE(on) << kind << " easy " << easy << " screen " << n;
                    }
            }
    }
}

TEST_F(Sky, TheSwitchStateDecidesWhatABuildMakes) {
    struct Case {
        double easy;
        int screen;
        const char* kind;
        std::vector<int> made_in;  // switch states in which the build makes one or more
    };
    const Case cases[] = {
        {0, 0, "kaiguan_sky_4", {3}},
        {1, 0, "kaiguan_sky_4", {}},
        {0, 2, "road_sky_cloud_1", {1, 3, 4}},
        {0, 2, "kaiguan_sky_2", {1}},
        {1, 2, "road_sky_cloud_1", {1}},
        {1, 2, "kaiguan_sky_2", {1}},
        {0, 3, "sky_paopao", {2, 3, 4}},
        {1, 3, "sky_paopao", {2}},
        {0, 3, "kaiguan_sky", {0}},        // made at 0 to 2, gone at once at 1 and 2
        {1, 3, "kaiguan_sky", {0, 3, 4}},  // always made; 3 and 4 never come in easy
        {0, 4, "kaiguan_sky_3", {0, 1, 2}},
        {0, 4, "suipian_sky", {4}},
        {1, 4, "kaiguan_sky_3", {}},
        {1, 4, "suipian_sky", {}},
    };
    for (const Case& c : cases) {
        start(c.easy);
        no_crystal();
        for (int k = 0; k <= 4; ++k) {
            build(c.screen, k);
            const bool expected =
                std::find(c.made_in.begin(), c.made_in.end(), k) != c.made_in.end();
            EXPECT_EQ(count(c.kind) > 0, expected)
                << c.kind << " easy " << c.easy << " screen " << c.screen << " state " << k;
        }
    }
}

TEST_F(Sky, ThreeMorePiecesOnScreenThreeOnlyOnceSwitchTwoIsTouched) {
    start();
    no_crystal();
    build(3, 1);
    const int before = count("road");
    build(3, 2);
    EXPECT_EQ(count("road"), before + 2);
}

TEST_F(Sky, SwitchesGoAtCreationOnceTheirNumberIsReached) {
    // Removes itself at creation in these states (1 to 4 for switches 1 to 4).
    const std::map<std::string, std::vector<int>> gone = {{"kaiguan_sky", {1, 2}},
                                                          {"kaiguan_sky_2", {2}},
                                                          {"kaiguan_sky_3", {3}},
                                                          {"kaiguan_sky_4", {4}}};
    start();
    for (const auto& [kind, states] : gone)
        for (int k = 0; k <= 4; ++k) {
            g().sky_kaiguan = k;
            engine::Entity& e = w().create(test::kind(kind.c_str()), 0, 0);
            const bool goes = std::find(states.begin(), states.end(), k) != states.end();
            EXPECT_EQ(e.alive(), !goes) << kind << " at " << k;
            if (e.alive()) w().remove(e);
        }
}

TEST_F(Sky, SwitchThreeFromAnyEarlierStateSetsThreeAndBringsSwitchFour) {
    for (int k = 0; k <= 2; ++k) {
        start();
        put(1040, 320);  // where screen 3's next marker lands
        build(4, k);
        engine::Entity* sw = test::first(*s, "kaiguan_sky_3");
        ASSERT_NE(sw, nullptr) << k;
        put(sw->x, sw->y);
        frames(1);
        EXPECT_EQ(g().sky_kaiguan, 3) << "from " << k;
        EXPECT_EQ(count("kaiguan_sky_3"), 0);
        EXPECT_EQ(test::field(*crystal(), "dead"), 0);
        no_crystal();
        build(0, g().sky_kaiguan);
        EXPECT_EQ(count("kaiguan_sky_4"), 1) << "from " << k;
    }
}

TEST_F(Sky, TheDiamondComesOnEveryVisitUntilTakenAndNeverAfter) {
    start();
    put(640, 150);  // on the entry columns of screens 0 and 1, away from their markers
    for (int visit = 0; visit < 2; ++visit) {
        build(1, 0);
        EXPECT_EQ(count("game_diamond_sky"), 1) << "visit " << visit;
        build(0, 0);
        EXPECT_EQ(count("game_diamond_sky"), 0) << "a build takes the last screen's diamond";
    }
    build(1, 0);
    put(510, 610);
    frames(1);
    EXPECT_EQ(g().diamond_get, 1);
    EXPECT_EQ(*g().find("sky_diamond"), 1);
    put(640, 150);
    build(0, 0);
    build(1, 0);
    EXPECT_EQ(count("game_diamond_sky"), 0);
}

TEST_F(Sky, AfterTheKeyNoLockComesBackAndNeitherDoesTheKey) {
    start();
    EXPECT_EQ(count("lock"), 3) << "two locks and the unseen piece";
    put(1040, 320);
    build(4, 2);
    engine::Entity* key = test::first(*s, "key_sky");
    ASSERT_NE(key, nullptr);
    g().paopao = 1;  // the key hangs on cloud
    put(key->x, key->y);
    frames(1);
    EXPECT_EQ(g().sky_key, 1);
    EXPECT_EQ(s->platform().take_sounds().back(), "snd_key");
    no_crystal();
    build(3, 2);
    build(4, 2);
    EXPECT_EQ(count("key_sky"), 0);
    g().paopao = 0;
    build(0, 2);
    frames(1);
    EXPECT_EQ(count("lock"), 0);
}

TEST_F(Sky, ALockKillsUntilTheKeyAndGoesInTheFirstFrameAfter) {
    start();
    put(400, 360);  // onto the lock across the row
    frames(2);
    EXPECT_EQ(test::field(*crystal(), "w"), 1) << "the lock killed";
    start();
    g().sky_key = 1;
    frames(1);
    EXPECT_EQ(count("lock"), 0);
}

TEST_F(Sky, MarkersAndPickupsDoNothingInTheWrongBubbleState) {
    start();
    // A next marker inside the bubble: nothing, and it stays for later.
    g().paopao = 1;
    put(640, 80);
    frames(3);
    EXPECT_EQ(g().sky_road, 0);
    EXPECT_EQ(count("next_sky"), 1);
    // A bubble pickup while already inside one stays.
    build(1, 0);  // the crystal stands at the top of screen 1's entry column
    put(880, 580);
    frames(2);
    EXPECT_EQ(count("sky_paopao"), 1);
    // A remover without a bubble stays.
    g().paopao = 0;
    put(640, 280);
    frames(2);
    EXPECT_EQ(count("sky_paopao_destroy"), 1);
    EXPECT_EQ(g().sky_road, 1);
    // The same marker works once the bubble is gone.
    build(0, 0);
    put(640, 80);
    frames(3);
    EXPECT_EQ(g().sky_road, 1);
    EXPECT_EQ(test::field(*crystal(), "dead"), 0);
}

TEST_F(Sky, ThePickupPutsTheBubbleOnAndTheRemoverTakesItOff) {
    start();
    put(640, 150);
    build(1, 0);
    put(880, 580);
    frames(1);
    EXPECT_EQ(g().paopao, 1);
    EXPECT_EQ(count("sky_paopao"), 0);
    frames(1);
    EXPECT_EQ(count("paopao"), 1) << "the crystal put on the bubble picture";
    put(640, 280);  // the remover stands on solid road
    frames(2);
    EXPECT_EQ(g().paopao, 0);
    EXPECT_EQ(count("paopao"), 0);
    EXPECT_EQ(test::field(*crystal(), "dead"), 0);
}

TEST_F(Sky, TheBubblePictureFollowsThePlayerCrystalRatherThanAPlacedOne) {
    s = test::level_room(dir, "room_level_sky_2", 7);
    s->run_until(1);
    // A placed crystal older than the player's, kept from spawning a second one.
    w().create(test::kind("game_crystal"), 900, 100).timers[1] = -1;
    s->run_until(4);
    put(640, 150);
    build(1, 0);
    put(880, 580);  // the bubble pickup
    frames(3);
    engine::Entity* bubble = test::first(*s, "paopao");
    ASSERT_NE(bubble, nullptr);
    put(880, 400);
    frames(1);
    EXPECT_EQ(bubble->x, 880);
    EXPECT_EQ(bubble->y, 400);
}

TEST_F(Sky, ACrystalOnlyOnCloudDiesWhenTheBubbleGoes) {
    start();
    build(0, 0);
    g().paopao = 1;
    put(780, 690);  // on the last cloud, below the needle
    frames(3);
    EXPECT_EQ(test::field(*crystal(), "dead"), 0) << "cloud carries the bubble";
    put(720, 660);  // the needle stands on that cloud
    frames(1);
    EXPECT_EQ(g().paopao, 0);
    frames(1);
    EXPECT_EQ(test::field(*crystal(), "w"), 1) << "the death ran";
}

TEST_F(Sky, EachBuildLeavesExactlyWhatAFreshBuildMakes) {
    const char* kinds[] = {"road",       "road_cloud",       "button_next_parents",
                           "lock",       "game_diamond_sky", "suipian_sky",
                           "sky_paopao", "key_sky"};
    for (int easy = 0; easy <= 1; ++easy)
        for (int n = 0; n < levels::sky_screens; ++n) {
            start(easy);
            no_crystal();
            build(n, 4);
            std::map<std::string, int> fresh;
            for (const char* k : kinds) fresh[k] = count(k);
            // over every other screen and back: nothing from an earlier build is left standing
            for (int other = 0; other < levels::sky_screens; ++other) build(other, 4);
            build(n, 4);
            for (const char* k : kinds)
                EXPECT_EQ(count(k), fresh[k]) << k << " easy " << easy << " screen " << n;
        }
}

// A cloud stays while any of it is in the sky and goes once wholly past the right edge, where
// it would never be seen again.
TEST_F(Sky, BackgroundCloudsComeEvery20To240FramesAndGoOncePastTheRightEdge) {
    start();
    struct Seen {
        double x, y, speed, left;
    };
    std::vector<Seen> before;
    std::vector<long> made;
    int gone = 0;
    for (long f = s->frame_number(); f < 4000; ++f) {
        frames(1);
        std::vector<Seen> now;
        for (engine::Entity* c : w().each(test::kind("sky_cloud"))) {
            ASSERT_NE(c->sprite(), nullptr);
            const double left = c->x - c->sprite()->origin_x * c->sx;
            now.push_back({c->x, c->y, c->speed(), left});
            EXPECT_LE(left, 1280 + c->speed()) << "a cloud stays past the edge";
        }
        std::vector<bool> matched(now.size(), false);
        for (const Seen& b : before) {
            bool there = false;
            for (std::size_t i = 0; i < now.size(); ++i)
                if (now[i].y == b.y && std::abs(now[i].x - (b.x + b.speed)) < 1e-6)
                    there = matched[i] = true;
            if (b.left > 1280) {
                EXPECT_FALSE(there) << "wholly past the edge at x " << b.x;
                ++gone;
            } else {
                EXPECT_TRUE(there) << "a cloud in the sky went at x " << b.x;
            }
        }
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (matched[i]) continue;
            made.push_back(f);
            const engine::Entity* c = w().each(test::kind("sky_cloud"))[i];
            EXPECT_GE(c->speed(), 3.5);
            EXPECT_LE(c->speed(), 6);
            EXPECT_EQ(c->direction(), 0);
            EXPECT_LE(c->x, -140);
            EXPECT_GE(c->y, 0);
            EXPECT_LE(c->y, 720);
            EXPECT_FALSE(c->is<play::road>());
        }
        before = std::move(now);
    }
    ASSERT_GE(made.size(), 10u);
    for (std::size_t i = 1; i < made.size(); ++i) {
        EXPECT_GE(made[i] - made[i - 1], 20);
        EXPECT_LE(made[i] - made[i - 1], 240);
    }
    EXPECT_GE(gone, 10);
    EXPECT_LE(before.size(), 10u) << "clouds pile up";
}

TEST_F(Sky, TheApproachRoomTakesTheBubbleAwayAndLeadsIntoTheScreens) {
    s = test::level_room(dir, "room_level_sky_1", 7, {{"paopao", 1}});
    frames(1);
    EXPECT_EQ(g().paopao, 0);
    // The skin picker holds the room frozen; what the layout placed is there all the same.
    int bubbles = 0, clouds = 0, ways_out = 0;
    for (engine::Entity* e : w().all()) {
        bubbles += e->is<levels::sky_paopao>() + e->is<levels::sky_paopao_destroy>();
        clouds += e->is<levels::road_sky_cloud_1>();
        ways_out += e->kind().name == "button_next";
    }
    EXPECT_EQ(bubbles, 2);
    EXPECT_EQ(clouds, 1);
    EXPECT_EQ(ways_out, 1);
}

TEST_F(Sky, TheSharedKindsAreBubbleAndCloudKinds) {
    EXPECT_TRUE(
        engine::kind_info<levels::road_sky_cloud_1>().is_a(engine::kind_info<play::road_cloud>()));
    EXPECT_FALSE(
        engine::kind_info<levels::road_sky_cloud_1>().is_a(engine::kind_info<play::road>()));
    EXPECT_TRUE(engine::kind_info<levels::sky_paopao>().is_a(
        engine::kind_info<play::button_next_parents>()));
}

TEST_F(Sky, StartingInALevelRoomStartsARunOfThatLevel) {
    dir.write("[level]\nsky = 1\n");
    s = std::make_unique<sim::Sim>(test::options(dir));
    g().lech = 1;
    g().diamond_get = 1;
    g().fuhuo = 3;
    g().save = 5;
    app::start_game(w(), "room_level_sky_1");
    frames(1);
    EXPECT_EQ(w().room().name, "room_level_sky_1");
    EXPECT_EQ(g().lech, 7);
    EXPECT_EQ(g().diamond_get, 0);
    EXPECT_EQ(g().fuhuo, 0);
    EXPECT_EQ(g().save, 0);
    EXPECT_EQ(*g().find("sky"), 1) << "the progress file was read";
    EXPECT_THROW(app::start_game(w(), "room_no_such"), std::invalid_argument);
}

}  // namespace

// The easy set is the normal set by rule: every solid piece of the normal set lies inside a
// piece of the easy set in every state both reach, so every way of the normal set stays open;
// screen 4 builds four solid pieces and two clouds, and the easy set one cloud fewer, with its
// key and removers where they move to.
TEST_F(Sky, TheEasySetWidensTheNormalSetsRoadAndScreenFourKeepsItsCount) {
    struct Box {
        double l, t, r, b;
    };
    auto solid = [&] {
        std::vector<Box> out;
        for (play::road* r : w().each<play::road>())
            if (const engine::PlacedShapes* p = w().placed(*r))
                out.push_back({p->box.left, p->box.top, p->box.right, p->box.bottom});
        return out;
    };
    for (int n = 0; n < levels::sky_screens; ++n)
        for (int k = 0; k <= 2; ++k) {
            start(0);
            no_crystal();
            build(n, k);
            const std::vector<Box> normal = solid();
            start(1);
            no_crystal();
            build(n, k);
            const std::vector<Box> easy = solid();
            for (const Box& a : normal) {
                const bool kept = std::any_of(easy.begin(), easy.end(), [&](const Box& e) {
                    return e.l <= a.l + 0.5 && e.t <= a.t + 0.5 && e.r >= a.r - 0.5 &&
                           e.b >= a.b - 0.5;
                });
                // The crosses turn from random angles: their boxes are compared only square.
                if (a.r - a.l > 190 && a.r - a.l < 210) continue;
                // Screen 1's pad under the diamond, left out with the diamond.
                if (n == 1 && a.l == 470 && a.t == 580) continue;
                EXPECT_TRUE(kept) << "screen " << n << " state " << k << ": the piece at " << a.l
                                  << "," << a.t << " is narrower in the easy set";
            }
        }
    start(0);
    no_crystal();
    build(4, 0);
    EXPECT_EQ(count("road_sky_1"), 4);
    EXPECT_EQ(count("road_sky_cloud_1"), 2);
    start(1);
    no_crystal();
    build(4, 0);
    EXPECT_EQ(count("road_sky_1"), 4);
    EXPECT_EQ(count("road_sky_cloud_1"), 1);
    const engine::Entity* key = test::first(*s, "key_sky");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->x, 240);
    EXPECT_EQ(key->y, 440);
    std::vector<std::pair<double, double>> removers;
    for (engine::Entity* e : w().each(test::kind("sky_paopao_destroy")))
        removers.emplace_back(e->x, e->y);
    EXPECT_EQ(removers, (std::vector<std::pair<double, double>>{{320, 440}, {720, 340}}));
}
