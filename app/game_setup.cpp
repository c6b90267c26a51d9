#include "app/game_setup.h"

#include "play/level.h"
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

void save_on_exit() {
    state::death_save();
    state::Save();
}

}  // namespace app
