/*
 * Loads the assets for the rooms in play::room_order() and starts or leaves a game on top of the
 * global progress state. Both start functions point the store at the save folder before the world
 * is sent to a room; only start_game_in_room() also reads the progress.
 */
#include "app/game_setup.h"

#include <stdexcept>

#include "play/level.h"
#include "state/game_state.h"
#include "state/progress_store.h"
#include "state/room_order.h"

namespace app {

void load_assets(engine::Assets& assets, const std::string& asset_dir) {
    assets.load(asset_dir, play::room_order());
}

void start_game(engine::World& world, const std::string& room) {
    state::set_save_dir(world.system().save_dir());
    world.goto_room(room.empty() ? state::first_room : room);
}

void start_game_in_room(engine::World& world, const std::string& room) {
    if (!world.assets().rooms.find(room))
        throw std::invalid_argument("no room named '" + room + "'");
    state::set_save_dir(world.system().save_dir());
    state::Load();
    // This follows Load, so the values read from the file cannot replace the ones set here.
    if (const play::Level* l = play::level_of_room(room)) {
        state::GameState& s = state::g();
        s.lech = l->code;
        s.dark = s.save = s.save_use = s.save_tongji = 0;
        s.diamond_get = s.fuhuo = s.jn_mengnan = 0;
    }
    start_game(world, room);
}

void save_on_exit() {
    state::death_save();
    state::Save();
}

}  // namespace app
