// The achievements page, frame by frame: claims and their pay, markers, page turns and what
// every press saves.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/sprite.h"
#include "menus/achievements.h"
#include "play/level.h"
#include "state/game_state.h"
#include "tests/game/sim_fixture.h"

namespace {

// Drives the achievements page through the simulator with scripted taps, then checks state,
// entities and the progress file at chosen frames. What is earned or already claimed is set in the
// options, or written to the progress file, before the Sim is built, because the page is made from
// it. A stop at run_until(n) comes before frame n is played: a tap at frame 3 has done nothing at
// run_until(3) and shows at run_until(4). Each simulation gets its own SaveDir, so text found in
// the file belongs to that run.
constexpr double tile_x = 641;
// Indexed by row from the top, so tile_y[2] is the neon tile's row on page 1.
const double tile_y[3] = {180, 390, 610};
constexpr double press_x = 300;  // the level's name, on the left of every tile
constexpr double left_arrow_x = 44, right_arrow_x = 1236, arrows_y = 390;

// One script line, such as "3 tap 300.000000 610.000000". The newline at its end lets several taps
// be joined with +, in frame order.
std::string tap(long frame, double x, double y) {
    return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::vector<engine::Entity*> of(sim::Sim& s, const char* kind) {
    return s.world().each(test::kind(kind));
}

// The page being shown, 1 or 2, read from the init entity's field. The entity must exist, since
// the result of first is dereferenced unchecked.
double shunxu(sim::Sim& s) {
    return test::field(*test::first(s, "chengjiu_init"), "shunxu");
}

// The neon tile, third on page 1, pays rainbow cat fragments.
struct Claim {
    // The three flags are doubles like the state's values, so they can be set and compared without
    // conversion.
    double complete, diamond, crown;  // earned
    double claimed_before;            // ac_neon already 1
    // Fragments the first press adds: one for each earned flag not claimed before.
    double paid;
    // Markers on the tile after the press, counting one that an earlier claim had already put
    // there.
    int markers;
};

class ChengjiuClaim : public ::testing::TestWithParam<Claim> {};

// The count starts at 3 fragments, so a payment that overwrote it instead of adding would show.
// With Claim{1, 1, 1, 1, 2, 3} completion is already claimed, so the press pays for the diamond
// and the crown only: 3 + 2 = 5.
TEST_P(ChengjiuClaim, OnePressClaimsEverythingClaimableAndSaves) {
    const Claim c = GetParam();
    test::SaveDir dir;
    auto o = test::options(dir, "room_achievements");
    o.sets = {{"neon", c.complete},
              {"neon_diamond", c.diamond},
              {"neon_crown", c.crown},
              {"ac_neon", c.claimed_before},
              {"steaks_rainbowcat", 3}};
    sim::Sim s(o);
    test::script(s, tap(3, press_x, tile_y[2]));
    s.run_until(3);
    // Taken before the tap is played. It counts the page's tiles and any marker of an earlier
    // claim, which share this parent kind.
    const int before = test::count(s, "chengjiu_parents");
    s.run_until(4);
    // A reference, so the check after the second press reads the state as it is then.
    const state::GameState& gs = state::g();
    EXPECT_EQ(gs.steaks_rainbowcat, 3 + c.paid);
    // The claim of completion must stay 0 when only the diamond was earned, as in the last case:
    // each of the three is claimed by itself.
    EXPECT_EQ(*gs.find("ac_neon"), c.complete == 1 || c.claimed_before == 1 ? 1 : 0);
    EXPECT_EQ(*gs.find("ac_neon_diamond"), c.diamond);
    EXPECT_EQ(*gs.find("ac_neon_crown"), c.crown);
    // The tiles cancel out in the difference, leaving new markers only. With completion claimed
    // before, 3 markers less the 1 already there leaves 2.
    EXPECT_EQ(test::count(s, "chengjiu_parents") - before, c.markers - c.claimed_before);
    const std::string file = dir.read();
    // The cast to int matters: std::to_string of a double would give "5.000000", which the file
    // does not hold.
    EXPECT_NE(file.find("steaks_rainbowcat = " + std::to_string(int(3 + c.paid))),
              std::string::npos)
        << "every press saves, claim or not\n"
        << file;
    // Pressing again pays nothing more.
    test::script(s, tap(14, press_x, tile_y[2]));
    s.run_until(16);
    EXPECT_EQ(gs.steaks_rainbowcat, 3 + c.paid);
}

// In order: completion alone, all three at once, nothing earned, all three with completion claimed
// before, and a diamond without completion.
INSTANTIATE_TEST_SUITE_P(Flags, ChengjiuClaim,
                         ::testing::Values(Claim{1, 0, 0, 0, 1, 1}, Claim{1, 1, 1, 0, 3, 3},
                                           Claim{0, 0, 0, 0, 0, 0}, Claim{1, 1, 1, 1, 2, 3},
                                           Claim{0, 1, 0, 0, 1, 1}));

// A claim already paid must not block a later one on the same tile. The first press pays 1 for
// completion, the second pays 1 for the diamond, and completion is not paid again, so the total is
// 2.
TEST(Chengjiu, ALaterDiamondPaysOneMore) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_achievements");
    o.sets = {{"neon", 1}};
    sim::Sim s(o);
    test::script(s, tap(3, press_x, tile_y[2]) + tap(20, press_x, tile_y[2]));
    s.run_until(10);
    EXPECT_EQ(state::g().steaks_rainbowcat, 1);
    *state::g().find("neon_diamond") = 1;  // taken in a later run
    s.run_until(22);
    EXPECT_EQ(state::g().steaks_rainbowcat, 2);
    EXPECT_EQ(of(s, "chengjiu_suipian_1").size(), 1u) << "no second complete marker";
    EXPECT_EQ(of(s, "chengjiu_suipian_2").size(), 1u);
    EXPECT_EQ(of(s, "chengjiu_suipian_3").size(), 0u);
    EXPECT_NE(dir.read().find("steaks_rainbowcat = 2"), std::string::npos);
}

// Each tile pays the fragments of its own kind.
TEST(Chengjiu, EveryTilePaysItsOwnKindOfFragment) {
    struct Tile {
        const char* level;
        int page, row;
        const char* fragments;
    };
    // Every tile gets a fresh folder and simulation, so a payment from one cannot be counted for
    // the next.
    for (Tile t :
         {Tile{"beginning", 1, 0, "steaks_xianbei"}, Tile{"origin", 1, 1, "steaks_xianbei"},
          Tile{"neon", 1, 2, "steaks_rainbowcat"}, Tile{"memories", 2, 0, "steaks_nightmare"},
          Tile{"story", 2, 1, "steaks_nightmare"}, Tile{"ball", 2, 2, "steaks_rainbowcat"}}) {
        test::SaveDir dir;
        auto o = test::options(dir, "room_achievements");
        o.sets = {{t.level, 1}};
        sim::Sim s(o);
        std::string script;
        // The page must be turned well before the tap at frame 10, since the same row on page 1
        // belongs to another level.
        if (t.page == 2) script += tap(2, right_arrow_x, arrows_y);
        script += tap(10, press_x, tile_y[t.row]);
        test::script(s, script);
        s.run_until(12);
        const state::GameState& gs = state::g();
        EXPECT_EQ(*gs.find(t.fragments), 1) << t.level;
        // With the wanted count at 1, a sum of 1 shows that neither of the other kinds was paid
        // too.
        EXPECT_EQ(gs.steaks_xianbei + gs.steaks_rainbowcat + gs.steaks_nightmare, 1) << t.level;
        EXPECT_EQ(*gs.find(std::string("ac_") + t.level), 1) << t.level;
    }
}

TEST(Chengjiu, PagesHoldTheirTilesAtTheirPlaces) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_achievements"));
    test::script(s, tap(2, right_arrow_x, arrows_y));
    s.run_until(1);
    EXPECT_EQ(shunxu(s), 1);
    const char* page1[] = {"beginning", "origin", "neon"};
    const char* page2[] = {"memories", "story", "ball"};
    EXPECT_EQ(of(s, "chengjiu_tile").size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* e = test::achievement_tile(s, page1[i]);
        ASSERT_NE(e, nullptr) << page1[i];
        EXPECT_EQ(e->x, tile_x);
        EXPECT_EQ(e->y, tile_y[i]);
        EXPECT_EQ(test::achievement_tile(s, page2[i]), nullptr);
    }
    // The tap's frame has been played here, yet the old tiles still stand. They are replaced
    // during the next frame, which the stop at 4 includes.
    s.run_until(3);
    EXPECT_NE(test::achievement_tile(s, "beginning"), nullptr) << "the page turns a frame later";
    s.run_until(4);
    EXPECT_EQ(shunxu(s), 2);
    EXPECT_EQ(of(s, "chengjiu_tile").size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* e = test::achievement_tile(s, page2[i]);
        ASSERT_NE(e, nullptr) << page2[i];
        EXPECT_EQ(e->y, tile_y[i]);
        EXPECT_EQ(test::achievement_tile(s, page1[i]), nullptr);
    }
}

// The right arrow on page 2 and the left arrow on page 1 rebuild the page they are on.
TEST(Chengjiu, ArrowsAtTheEndsRebuildTheSamePageWithItsMarkers) {
    // The press under test falls on frame 10 in both cases. The second case needs an extra tap at
    // frame 0 to get to page 2 first.
    struct Case {
        const char* name;
        std::string presses;
        double page;
        const char* tile;
        const char* claimed;
    };
    for (const Case& c :
         {Case{"left on page 1", tap(10, left_arrow_x, arrows_y), 1, "origin", "ac_origin"},
          Case{"right on page 2",
               tap(0, right_arrow_x, arrows_y) + tap(10, right_arrow_x, arrows_y), 2, "story",
               "ac_story"}}) {
        test::SaveDir dir;
        auto o = test::options(dir, "room_achievements");
        // Completion and crown are claimed but the diamond is not, so a rebuild that put back the
        // wrong markers would be noticed.
        o.sets = {{c.claimed, 1}, {std::string(c.claimed) + "_crown", 1}};
        sim::Sim s(o);
        test::script(s, c.presses);
        s.run_until(10);
        engine::Entity* tile = test::achievement_tile(s, c.tile);
        ASSERT_NE(tile, nullptr) << c.name;
        // Ids are kept because a rebuilt tile stands at the same place for the same level; only
        // its id tells it from the old one.
        const auto old_tile = tile->id();
        const auto old_marker = test::first(s, "chengjiu_suipian_1")->id();
        s.run_until(12);
        EXPECT_EQ(shunxu(s), c.page) << c.name;
        tile = test::achievement_tile(s, c.tile);
        ASSERT_NE(tile, nullptr) << c.name;
        EXPECT_NE(tile->id(), old_tile) << c.name << ": the tile was placed again";
        EXPECT_EQ(s.world().find(old_marker), nullptr) << c.name;
        // Three tiles and two markers. Had the old markers stayed beside the new ones, the count
        // would be 7.
        EXPECT_EQ(test::count(s, "chengjiu_parents"), 3 + 2) << c.name;
        auto m1 = of(s, "chengjiu_suipian_1");
        auto m3 = of(s, "chengjiu_suipian_3");
        ASSERT_EQ(m1.size(), 1u) << c.name;
        ASSERT_EQ(m3.size(), 1u) << c.name;
        // Markers are placed relative to their tile: with the tile at 641, completion stands at
        // 484 and the crown at 1019.
        EXPECT_EQ(m1[0]->x, tile->x - 157);
        EXPECT_EQ(m1[0]->y, tile->y - 2);
        EXPECT_EQ(m3[0]->x, tile->x + 378);
        EXPECT_EQ(of(s, "chengjiu_suipian_2").size(), 0u);
    }
}

TEST(Chengjiu, MarkersOfEarlierClaimsReappearOnEntryAndFadeInToSixTenths) {
    test::SaveDir dir;
    // Written before the Sim is built so that loading finds it. The crown of neon is claimed
    // without its completion, so its marker must appear alone on the third tile.
    dir.write("[achievementn]\nbeginning = 1\nbeginning_diamond = 1\nneon_crown = 1\n");
    sim::Sim s(test::options(dir, "room_achievements"));
    s.run_until(1);
    auto m1 = of(s, "chengjiu_suipian_1");
    auto m2 = of(s, "chengjiu_suipian_2");
    auto m3 = of(s, "chengjiu_suipian_3");
    ASSERT_EQ(m1.size(), 1u);
    ASSERT_EQ(m2.size(), 1u);
    ASSERT_EQ(m3.size(), 1u);
    EXPECT_EQ(m1[0]->x, tile_x - 157);
    EXPECT_EQ(m1[0]->y, tile_y[0] - 2);
    EXPECT_EQ(m2[0]->x, tile_x + 120);
    EXPECT_EQ(m2[0]->y, tile_y[0] - 2);
    EXPECT_EQ(m3[0]->x, tile_x + 378);
    EXPECT_EQ(m3[0]->y, tile_y[2] - 2);
    auto* fading = m1[0];
    EXPECT_NEAR(fading->alpha, 0.05, 1e-9) << "transparent at creation, one step by now";
    // At 0.05 a step, twelve steps make 0.6, so this is the first stop where the fade can be
    // complete.
    s.run_until(12);
    EXPECT_TRUE(engine::reached(fading->alpha, 0.6));
    // The marker must stay faded in on later frames, not start its fade again.
    for (long f = 13; f < 40; ++f) {
        s.run_until(f);
        EXPECT_TRUE(engine::reached(fading->alpha, 0.6)) << "frame " << f;
    }
}

TEST(Chengjiu, APressWithNothingToClaimStillSavesAndChangesNothing) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_achievements");
    o.sets = {{"neon", 1}, {"ac_neon", 1}, {"steaks_rainbowcat", 4}};
    sim::Sim s(o);
    test::script(s, tap(3, press_x, tile_y[2]));
    s.run_until(2);
    const int before = test::count(s, "chengjiu_parents");
    s.run_until(6);
    EXPECT_EQ(state::g().steaks_rainbowcat, 4);
    EXPECT_EQ(test::count(s, "chengjiu_parents"), before);
    // The 4 came from the options, not from a file, so finding it on disk shows that a save took
    // place.
    EXPECT_NE(dir.read().find("steaks_rainbowcat = 4"), std::string::npos);
}

}  // namespace

namespace {

// Every level whose descriptor claims a tile has it on its page at its place, and no other.
TEST(Chengjiu, TilesAreTheDescriptorsOwn) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_achievements"));
    test::script(s, tap(2, right_arrow_x, arrows_y));
    for (int page : {1, 2}) {
        // Page 1 is checked before the tap at frame 2, page 2 once the turn is complete.
        s.run_until(page == 1 ? 1 : 4);
        ASSERT_EQ(shunxu(s), page);
        std::size_t claimed = 0;
        for (const play::Level* l : play::levels()) {
            const menus::chengjiu_tile* t = test::achievement_tile(s, l->key);
            // Compares two truths, so it fails both for a missing tile and for one that should not
            // be there. A level whose page is neither 1 nor 2 must have no tile on either.
            EXPECT_EQ(t != nullptr, l->tile.page == page) << l->key << " on page " << page;
            if (!t) continue;
            ++claimed;
            EXPECT_EQ(t->x, tile_x) << l->key;
            EXPECT_EQ(t->y, l->tile.y) << l->key;
        }
        // Catches tiles that belong to no registered level, or a level's tile placed twice, which
        // the loop over levels would miss.
        EXPECT_EQ(of(s, "chengjiu_tile").size(), claimed) << "page " << page;
    }
}

// A tile that no level gave (placed as a layout would place it) shows its frame and claims
// nothing, whatever is earned.
TEST(Chengjiu, ATileWithoutALevelClaimsNothing) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_achievements");
    o.sets = {{"neon", 1}, {"neon_diamond", 1}, {"steaks_rainbowcat", 2}};
    sim::Sim s(o);
    s.run_until(1);
    // Clears the page's own tiles, so the press at the third row can reach only the stray one and
    // not neon's.
    s.world().remove_all<menus::chengjiu_parents>();
    auto& stray = s.world().create<menus::chengjiu_tile>(tile_x, tile_y[2]);
    test::script(s, tap(3, press_x, tile_y[2]));
    s.run_until(6);
    EXPECT_TRUE(stray.alive());
    EXPECT_EQ(stray.level, nullptr);
    // The one entity counted is the stray tile itself.
    EXPECT_EQ(test::count(s, "chengjiu_parents"), 1) << "no marker";
    EXPECT_EQ(state::g().steaks_rainbowcat, 2);
    EXPECT_EQ(*state::g().find("ac_neon"), 0);
    int frames_drawn = 0;
    // The draw list mixes kinds of command, so only sprite draws are looked at, and one without a
    // sprite is passed over before its name is read.
    for (const auto& c : s.world().draw_list().commands)
        if (const auto* sd = std::get_if<engine::SpriteDraw>(&c))
            frames_drawn += sd->sprite && sd->sprite->name == "spr_chengjiu_tile" ? 1 : 0;
    EXPECT_EQ(frames_drawn, 1);
}

}  // namespace
