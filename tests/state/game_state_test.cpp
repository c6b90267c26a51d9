// The game state's by-name table, the values the levels declare, first values and reset.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "state/game_state.h"
#include "state/level_records.h"

namespace {

using state::GameState;

// Every value the game has whatever its levels, written out independently of the table under
// test; the levels' records add theirs.
const std::set<std::string_view> kCoreNames = {
    "steaks_xianbei",
    "steaks_rainbowcat",
    "steaks_nightmare",
    "steaks_cloud",
    "steaks_star",
    "rainbowcat",
    "nightmare",
    "mengnan",
    "cloud",
    "star",
    "cl_dark",
    "cl_speed",
    "cl_yaohuang",
    "death",
    "music",
    "sounds",
    "mobile",
    "zhenshu",
    "skins_choose",
    "lech",
    "easy",
    "dark",
    "save",
    "save_tongji",
    "save_use",
    "save_diamond",
    "diamond_get",
    "fuhuo",
    "jn_mengnan",
    "paopao",
    "x",
    "y",
    "x_chazhi",
    "y_chazhi",
    "kaiguan",
    "n_road",
    "n_bgd",
    "b_diban",
    "ball_init",
    "ball_rvi",
    "ball_color",
    "ball_black",
    "m_kaiguan",
    "sky_road",
    "sky_key",
    "sky_kaiguan",
    "starrysky_road",
    "starrysky_key1",
    "starrysky_key2",
    "starrysky_kaiguan",
    "starrysky_donghua",
    "bgdc",
    "press",
};

// The expected first values, shared by the construction and reset tests so that both are held to
// the same rule.
double first_value(std::string_view name) {
    return name == "music" || name == "sounds" || name == "mobile" ? 1.0 : 0.0;
}

// The names a level's record gives, formed from its key.
std::set<std::string> record_names(const state::DeclaredRecord& r) {
    const std::string& k = r.key;
    std::set<std::string> out = {k,         k + "_diamond",         k + "_crown",
                                 "ac_" + k, "ac_" + k + "_diamond", "ac_" + k + "_crown"};
    if (r.record.hides_fragment) out.insert("steaks_" + k);
    return out;
}

TEST(GameStateTable, ListsTheCoreValuesThenEveryRecordsValuesEachOnce) {
    std::multiset<std::string> listed;
    for (const auto& v : state::named_values()) listed.insert(std::string(v.name));
    std::set<std::string> expected(kCoreNames.begin(), kCoreNames.end());
    std::size_t records = 0;
    for (const state::DeclaredRecord* r : state::declared_records()) {
        ++records;
        for (const std::string& n : record_names(*r)) EXPECT_TRUE(expected.insert(n).second) << n;
    }
    EXPECT_GE(records, 8u) << "the game's eight levels declare theirs";
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    // The core values come first, in one block.
    const auto all = state::named_values();
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(kCoreNames.contains(all[i].name), i < kCoreNames.size()) << all[i].name;
}

TEST(GameStateTable, FindReachesTheNamedValue) {
    GameState gs;
    for (const auto& v : state::named_values()) {
        double* found = gs.find(v.name);
        ASSERT_NE(found, nullptr) << v.name;
        EXPECT_EQ(found, &gs[v.value]) << v.name;
        EXPECT_EQ(state::value_named(v.name), v.value) << v.name;
        EXPECT_EQ(state::value_name(v.value), v.name);
        const GameState& view = gs;
        EXPECT_EQ(view.find(v.name), found) << v.name;
    }
    // Writes through the pointer are the member's own, or the record's.
    *gs.find("x_chazhi") = -12.5;
    *gs.find("lech") = 8;
    *gs.find("neon_diamond") = 1;
    EXPECT_EQ(gs.x_chazhi, -12.5);
    EXPECT_EQ(gs.lech, 8);
    EXPECT_EQ(gs[*state::value_named("neon_diamond")], 1);
    EXPECT_EQ(GameState{}[*state::value_named("neon_diamond")], 0) << "each state its own";
}

TEST(GameStateTable, FindRejectsUnknownNames) {
    GameState gs;
    for (std::string_view name : {"", "Music", "music ", "neon_diamonds", "diamond", "level",
                                  "fx_fending", "steaks", "ac_neon_", "x_", "steaks_beginning"}) {
        EXPECT_EQ(gs.find(name), nullptr) << '"' << name << '"';
        EXPECT_FALSE(state::value_named(name)) << '"' << name << '"';
    }
    EXPECT_THROW(gs[state::Value{}], std::out_of_range);
    EXPECT_EQ(state::value_name(state::Value{}), "");
}

TEST(GameStateTable, ANameIsDeclaredOnce) {
    for (const char* taken : {"neon", "ac_story_crown", "music", "lech"})
        EXPECT_THROW(state::declare_value(taken, 0), std::invalid_argument) << taken;
    // A level key that makes a name another value has, or a slot another level holds.
    state::LevelRecord r;
    EXPECT_THROW(state::declare_record("ac_neon", 90, r), std::invalid_argument);
    r.slot = 4;
    EXPECT_THROW(state::declare_record("not_a_level", 91, r), std::invalid_argument);
    EXPECT_FALSE(state::value_named("not_a_level")) << "a refused record declares nothing";
}

// A state made before a late declaration takes the new value up at its first value. In a child
// process, so that the other tests see only the game's own declarations.
TEST(GameStateTable, ALaterDeclarationReachesStatesMadeBefore) {
    EXPECT_EXIT(
        {
            GameState before;
            const GameState& view = before;
            const state::Value v = state::declare_value("test_late_value", 0);
            const bool first = view[v] == 0;
            before[v] = 3;
            const bool written = *before.find("test_late_value") == 3;
            std::exit(first && written && GameState{}[v] == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GameStateFirstValues, SoundOnTouchSchemeOnEverythingElseZero) {
    const GameState gs;
    for (const auto& v : state::named_values()) {
        EXPECT_EQ(gs[v.value], first_value(v.name)) << v.name;
        EXPECT_EQ(v.first, first_value(v.name)) << v.name;
    }
}

TEST(GameStateSingleton, ResetRestoresEveryFirstValue) {
    GameState& gs = state::g();
    EXPECT_EQ(&gs, &state::g());
    double v = 2;
    for (const auto& n : state::named_values()) *state::g().find(n.name) = v++;
    state::reset();
    for (const auto& n : state::named_values())
        EXPECT_EQ(gs[n.value], first_value(n.name)) << n.name;
}

}  // namespace
