#include "app/game_setup.h"

#include <optional>
#include <stdexcept>

#include "engine/text.h"
#include "play/level.h"
#include "state/game_state.h"
#include "state/progress_store.h"
#include "state/room_order.h"

namespace app {

void load_assets(engine::Assets& assets, const std::string& asset_dir) {
    assets.load(asset_dir, play::room_order());
}

void start_game(engine::World& world, const std::string& room,
                const std::function<void()>& before_entry) {
    if (!room.empty() && !world.assets().rooms.find(room))
        throw std::invalid_argument("no room named " + engine::quote(room));
    // Set once: the store remembers a file it could not read and never writes over it.
    state::set_save_dir(world.system().save_dir());
    if (!room.empty()) {
        state::Load();
        if (const std::optional<double> run = play::run_of_room(room)) {
            state::GameState& s = state::g();
            s.lech = *run;
            s.dark = s.save = s.save_use = s.save_tongji = 0;
            s.diamond_get = s.fuhuo = s.jn_mengnan = 0;
        }
    }
    if (before_entry) before_entry();
    world.goto_room(room.empty() ? state::first_room : room);
}

void save_on_exit() {
    state::death_save();
    state::Save();
}

}  // namespace app
