// Values that rooms set when they start, before any entity's first per-frame update.

#include "engine/world.h"
#include "play/road.h"
#include "state/game_state.h"

namespace play {

namespace {

using state::GameState;

// The member pointer lets a table row name a field of the game state without holding the state
// itself.
struct Value {
    double GameState::*member;
    double value;
};

struct RoomStart {
    const char* room;
    std::vector<Value> values;
};

// The table is built on the first call, so it is ready for the registration below, which runs
// during static initialisation. A member that a row leaves out keeps whatever value the previous
// room left: room_challenge_dark_1_2 sets `dark` but does not touch `skins_choose`.
const std::vector<RoomStart>& room_start_values() {
    static const std::vector<RoomStart> table = {
        {"room_challenge_dark_1_1", {{&GameState::skins_choose, 0}, {&GameState::dark, 1}}},
        {"room_challenge_dark_1_2", {{&GameState::dark, 1}}},
        {"room_challenge_dark_2_1",
         {{&GameState::dark, 1}, {&GameState::skins_choose, 0}, {&GameState::easy, 0}}},
        {"room_challenge_dark_3_1",
         {{&GameState::dark, 1}, {&GameState::skins_choose, 1}, {&GameState::easy, 0}}},
        {"room_challenge_speed_1_1",
         {{&GameState::paopao, 0},
          {&GameState::skins_choose, 5},
          {&GameState::dark, 0},
          {&GameState::easy, 0},
          {&GameState::m_kaiguan, 0}}},
        {"room_challenge_speed_2_1",
         {{&GameState::skins_choose, 2},
          {&GameState::dark, 0},
          {&GameState::easy, 0},
          {&GameState::m_kaiguan, 0}}},
        {"room_challenge_speed_3_1",
         {{&GameState::skins_choose, 0}, {&GameState::dark, 0}, {&GameState::easy, 0}}},
        {"room_level_neon_1", {{&GameState::n_road, 0}, {&GameState::n_bgd, 0}}},
        {"room_level_neon_trymode_1", {{&GameState::n_road, 0}, {&GameState::n_bgd, 0}}},
        {"room_level_ball_1",
         {{&GameState::ball_init, 1}, {&GameState::n_road, 0}, {&GameState::n_bgd, 0}}},
        {"room_level_ball_trymode_1",
         {{&GameState::ball_init, 1}, {&GameState::n_road, 0}, {&GameState::n_bgd, 0}}},
        {"room_level_memories_1", {{&GameState::m_kaiguan, 0}}},
        {"room_level_memories_2", {{&GameState::m_kaiguan, 0}}},
        {"room_level_memories_trymode_1", {{&GameState::m_kaiguan, 0}}},
        {"room_level_story_1", {{&GameState::m_kaiguan, 0}}},
        {"room_level_story_trymode_1", {{&GameState::m_kaiguan, 0}}},
        {"room_level_sky_1", {{&GameState::paopao, 0}, {&GameState::m_kaiguan, 0}}},
        {"room_level_starrysky_1", {{&GameState::paopao, 0}, {&GameState::m_kaiguan, 0}}},
    };
    return table;
}

// One function serves all the table's rooms and finds its row by the name of the current room. For
// room_challenge_dark_3_1 it writes `dark` 1, `skins_choose` 1 and `easy` 0, in that order.
void apply_start_values(engine::World& w) {
    for (const RoomStart& r : room_start_values())
        if (w.room().name == r.room)
            for (const Value& v : r.values) state::g().*(v.member) = v.value;
}

// One hook per room of the table, registered before main.
const bool registered = [] {
    for (const RoomStart& r : room_start_values())
        engine::RoomStarts::add(r.room, apply_start_values);
    // The result carries no information; initialising the constant is what makes the loop run.
    return true;
}();

// The tutorial's third room turns the first eleven road pieces its layout places.
const engine::RoomStartRegistrar beginning_3_turns("room_level_beginning_3", [](engine::World& w) {
    // Matched to road pieces by position in the order `each` yields them, so a change in that
    // order turns different pieces.
    const double turns[] = {-90, -90, 90, 180, 180, 180, 90, 90, 90, 90, -90};
    std::size_t i = 0;
    for (road* r : w.each<road>()) {
        // Stops after eleven turns, before the index leaves the array; with fewer pieces the loop
        // just ends sooner.
        if (i == std::size(turns)) break;
        // Added to the angle the piece already has: one standing at 90 that takes the first turn,
        // -90, ends at 0.
        r->angle += turns[i++];
    }
});

}  // namespace

}  // namespace play
