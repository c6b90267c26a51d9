/*
 * Holds the one shared GameState and lets code reach its numbers by name as well as by member. A
 * constexpr table pairs each member's spelling with a pointer to member; the compile-time checks
 * below tie the table to the struct, and find() and game_state_fields() both work from it. The
 * state itself lives inside g(), and reset() overwrites that same object, so no setup call is
 * needed before first use.
 */
#include "state/game_state.h"

#include <array>

namespace state {
namespace {

// The name is spelled once, so a table row cannot name one value and point at another.
#define CRYSTAL_FIELD(n)  \
    GameStateField {      \
#n, &GameState::n \
    }

// Rows follow the declaration order of GameState, because game_state_fields() hands out this array
// as it stands. A new double in the struct needs its row here at the matching place; the checks
// below catch a forgotten or doubled row but not a misplaced one.
constexpr std::array kFields{
    CRYSTAL_FIELD(beginning),
    CRYSTAL_FIELD(beginning_diamond),
    CRYSTAL_FIELD(beginning_crown),
    CRYSTAL_FIELD(ac_beginning),
    CRYSTAL_FIELD(ac_beginning_diamond),
    CRYSTAL_FIELD(ac_beginning_crown),
    CRYSTAL_FIELD(origin),
    CRYSTAL_FIELD(origin_diamond),
    CRYSTAL_FIELD(origin_crown),
    CRYSTAL_FIELD(ac_origin),
    CRYSTAL_FIELD(ac_origin_diamond),
    CRYSTAL_FIELD(ac_origin_crown),
    CRYSTAL_FIELD(memories),
    CRYSTAL_FIELD(memories_diamond),
    CRYSTAL_FIELD(memories_crown),
    CRYSTAL_FIELD(ac_memories),
    CRYSTAL_FIELD(ac_memories_diamond),
    CRYSTAL_FIELD(ac_memories_crown),
    CRYSTAL_FIELD(story),
    CRYSTAL_FIELD(story_diamond),
    CRYSTAL_FIELD(story_crown),
    CRYSTAL_FIELD(ac_story),
    CRYSTAL_FIELD(ac_story_diamond),
    CRYSTAL_FIELD(ac_story_crown),
    CRYSTAL_FIELD(neon),
    CRYSTAL_FIELD(neon_diamond),
    CRYSTAL_FIELD(neon_crown),
    CRYSTAL_FIELD(ac_neon),
    CRYSTAL_FIELD(ac_neon_diamond),
    CRYSTAL_FIELD(ac_neon_crown),
    CRYSTAL_FIELD(ball),
    CRYSTAL_FIELD(ball_diamond),
    CRYSTAL_FIELD(ball_crown),
    CRYSTAL_FIELD(ac_ball),
    CRYSTAL_FIELD(ac_ball_diamond),
    CRYSTAL_FIELD(ac_ball_crown),
    CRYSTAL_FIELD(sky),
    CRYSTAL_FIELD(sky_diamond),
    CRYSTAL_FIELD(sky_crown),
    CRYSTAL_FIELD(ac_sky),
    CRYSTAL_FIELD(ac_sky_diamond),
    CRYSTAL_FIELD(ac_sky_crown),
    CRYSTAL_FIELD(starrysky),
    CRYSTAL_FIELD(starrysky_diamond),
    CRYSTAL_FIELD(starrysky_crown),
    CRYSTAL_FIELD(ac_starrysky),
    CRYSTAL_FIELD(ac_starrysky_diamond),
    CRYSTAL_FIELD(ac_starrysky_crown),
    CRYSTAL_FIELD(steaks_xianbei),
    CRYSTAL_FIELD(steaks_rainbowcat),
    CRYSTAL_FIELD(steaks_nightmare),
    CRYSTAL_FIELD(steaks_cloud),
    CRYSTAL_FIELD(steaks_star),
    CRYSTAL_FIELD(steaks_origin),
    CRYSTAL_FIELD(steaks_ball),
    CRYSTAL_FIELD(steaks_story),
    CRYSTAL_FIELD(steaks_sky),
    CRYSTAL_FIELD(steaks_starrysky),
    CRYSTAL_FIELD(rainbowcat),
    CRYSTAL_FIELD(nightmare),
    CRYSTAL_FIELD(mengnan),
    CRYSTAL_FIELD(cloud),
    CRYSTAL_FIELD(star),
    CRYSTAL_FIELD(cl_dark),
    CRYSTAL_FIELD(cl_speed),
    CRYSTAL_FIELD(cl_yaohuang),
    CRYSTAL_FIELD(death),
    CRYSTAL_FIELD(music),
    CRYSTAL_FIELD(sounds),
    CRYSTAL_FIELD(mobile),
    CRYSTAL_FIELD(zhenshu),
    CRYSTAL_FIELD(skins_choose),
    CRYSTAL_FIELD(lech),
    CRYSTAL_FIELD(easy),
    CRYSTAL_FIELD(dark),
    CRYSTAL_FIELD(save),
    CRYSTAL_FIELD(save_tongji),
    CRYSTAL_FIELD(save_use),
    CRYSTAL_FIELD(save_diamond),
    CRYSTAL_FIELD(diamond_get),
    CRYSTAL_FIELD(fuhuo),
    CRYSTAL_FIELD(jn_mengnan),
    CRYSTAL_FIELD(paopao),
    CRYSTAL_FIELD(x),
    CRYSTAL_FIELD(y),
    CRYSTAL_FIELD(x_chazhi),
    CRYSTAL_FIELD(y_chazhi),
    CRYSTAL_FIELD(kaiguan),
    CRYSTAL_FIELD(n_road),
    CRYSTAL_FIELD(n_bgd),
    CRYSTAL_FIELD(b_diban),
    CRYSTAL_FIELD(ball_init),
    CRYSTAL_FIELD(ball_rvi),
    CRYSTAL_FIELD(ball_color),
    CRYSTAL_FIELD(ball_black),
    CRYSTAL_FIELD(m_kaiguan),
    CRYSTAL_FIELD(sky_road),
    CRYSTAL_FIELD(sky_key),
    CRYSTAL_FIELD(sky_kaiguan),
    CRYSTAL_FIELD(starrysky_road),
    CRYSTAL_FIELD(starrysky_key1),
    CRYSTAL_FIELD(starrysky_key2),
    CRYSTAL_FIELD(starrysky_kaiguan),
    CRYSTAL_FIELD(starrysky_donghua),
    CRYSTAL_FIELD(bgdc),
    CRYSTAL_FIELD(press),
};

#undef CRYSTAL_FIELD

// Compares each pair of rows once, at compile time, so the quadratic cost never reaches the
// running game.
consteval bool members_distinct() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        for (std::size_t j = i + 1; j < kFields.size(); ++j) {
            if (kFields[i].member == kFields[j].member) return false;
        }
    }
    return true;
}

// Distinct rows, as many as the struct has doubles: the table reaches every member.
static_assert(members_distinct());
// Relies on GameState holding nothing but doubles, so its size divided by sizeof(double) is its
// member count. One more member without a row makes the struct eight bytes too large, with 8-byte
// doubles, and the build stops.
static_assert(sizeof(GameState) == kFields.size() * sizeof(double),
              "every GameState member needs a row in kFields");

}  // namespace

// Linear search with an exact, case-sensitive match, so "Music" or an empty name gives nullptr.
// The pointer aims into this object and lives as long as it does.
double* GameState::find(std::string_view name) {
    for (const GameStateField& f : kFields) {
        if (f.name == name) return &(this->*f.member);
    }
    return nullptr;
}

const double* GameState::find(std::string_view name) const {
    // The cast lets both overloads share one search; that search writes nothing, and the result
    // becomes const again on return.
    return const_cast<GameState*>(this)->find(name);
}

std::span<const GameStateField> game_state_fields() {
    return kFields;
}

GameState& g() {
    // Built on the first call, so code running during static initialisation may already use it.
    static GameState state;
    return state;
}

void reset() {
    // Assigns in place, so pointers from find() stay valid and see the first values: 1 for music,
    // sounds and mobile, 0 for the rest. Saved values are reset in memory too, but no file is
    // touched.
    g() = GameState{};
}

}  // namespace state
