/*
 * Loads content, starts a run, fingerprints the content and saves on leaving. start_game depends
 * on its order: the name is checked first, the progress is read and its per-run values replaced,
 * and the room is entered last.
 */
#include "app/game_setup.h"

#include <cinttypes>
#include <cstdio>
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
        // For a room that belongs to no run, the values just read stay as they are.
        if (const std::optional<double> run = play::run_of_room(room)) {
            state::GameState& s = state::g();
            s.lech = *run;
            s.dark = s.save = s.save_use = s.save_tongji = 0;
            s.diamond_get = s.fuhuo = s.jn_mengnan = 0;
        }
    }
    // Comes after the load and the resets, so neither overwrites what it sets.
    if (before_entry) before_entry();
    world.goto_room(room.empty() ? state::first_room : room);
}

std::string content_hash(const std::string& asset_dir) {
    // FNV-1a over each file's name and bytes, in a fixed order.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto add = [&](std::string_view bytes) {
        for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
        // The closing 0xff keeps pieces apart: "ab" then "c" feeds other bytes than "a" then "bc".
        h = (h ^ 0xff) * 0x100000001b3ULL;
    };
    for (const auto& [folder, ending] :
         {std::pair{"rooms", ".room"}, std::pair{"sprites", ".table"},
          std::pair{"paths", ".table"}})
        for (const std::string& file :
             engine::files_with_ending(asset_dir + "/" + folder, ending)) {
            // Only the name is hashed, so the folder's location does not matter.
            add(file.substr(file.rfind('/') + 1));
            // An unreadable file counts as empty.
            add(engine::read_file(file).value_or(""));
        }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

void save_on_exit() {
    state::death_save();
    state::Save();
}

}  // namespace app
