// The game state's by-name table, first values and reset.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "state/game_state.h"

namespace {

using state::GameState;

// Every value the game names, written out independently of the table under test.
const std::set<std::string_view> kAllNames = {
    "beginning",
    "beginning_diamond",
    "beginning_crown",
    "ac_beginning",
    "ac_beginning_diamond",
    "ac_beginning_crown",
    "origin",
    "origin_diamond",
    "origin_crown",
    "ac_origin",
    "ac_origin_diamond",
    "ac_origin_crown",
    "memories",
    "memories_diamond",
    "memories_crown",
    "ac_memories",
    "ac_memories_diamond",
    "ac_memories_crown",
    "story",
    "story_diamond",
    "story_crown",
    "ac_story",
    "ac_story_diamond",
    "ac_story_crown",
    "neon",
    "neon_diamond",
    "neon_crown",
    "ac_neon",
    "ac_neon_diamond",
    "ac_neon_crown",
    "ball",
    "ball_diamond",
    "ball_crown",
    "ac_ball",
    "ac_ball_diamond",
    "ac_ball_crown",
    "sky",
    "sky_diamond",
    "sky_crown",
    "ac_sky",
    "ac_sky_diamond",
    "ac_sky_crown",
    "starrysky",
    "starrysky_diamond",
    "starrysky_crown",
    "ac_starrysky",
    "ac_starrysky_diamond",
    "ac_starrysky_crown",
    "steaks_xianbei",
    "steaks_rainbowcat",
    "steaks_nightmare",
    "steaks_cloud",
    "steaks_star",
    "steaks_origin",
    "steaks_ball",
    "steaks_story",
    "steaks_sky",
    "steaks_starrysky",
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

TEST(GameStateTable, ListsExactlyTheGamesValuesEachOnce) {
    // A multiset keeps duplicates, so a name listed twice raises the size. If one name were
    // doubled and another dropped, the size would still match, and the set comparison below would
    // catch it.
    std::multiset<std::string_view> listed;
    for (const auto& f : state::game_state_fields()) listed.insert(f.name);
    EXPECT_EQ(listed.size(), kAllNames.size());
    EXPECT_EQ(std::set<std::string_view>(listed.begin(), listed.end()), kAllNames);
}

TEST(GameStateTable, FindReachesTheNamedMember) {
    GameState gs;
    for (const auto& f : state::game_state_fields()) {
        double* found = gs.find(f.name);
        ASSERT_NE(found, nullptr) << f.name;
        // Comparing addresses shows that find returns the field inside this very object, not a
        // copy of its value.
        EXPECT_EQ(found, &(gs.*f.member)) << f.name;
        // The const overload must reach the same field.
        const GameState& view = gs;
        EXPECT_EQ(view.find(f.name), found) << f.name;
    }
    // Writes through the pointer are the member's own.
    *gs.find("x_chazhi") = -12.5;
    *gs.find("lech") = 8;
    // These fields are read by their C++ names. The loop above takes both name and member from the
    // table, so it cannot notice an entry that pairs a name with the wrong member.
    EXPECT_EQ(gs.x_chazhi, -12.5);
    EXPECT_EQ(gs.lech, 8);
}

TEST(GameStateTable, FindRejectsUnknownNames) {
    GameState gs;
    // Near misses: empty, wrong case, a trailing space, a real name with a letter added, and real
    // names cut short. find must match the whole name exactly.
    for (std::string_view name : {"", "Music", "music ", "neon_diamonds", "diamond", "level",
                                  "fx_fending", "steaks", "ac_neon_", "x_"}) {
        EXPECT_EQ(gs.find(name), nullptr) << '"' << name << '"';
    }
}

TEST(GameStateFirstValues, SoundOnTouchSchemeOnEverythingElseZero) {
    const GameState gs;
    for (const auto& f : state::game_state_fields()) {
        EXPECT_EQ(gs.*f.member, first_value(f.name)) << f.name;
    }
}

TEST(GameStateSingleton, ResetRestoresEveryFirstValue) {
    // The reference is taken before the reset and read after it, so reset has to restore the
    // object in place.
    GameState& gs = state::g();
    EXPECT_EQ(&gs, &state::g());
    // Counting from 2 leaves no field at 0 or 1, the two possible first values, so a field that
    // reset skips is sure to show.
    double v = 2;
    for (const auto& f : state::game_state_fields()) *state::g().find(f.name) = v++;
    state::reset();
    for (const auto& f : state::game_state_fields()) {
        EXPECT_EQ(gs.*f.member, first_value(f.name)) << f.name;
    }
}

}  // namespace
