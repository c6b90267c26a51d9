// The crystal in the test room, frame by frame: relative drag, the road test, skills, death,
// the panel and both restarts, the spawn table and room start values.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/sprite.h"
#include "play/crystal.h"
#include "play/death.h"
#include "play/level.h"
#include "play/road.h"
#include "play/skins.h"
#include "play/transitions.h"
#include "tests/game/sim_fixture.h"

namespace {

using play::game_crystal;
using play::game_crystal_mobile;

// A simulated game on a save directory of its own. The directory is declared before the
// simulation, so it is made first and destroyed last, and the simulation has it for its whole
// life.
struct TestRoom {
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> sim;
    // Each pair in sets names a state value and the number the run begins with. They go into the
    // options before the simulation is built, so the room's own start code already sees them. With
    // no arguments this is the test room with no values preset.
    explicit TestRoom(std::vector<std::pair<std::string, double>> sets = {},
                      const std::string& room = "room_test") {
        auto o = test::options(dir, room);
        o.sets = std::move(sets);
        sim = std::make_unique<sim::Sim>(o);
    }
    sim::Sim& s() { return *sim; }
    engine::World& w() { return sim->world(); }
    void script(const std::string& text) { test::script(*sim, text); }
    // Frame numbers here are the ones the scripts use: until(5) has already handled a script line
    // marked 5. A change a test makes by hand after until(3) is therefore first seen by frame 4.
    void until(long frame) { sim->run_until(frame + 1); }  // runs through `frame`
    // Looks the player's crystal up afresh on each call, so the result follows the world as it
    // changes. It is null before the spawn on frame 1 and again once the game over panel has come,
    // so tests that expect a crystal assert it first.
    game_crystal_mobile* crystal() { return w().first<game_crystal_mobile>(); }
};

TEST(Crystal, SpawnsTwoFramesAfterTheRoomStartsAndTheDragIsRelativeAndOneFrameLate) {
    TestRoom t;
    t.script(
        "0 move 100 100\n"
        "5 down\n"  // a press far from the crystal
        "6 move 110 95\n"
        "7 move 130 95\n"
        "12 up\n"
        "14 down\n"  // press and release without moving
        "15 up\n");
    t.until(0);
    // The placed game_crystal and the game_crystal_mobile that the player drags are told apart
    // here. Counting game_crystal takes in the mobile one too, which is why that count stays 1 on
    // both sides of the swap while crystal() goes from null to set.
    EXPECT_EQ(t.crystal(), nullptr);
    EXPECT_EQ(t.w().count<game_crystal>(), 1) << "the placed crystal waits";
    t.until(1);
    ASSERT_NE(t.crystal(), nullptr);
    EXPECT_EQ(t.w().count<game_crystal>(), 1)
        << "the placed crystal is gone, the player's is there";
    EXPECT_EQ(state::g().x, 100) << "the press point starts at the pointer";
    t.until(6);
    EXPECT_DOUBLE_EQ(t.crystal()->x, 620)
        << "the pointer moved this frame; the drag sees it next frame";
    // The crystal starts at (620, 530) and the press was at (100, 100). Frame 7 applies the
    // pointer of frame 6, (110, 95), which is 10 right and 5 up, giving (630, 525). Frame 8
    // applies (130, 95), 30 right of the press, giving 650.
    t.until(7);
    EXPECT_DOUBLE_EQ(t.crystal()->x, 630);
    EXPECT_DOUBLE_EQ(t.crystal()->y, 525);
    t.until(8);
    EXPECT_DOUBLE_EQ(t.crystal()->x, 650);
    // By now the script has released, pressed again and released without moving. An unchanged
    // position shows that the second press took a new starting point and did not pull the crystal
    // to the pointer.
    t.until(20);
    EXPECT_DOUBLE_EQ(t.crystal()->x, 650) << "released: it stays";
    EXPECT_DOUBLE_EQ(t.crystal()->y, 525);
    EXPECT_EQ(t.crystal()->dead, 0);
}

// The button goes down at x 300 on frame 0, before there is a player's crystal. The spawn on frame
// 1 finds the pointer at 320, and the move to 340 on frame 2 is applied on frame 3, so the crystal
// goes 340 - 320 = 20. Measuring from the press would give 40.
TEST(Crystal, ASpawnWhileTheButtonIsHeldIsDraggedOnFromThePointerAtTheSpawn) {
    TestRoom t;
    t.script("0 move 300 300\n0 down\n1 move 320 300\n2 move 340 300\n");
    t.until(3);
    ASSERT_NE(t.crystal(), nullptr);
    EXPECT_DOUBLE_EQ(t.crystal()->x, 620 + 20) << "measured from the pointer at the spawn frame";
}

TEST(Crystal, DiesTheFrameAfterItsRoadVanishesAndTheSequenceRunsOnce) {
    TestRoom t;
    t.until(3);
    // Takes away each road the crystal touches, not just the first one found, because a single
    // remaining overlap would keep it alive.
    for (auto* r : t.w().each<play::road>())
        if (t.w().overlaps(*r, *t.crystal())) t.w().remove(*r);
    // Read before the fatal frame so that the checks below measure one step up, both right after
    // the death and again at frame 20, while the dead crystal is still in the world.
    const double deaths = state::g().death;
    t.until(4);
    EXPECT_EQ(t.crystal()->w, 1);
    EXPECT_FALSE(t.crystal()->visible);
    EXPECT_EQ(state::g().death, deaths + 1);
    EXPECT_EQ(test::count(t.s(), "crystal_suipian_1"), 1);
    EXPECT_EQ(t.w().count<play::button_next_parents>(), 0) << "no way out after a death";
    EXPECT_NE(t.dir.read().find("death = 1"), std::string::npos) << "written at once";
    t.until(20);
    EXPECT_EQ(t.crystal()->dead, 2);
    EXPECT_EQ(state::g().death, deaths + 1);
    EXPECT_EQ(test::count(t.s(), "crystal_suipian_1"), 1);
}

// The crystal still stands on its road here, so the road test cannot be what ends it. The kill is
// asked for between frames 3 and 4 and shows in w once frame 4 has run.
TEST(Crystal, AHazardKillTakesEffectOnTheRoad) {
    TestRoom t;
    t.until(3);
    play::kill_crystal(t.w());
    t.until(4);
    EXPECT_EQ(t.crystal()->w, 1);
}

// The checkpoint button needs a saved checkpoint and fewer than four revives: save 2 with fuhuo 3
// still gets it, save 1 with fuhuo 4 does not. The two buttons stand at x 440 and 840, and a lone
// restart button stands midway between them at 640.
TEST(Crystal, PanelAfterSeventyFramesWithTheButtonsTheRunAllows) {
    struct Case {
        double save, fuhuo;
        bool both;
    };
    for (Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 3, true}, Case{1, 4, false}}) {
        TestRoom t({{"save", c.save}, {"fuhuo", c.fuhuo}});
        t.s().platform().show_cursor(false);  // as the skin picker leaves it in a level
        t.until(3);
        play::kill_crystal(t.w());
        // The kill takes effect on frame 4, so the 70 frames are counted from there. Frame 73 is
        // the last one without the panel and frame 74 the first with it; checking both sides pins
        // the delay to the exact frame.
        t.until(4 + 69);
        EXPECT_EQ(test::count(t.s(), "gameover"), 0);
        EXPECT_FALSE(t.s().platform().cursor_shown());
        t.until(4 + 70);
        EXPECT_EQ(test::count(t.s(), "gameover"), 1);
        EXPECT_EQ(t.crystal(), nullptr) << "the crystal removed itself";
        EXPECT_TRUE(t.s().platform().cursor_shown());
        auto restart = t.w().each<play::restart_button>();
        auto from_save = t.w().each<play::restart_save>();
        ASSERT_EQ(restart.size(), 1u);
        EXPECT_EQ(from_save.size(), c.both ? 1u : 0u) << "save " << c.save << " fuhuo " << c.fuhuo;
        EXPECT_DOUBLE_EQ(restart[0]->x, c.both ? 440 : 640);
        EXPECT_DOUBLE_EQ(restart[0]->y, 560);
        if (c.both) {
            EXPECT_DOUBLE_EQ(from_save[0]->x, 840);
        }
    }
}

// A lech of -1 marks the challenge run. The two progress values start equal at 2, so a reset that
// reached the speed course as well would show. The file is read back too, since the new values
// must be on disk right after the death frame.
TEST(Crystal, DeathInAChallengeRunResetsTheDarkProgressAndSaves) {
    TestRoom t({{"lech", -1}, {"cl_dark", 2}, {"cl_speed", 2}, {"neon_diamond", 1}});
    t.until(3);
    play::kill_crystal(t.w());
    t.until(4);
    EXPECT_EQ(state::g().cl_dark, 0);
    EXPECT_EQ(state::g().cl_speed, 2);
    const std::string file = t.dir.read();
    EXPECT_NE(file.find("dark = 0"), std::string::npos) << file;
    EXPECT_NE(file.find("speed = 2"), std::string::npos);
}

TEST(Restart, FromTheStartGoesToTheLevelsFirstRoomAndClearsTheRun) {
    // Every level to its first room, as its descriptor says; a challenge to the challenge
    // menu; no run, or a code no level has, to the test room.
    std::vector<std::pair<double, std::string>> cases = {{-1, "room_challenge"}, {0, "room_test"}};
    for (const play::Level* l : play::levels()) cases.emplace_back(l->code, l->first_room());
    // One above the last level's code stands for a code without a level. This holds as long as the
    // last level in the list has the highest code.
    cases.emplace_back(play::levels().back()->code + 1, "room_test");
    // Two fixed cases, at least eight levels and the unknown code make eleven. Without this check
    // a short or empty level list would let the loop pass having tested little.
    EXPECT_GE(cases.size(), 2u + 8u + 1u);
    for (auto [lech, room] : cases) {
        TestRoom t({{"lech", lech},
                    {"save", 3},
                    {"fuhuo", 2},
                    {"dark", 1},
                    {"diamond_get", 1},
                    {"save_tongji", 1}});
        t.until(1);
        // The press handler is called directly, so the button's position plays no part and no
        // pointer script is needed. The room change it asks for is carried out by the next frame,
        // hence until(2) before the room is read.
        auto& b = t.w().create<play::restart_button>(400, 500);
        b.on_left_press_self();
        t.until(2);
        EXPECT_EQ(t.w().room().name, room) << "lech " << lech;
        for (double v : {state::g().save, state::g().fuhuo, state::g().dark, state::g().diamond_get,
                         state::g().save_tongji, state::g().save_use, state::g().jn_mengnan})
            EXPECT_EQ(v, 0) << "lech " << lech;
    }
}

// The values are checked in two steps. What the press itself writes is read before another frame
// runs, because the checkpoint room's start goes on to use and change it; the room's name can be
// read only after frame 2.
TEST(Restart, FromTheCheckpointGoesToItsRoomAndCountsTheRevive) {
    struct Case {
        double save;
        const char* room;
        double ball_init;
    };
    // Saves 3 and 4 share a room, and so do 7 and 8, which differ in the ball_init they leave.
    // Saves 6 and 0 belong to no checkpoint and fall back to the test room. A ball_init of 0 in a
    // row means the value is not checked.
    const Case cases[] = {
        {1, "room_level_beginning_4", 0},
        {2, "room_level_origin_3", 0},
        {3, "room_level_memories_2", 0},
        {4, "room_level_memories_2", 0},
        {5, "room_level_story_4", 0},
        {7, "room_level_ball_2", 1},
        {8, "room_level_ball_2", 2},
        {6, "room_test", 0},
        {0, "room_test", 0},
    };
    for (const Case& c : cases) {
        TestRoom t({{"save", c.save}, {"fuhuo", 1}, {"diamond_get", 1}});
        t.until(1);
        auto& b = t.w().create<play::restart_save>(600, 500);
        b.on_left_press_self();
        EXPECT_EQ(state::g().fuhuo, 2);
        EXPECT_EQ(state::g().save_use, 1) << "until the checkpoint room begins its restore";
        EXPECT_EQ(state::g().save_tongji, 1);
        EXPECT_EQ(state::g().save, c.save) << "kept for the checkpoint room";
        EXPECT_EQ(state::g().diamond_get, 1) << "left for the resume";
        t.until(2);
        EXPECT_EQ(t.w().room().name, c.room) << "save " << c.save;
        if (c.ball_init) {
            EXPECT_EQ(state::g().ball_init, c.ball_init);
        }
    }
}

// The press on frame 5 opens a window that ends at 5 + 180 = 185, so the one on frame 50 falls
// inside it and the one on 200 starts the second use. That use is over by frame 380, so the press
// on 400 meets the limit of two and not a running window.
TEST(Skills, MengnanShrinksTwicePerCrystalFor180Frames) {
    TestRoom t({{"skins_choose", 3}});
    t.script("5 rdown\n50 rdown\n200 rdown\n400 rdown\n");
    t.until(4);
    EXPECT_EQ(t.crystal()->sprite()->name, "spr_skins_mengnan");
    t.until(6);
    EXPECT_EQ(t.crystal()->sprite()->name, "spr_skins_mengnan_small");
    EXPECT_EQ(state::g().jn_mengnan, 1);
    t.until(51);
    EXPECT_EQ(state::g().jn_mengnan, 1) << "a press during the window does not count";
    t.until(5 + 180);
    EXPECT_EQ(t.crystal()->sprite()->name, "spr_skins_mengnan");
    t.until(201);
    EXPECT_EQ(state::g().jn_mengnan, 2);
    t.until(401);
    EXPECT_EQ(state::g().jn_mengnan, 2) << "a third use is refused";
    EXPECT_EQ(t.crystal()->jn_use, 0);
}

TEST(Skills, CloudLaysOneRoadAtThePointerOnWhichTheCrystalCanStand) {
    // The first right press lays the road at the pointer, (900, 600), and the second tries for
    // another. The drag starts from that same point and has to cover the way from the spawn to the
    // road, 280 across and 70 down, which is why the pointer goes to (900 + 280, 600 + 70) =
    // (1180, 670).
    TestRoom t({{"skins_choose", 4}});
    t.script("3 move 900 600\n4 rdown\n6 rdown\n10 down\n11 move 1180 670\n40 up\n");
    t.until(5);
    EXPECT_EQ(t.w().count<play::cloud_jineng_road>(), 1);
    t.until(7);
    EXPECT_EQ(t.w().count<play::cloud_jineng_road>(), 1) << "once per crystal";
    t.until(45);
    // The drag took the crystal 280 right and 70 down from (620, 530): onto the cloud road.
    EXPECT_DOUBLE_EQ(t.crystal()->x, 900);
    EXPECT_EQ(t.crystal()->dead, 0);
}

TEST(Skills, ThePlacedCrystalsCloudSkillPlacesAMarkerThatArrowsMoveAndEnterLays) {
    TestRoom t({{"skins_choose", 4}});
    // The right press has to come on frame 0, the one frame in which the placed crystal is still
    // there. Holding right for 10 frames moves the marker 30 and holding up for 5 moves it 15, so
    // it goes 3 a frame, from (620, 530) to (650, 515).
    t.script("0 rdown\n3 holdkey right 10\n20 holdkey up 5\n30 key enter\n");
    t.until(0);
    auto* marker = t.w().first(test::kind("cloud_jineng"));
    ASSERT_NE(marker, nullptr) << "made by the placed crystal at its own position";
    EXPECT_DOUBLE_EQ(marker->x, 620);
    EXPECT_EQ(marker->tint, (engine::Rgb{255, 0, 0}));
    t.until(29);
    EXPECT_DOUBLE_EQ(marker->x, 620 + 30);
    EXPECT_DOUBLE_EQ(marker->y, 530 - 15);
    // Enter replaces the marker with the road on this frame, so the marker pointer must not be
    // used from here on. The road is looked up on its own and must lie where the marker last
    // stood.
    t.until(30);
    EXPECT_EQ(t.w().count(test::kind("cloud_jineng")), 0);
    auto roads = t.w().each<play::cloud_jineng_road>();
    ASSERT_EQ(roads.size(), 1u);
    EXPECT_DOUBLE_EQ(roads[0]->x, 650);
    EXPECT_DOUBLE_EQ(roads[0]->y, 515);
}

TEST(Skills, BubbleLetsTheCrystalStandOnCloudRoadUntilItEnds) {
    TestRoom t;
    t.until(3);
    // The flag and the timer work as a pair: paopao says whether the bubble is wanted, and a timer
    // of 1 comes due on the next frame, when the crystal acts on the flag. The same pair, with the
    // flag at 0, ends the bubble further down.
    state::g().paopao = 1;
    t.crystal()->timers[10] = 1;
    t.crystal()->anchor_x = 1000;  // over the cloud road, away from any plain road
    t.crystal()->anchor_y = 500;
    t.until(20);
    EXPECT_EQ(t.crystal()->dead, 0) << "on cloud road with the bubble";
    EXPECT_EQ(test::count(t.s(), "paopao"), 1);
    state::g().paopao = 0;
    t.crystal()->timers[10] = 1;
    t.until(21);
    EXPECT_EQ(test::count(t.s(), "paopao"), 0);
    EXPECT_EQ(t.crystal()->w, 1) << "dies the frame the bubble ends";
}

// The bubble entity and the paopao flag end at different times, so both are checked. On the death
// frame the entity is gone while the flag still reads 1; code that needs to know whether a bubble
// is showing cannot go by the flag.
TEST(Skills, ADeathInsideTheBubbleTakesTheBubbleAwayAtOnce) {
    TestRoom t;
    t.until(3);
    state::g().paopao = 1;
    t.crystal()->timers[10] = 1;
    t.until(5);
    ASSERT_EQ(test::count(t.s(), "paopao"), 1);
    play::kill_crystal(t.w());
    t.until(6);
    EXPECT_EQ(test::count(t.s(), "paopao"), 0);
    EXPECT_EQ(state::g().paopao, 1) << "the flag itself waits for the next room start";
}

TEST(Skins, LooksTrailsAndDeathPiecesOfEverySkin) {
    // A null trail or piece means that the row makes no claim about it. The piece counts are exact
    // and are taken on the death frame itself, frame 31, before the pieces have had time to go.
    struct Case {
        double skin;
        const char* sprite;
        const char* trail;
        const char* piece;
        int pieces;
        bool stays_visible;
    };
    const Case cases[] = {
        {0, "spr_game_crystal", nullptr, "crystal_suipian_3", 1, false},
        {1, "spr_skins_rainbowcat", "skins_rainbowcat_tail", "skins_bloods", 150, false},
        {2, "spr_skins_nightmare", "skins_nightmare_tail", nullptr, 0, true},
        {3, "spr_skins_mengnan", nullptr, "crystal_suipian_5", 25, false},
        {4, "spr_skins_cloud", nullptr, "cloud_suipian", 4, false},
        {5, "spr_skins_star", nullptr, "star_suipian_2", 30, false},
    };
    for (const Case& c : cases) {
        TestRoom t({{"skins_choose", c.skin}});
        t.until(30);
        EXPECT_EQ(t.crystal()->sprite()->name, c.sprite);
        if (c.trail) {
            EXPECT_GT(test::count(t.s(), c.trail), 0) << c.sprite;
        }
        play::kill_crystal(t.w());
        t.until(31);
        if (c.piece) {
            EXPECT_EQ(test::count(t.s(), c.piece), c.pieces) << c.sprite;
        }
        EXPECT_EQ(t.crystal()->visible, c.stays_visible) << c.sprite;
        t.until(36);
        EXPECT_EQ(test::count(t.s(), "skins_nightmare_tail"), 0) << "trails stop at death";
        if (c.stays_visible) {
            // The nightmare crystal fades instead of vanishing, by 0.03 a frame. Five frames after
            // the death on frame 31 that gives 1 - 0.15 = 0.85, and the tolerance of 0.031 leaves
            // room for one step more or less.
            EXPECT_NEAR(t.crystal()->alpha, 1 - 0.03 * 5, 0.031);
        }
    }
}

TEST(Skins, RainbowcatKeepsAboutEightyTailPiecesAndStarBurstsEvery30Frames) {
    TestRoom cat({{"skins_choose", 1}});
    cat.until(100);
    EXPECT_NEAR(test::count(cat.s(), "skins_rainbowcat_tail"), 80, 2);
    TestRoom star({{"skins_choose", 5}});
    star.script("10 rdown\n");
    star.until(9);
    EXPECT_GT(star.crystal()->angle, 0) << "spinning form";
    // A burst's sparks fall out of the field and go, so bursts are counted as they come.
    std::vector<long> bursts;
    int before = 0;
    // A burst is noted on a frame that ends with more sparks than the frame before. This works
    // while a burst adds more sparks than leave on that same frame. The range runs from frame 10
    // to 71, just past the third burst at 70, and stepping one frame at a time is what gives the
    // exact numbers.
    for (long f = 10; f <= 10 + 61; ++f) {
        star.until(f);
        const int now = test::count(star.s(), "star_texiao_1");
        if (now > before) bursts.push_back(f);
        before = now;
    }
    EXPECT_EQ(bursts, (std::vector<long>{10, 40, 70}));
}

// One row of the spawn table: the room, the state it is entered with, and the places where
// crystals must appear. An empty list means that the room must create none.
struct SpawnCase {
    const char* room;
    double save_tongji, save;
    std::vector<std::pair<double, double>> spawns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SpawnCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.room << " save_tongji " << c.save_tongji << " save " << c.save;
}

class SpawnTable : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnTable, CreatesThePlayerCrystalAtTheRoomsEntry) {
    const SpawnCase& c = GetParam();
    TestRoom t({{"save_tongji", c.save_tongji}, {"save", c.save}}, c.room);
    t.until(0);
    // Clears out the placed crystal, and any mobile one since it counts as a game_crystal, so that
    // what is found afterwards comes from the direct room_setting call. No frame runs in between,
    // so the positions are read just as they were created.
    t.w().remove_all<game_crystal>();
    play::room_setting(t.w());
    auto crystals = t.w().each<game_crystal_mobile>();
    ASSERT_EQ(crystals.size(), c.spawns.size()) << c.room;
    for (std::size_t i = 0; i < crystals.size(); ++i) {
        EXPECT_DOUBLE_EQ(crystals[i]->x, c.spawns[i].first) << c.room;
        EXPECT_DOUBLE_EQ(crystals[i]->y, c.spawns[i].second) << c.room;
    }
}

// The rows come in groups that differ in one value. In room_level_memories_2, save 3 is ignored
// while save_tongji is 0 and gives (180, 40); with save_tongji 1 it gives (860, 480), save 4 gives
// (660, 600), and save 5, which belongs to another level, gives no crystal.
INSTANTIATE_TEST_SUITE_P(
    Rooms, SpawnTable,
    ::testing::Values(SpawnCase{"room_level_beginning_1", 0, 0, {{620, 530}}},
                      SpawnCase{"room_level_neon_1", 1, 0, {{620, 530}}},
                      SpawnCase{"room_challenge_speed_3_1", 1, 5, {{620, 530}}},
                      SpawnCase{"room_level_beginning_2", 0, 0, {{620, 100}}},
                      SpawnCase{"room_level_beginning_2", 1, 1, {{856, 140}}},
                      SpawnCase{"room_challenge_dark_1_2", 1, 0, {}},
                      SpawnCase{"room_level_origin_3", 1, 2, {{720, 130}}},
                      SpawnCase{"room_level_memories_2", 0, 3, {{180, 40}}},
                      SpawnCase{"room_level_memories_2", 1, 3, {{860, 480}}},
                      SpawnCase{"room_level_memories_2", 1, 4, {{660, 600}}},
                      SpawnCase{"room_level_memories_2", 1, 5, {}},
                      SpawnCase{"room_level_memories_3", 1, 3, {{280, 440}}},
                      SpawnCase{"room_level_ball_2", 0, 7, {{100, 180}}},
                      SpawnCase{"room_level_ball_2", 1, 8, {{940, 450}}},
                      SpawnCase{"room_challenge_dark_3_3", 0, 0, {{1050, 100}}},
                      SpawnCase{"room_level_story_3", 1, 5, {{1140, 210}}},
                      SpawnCase{"room_choose", 0, 0, {}}));

// Each room starts from values that differ from most of those it should set, so a skipped
// assignment shows: skins_choose begins at 3 and must become 1 or 5. The room_level_origin_1 row
// checks the opposite, that m_kaiguan and dark come through its start unchanged.
TEST(RoomStart, ChallengeAndLevelRoomsSetTheirValues) {
    struct Case {
        const char* room;
        std::vector<std::pair<const char*, double>> expect;
    };
    const Case cases[] = {
        {"room_challenge_dark_3_1", {{"dark", 1}, {"skins_choose", 1}, {"easy", 0}}},
        {"room_challenge_speed_1_1",
         {{"paopao", 0}, {"skins_choose", 5}, {"dark", 0}, {"m_kaiguan", 0}}},
        {"room_level_ball_1", {{"ball_init", 1}, {"n_road", 0}, {"n_bgd", 0}}},
        {"room_level_sky_1", {{"paopao", 0}, {"m_kaiguan", 0}}},
        {"room_level_origin_1", {{"m_kaiguan", 9}, {"dark", 1}}},
    };
    for (const Case& c : cases) {
        TestRoom t({{"dark", 1},
                    {"skins_choose", 3},
                    {"easy", 1},
                    {"paopao", 1},
                    {"m_kaiguan", 9},
                    {"ball_init", 0},
                    {"n_road", 4},
                    {"n_bgd", 4}},
                   c.room);
        t.until(0);
        // The result of find is dereferenced directly, so each name in the table must be one that
        // the state knows.
        for (auto [name, value] : c.expect)
            EXPECT_EQ(*state::g().find(name), value) << c.room << " " << name;
    }
}

TEST(Transitions, NextButtonKeyAndLock) {
    TestRoom t;
    t.until(3);
    auto* k = t.w().first<play::key>();
    ASSERT_NE(k, nullptr);
    // The key is brought to the crystal, and later the button too, so the crystal stays on its
    // road and cannot die on the way.
    k->x = t.crystal()->x;
    k->y = t.crystal()->y;
    t.until(4);
    EXPECT_EQ(t.w().count<play::lock>(), 0);
    EXPECT_EQ(t.w().count<play::lock_unvisible>(), 0);
    // Taking the sounds also empties the list. The take after the next frame therefore holds
    // snd_pass alone, without the key's sound in front of it.
    EXPECT_EQ(t.s().platform().take_sounds(), std::vector<std::string>{"snd_key"});
    auto* next = t.w().first<play::button_next>();
    next->x = t.crystal()->x;
    next->y = t.crystal()->y;
    t.until(5);
    EXPECT_EQ(t.s().platform().take_sounds(), std::vector<std::string>{"snd_pass"});
    t.until(7);
    EXPECT_EQ(t.w().room().name, "room_level_beginning_1") << "the next room in room order";
}

// The key is left untouched and the lock is confirmed to be there first, so the room change by
// frame 5 shows that the button does not depend on the lock being opened.
TEST(Transitions, ANextButtonWorksWhileTheLockStillStands) {
    TestRoom t;
    t.until(3);
    ASSERT_EQ(t.w().count<play::lock>(), 1);
    auto* next = t.w().first<play::button_next>();
    next->x = t.crystal()->x;
    next->y = t.crystal()->y;
    t.until(5);
    EXPECT_EQ(t.w().room().name, "room_level_beginning_1");
}

TEST(Transitions, ALockKillsAndTheFadesRunTheirCourse) {
    TestRoom t;
    t.until(3);
    auto* l = t.w().first<play::lock>();
    l->x = t.crystal()->x;
    l->y = t.crystal()->y;
    t.until(5);
    EXPECT_EQ(t.crystal()->w, 1);
    auto& out = t.w().create<play::jianbian_1>(0, 0);
    auto& in = t.w().create<play::jianbian_2>(0, 0);
    // Both fades take their first step on the tenth frame after creation. One rises by 0.01 a
    // frame, from 0.01 to 0.01 + 99 * 0.01 = 1 at frame 109; the other falls by 0.05, from 0.95 to
    // 0.95 - 19 * 0.05 = 0 at frame 29. The small tolerance covers the rounding of the repeated
    // sums.
    t.until(5 + 10);
    EXPECT_NEAR(out.alpha, 0.01, 1e-9);
    EXPECT_NEAR(in.alpha, 0.95, 1e-9);
    t.until(5 + 29);
    EXPECT_NEAR(in.alpha, 0, 1e-9) << "clear about 30 frames after creation";
    t.until(5 + 109);
    EXPECT_NEAR(out.alpha, 1, 1e-9) << "black about 110 frames after creation";
}

}  // namespace

namespace {

// A row of locks across a column bars all of it: wherever the crystal stands on the column at
// the locks' height, it touches a lock.
TEST(Transitions, TheLockRowsLeaveNoGapAlongTheColumnsEdges) {
    for (const char* room : {"room_level_beginning_4", "room_challenge_dark_1_4"}) {
        test::SaveDir dir;
        auto s = test::level_room(dir, room, 1);
        s->run_until(3);
        auto* c = s->world().first<play::game_crystal_mobile>();
        ASSERT_NE(c, nullptr) << room;
        // The crystal is set down by hand and only overlaps are asked for; no frame runs in the
        // loop, so neither the drag nor a death can disturb it. Steps of 2 also try places where
        // it hangs over the column's edge. Where it touches no road it could not live, so no lock
        // is required there.
        for (double x = 1020; x <= 1180; x += 2) {
            c->x = x;
            c->y = 400;
            bool on_road = s->world().overlapping<play::road>(*c) != nullptr;
            if (!on_road) continue;
            EXPECT_NE(s->world().overlapping<play::lock>(*c), nullptr) << room << " x " << x;
        }
    }
}

}  // namespace
