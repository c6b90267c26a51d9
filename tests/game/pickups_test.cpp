// Pickups in a real tutorial room: the diamond's flags across a death and restart, fragments
// saved at once and never shown again, the neon fade-in and the practice diamond.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/error.h"
#include "play/completion.h"
#include "play/crystal.h"
#include "play/pickups.h"
#include "tests/game/sim_fixture.h"

// A diamond and an end marker whose level key no level has.
struct game_diamond_nowhere : play::diamond {
    game_diamond_nowhere() : diamond("nowhere") {}
};
CRYSTAL_KIND(game_diamond_nowhere, engine::Entity, "spr_game_diamond");
struct button_end_nowhere : play::end_marker {
    button_end_nowhere() : end_marker("nowhere", false) {}
};
CRYSTAL_KIND(button_end_nowhere, play::button_next_parents, "spr_button_end_level");

namespace {

// Room 3 of the tutorial with its player crystal spawned and standing on the top piece.
struct Pickups : ::testing::Test {
    // Declared before the simulation, so it is destroyed after it: members go in reverse order,
    // and the simulation is built on options that name this directory.
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> s;
    void SetUp() override {
        auto o = test::options(dir, "room_level_beginning_3");
        o.sets = {{"lech", 1}};
        s = std::make_unique<sim::Sim>(o);
        s->run_until(5);
        place_crystal(855, 200);
    }
    play::game_crystal_mobile* crystal() { return s->world().first<play::game_crystal_mobile>(); }
    void place_crystal(double x, double y) { test::put_crystal(*s, x, y); }
    // Takes the sounds gathered so far rather than peeking at them, so a test checks right after
    // the frames it cares about and drops the setup's sounds beforehand.
    bool heard(const char* sound) {
        auto sounds = s->platform().take_sounds();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
};

TEST_F(Pickups, DiamondFlagOutlivesADeathButTheRestartClearsTheRunsDiamond) {
    s->platform().take_sounds();
    place_crystal(855, 95);
    s->run_until(s->frame_number() + 2);
    EXPECT_EQ(*state::g().find("beginning_diamond"), 1);
    EXPECT_EQ(state::g().diamond_get, 1);
    EXPECT_TRUE(heard("snd_diamond"));
    EXPECT_EQ(test::count(*s, "game_diamond_beginning"), 0);
    EXPECT_EQ(test::count(*s, "crystal_suipian_1"), 1) << "a shard burst where it lay";
    EXPECT_EQ(dir.read().find("[diamond]"), std::string::npos) << "a diamond saves nothing";

    play::kill_crystal(s->world());
    s->run_until(s->frame_number() + 75);
    auto* restart = test::first(*s, "restart_button");
    ASSERT_NE(restart, nullptr);
    const long f = s->frame_number();
    test::script(*s, std::to_string(f) + " tap " + std::to_string(restart->x) + " " +
                         std::to_string(restart->y) + "\n");
    s->run_until(f + 3);
    EXPECT_EQ(s->world().room().name, "room_level_beginning_1");
    EXPECT_EQ(state::g().diamond_get, 0);
    EXPECT_EQ(*state::g().find("beginning_diamond"), 1);
}

// A pickup reaches its level's record through the level's key: one that names no level is a
// content fault and takes and ends nothing, under the crystal or not.
TEST_F(Pickups, APickupOfNoLevelIsAContentFaultAndDoesNothing) {
    auto& diamond = s->world().create<game_diamond_nowhere>(855, 200);
    auto& end = s->world().create<button_end_nowhere>(855, 200);
    s->run_until(s->frame_number() + 3);
    const auto faults = engine::take_content_faults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "game_diamond_nowhere: no level has the key 'nowhere'");
    EXPECT_EQ(faults[1], "button_end_nowhere: no level has the key 'nowhere'");
    EXPECT_TRUE(diamond.alive());
    EXPECT_TRUE(end.alive());
    EXPECT_EQ(state::g().diamond_get, 0);
    EXPECT_NE(crystal(), nullptr) << "the run goes on";
    EXPECT_EQ(dir.read(), "") << "nothing saved";
}

TEST_F(Pickups, AFragmentIsSavedAtOnceAndNeverAppearsAgain) {
    s->platform().take_sounds();
    s->world().create(test::kind("suipian_origin"), 855, 200);
    s->run_until(s->frame_number() + 2);
    EXPECT_EQ(*state::g().find("steaks_origin"), 1);
    EXPECT_EQ(state::g().steaks_xianbei, 1);
    EXPECT_TRUE(heard("snd_suipian"));
    EXPECT_NE(dir.read().find("steaks_origin"), std::string::npos) << "written at the pickup";

    play::kill_crystal(s->world());
    s->run_until(s->frame_number() + 10);
    EXPECT_EQ(*state::g().find("steaks_origin"), 1) << "the failed run keeps it";
    s->world().create(test::kind("suipian_origin"), 100, 100);
    EXPECT_EQ(test::count(*s, "suipian_origin"), 0) << "gone in its creation";
    EXPECT_EQ(state::g().steaks_xianbei, 1);
}

TEST_F(Pickups, TheNeonDiamondIsTakenWhileFadingAndThePracticeDiamondNever) {
    auto& practice = s->world().create(test::kind("game_diamond_trymode"), 855, 200);
    EXPECT_EQ(practice.alpha, 0.5);
    auto& neon = s->world().create(test::kind("game_diamond_neon"), 855, 200);
    EXPECT_EQ(neon.alpha, 0);
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(*state::g().find("neon_diamond"), 1) << "taken while still fading in";
    EXPECT_EQ(test::count(*s, "game_diamond_trymode"), 1);
    EXPECT_EQ(*state::g().find("beginning_diamond"), 0);
}

}  // namespace
