// The spawn table: where the player crystal appears when a room starts, from the entries
// every level and course registers.

#include "play/crystal.h"
#include "play/level.h"
#include "state/game_state.h"

namespace play {

void room_setting(engine::World& w) {
    const std::string& room = w.room().name;
    const state::GameState& g = state::g();
    for (const Chain* c : chains())
        for (const Entry& e : c->entries) {
            if (e.room != room) continue;
            const bool fits = e.when == Entry::When::always ||
                              (e.when == Entry::When::normal && g.save_tongji == 0) ||
                              (e.when == Entry::When::restart && g.save_tongji == 1 &&
                               (e.save == 0 || e.save == g.save));
            if (fits) w.create<game_crystal_mobile>(e.x, e.y);
        }
}

}  // namespace play
