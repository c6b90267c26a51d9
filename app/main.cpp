// crystal: the game in a window.

#include <iostream>
#include <random>
#include <stdexcept>
#include <string>

#include "app/game_setup.h"
#include "engine/error.h"
#include "platform/sdl/sdl_platform.h"

namespace {

const char* usage =
    "usage: crystal [--room NAME]\n"
    "  --room NAME   start in room NAME instead of the title; a level's room starts a run of\n"
    "                that level (crystal --room room_level_sky_1)\n";

}  // namespace

int main(int argc, char** argv) {
    std::string room;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--room" && i + 1 < argc) {
            room = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "crystal: unknown option '" << a << "'\n" << usage;
            return 2;
        }
    }
    engine::Assets assets;
    try {
        app::load_assets(assets);
    } catch (const engine::LoadError& e) {
        std::cerr << "crystal: " << e.what() << "\n";
        return 1;
    }
    // Checked before a window opens.
    if (!room.empty() && !assets.rooms.find(room)) {
        std::cerr << "crystal: --room: no room named '" << room << "'\n";
        return 2;
    }
    try {
        platform::SdlPlatform sdl(CRYSTAL_ASSET_DIR, CRYSTAL_AUDIO_DIR);
        engine::World world(assets, sdl.host(), std::random_device{}());
        if (room.empty())
            app::start_game(world);
        else
            app::start_game_in_room(world, room);
        sdl.run([&] {
            if (!sdl.poll(world.input())) {
                // The window was closed: the player leaves the game and nothing is lost.
                app::save_on_exit();
                return false;
            }
            world.frame();
            sdl.present(world.draw_list());
            return true;
        });
    } catch (const std::runtime_error& e) {
        std::cerr << "crystal: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
