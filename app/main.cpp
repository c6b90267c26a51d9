// crystal: the game in a window.

#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "engine/error.h"
#include "engine/text.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// CRYSTAL_TRACE_ROOMS=1 names each room on stderr as it is entered, for tests that drive the
// real window and wait for the game rather than for pixels.
bool trace_rooms() {
    const char* v = std::getenv("CRYSTAL_TRACE_ROOMS");
    return v && std::string_view(v) == "1";
}

const char* usage =
    "usage: crystal [--room NAME]\n"
    "  --room NAME   start in room NAME instead of the title; a level's room starts a run of\n"
    "                that level (crystal --room room_level_sky_1,\n"
    "                crystal --room room_level_starrysky_1)\n";

}  // namespace

int main(int argc, char** argv) {
    std::string room;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--room" && i + 1 < argc) {
            room = argv[++i];
            if (room.empty()) {
                std::cerr << "crystal: --room: the room name is empty\n";
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "crystal: unknown option " << engine::quote(a) << "\n" << usage;
            return 2;
        }
    }
    engine::Assets assets;
    try {
        app::load_assets(assets);
    } catch (const engine::LoadError& e) {
        std::cerr << "crystal: " << e.what() << "\n";
        platform::show_fatal_error(std::string("水晶之路无法启动：\n") + e.what());
        return 1;
    }
    // Checked before a window opens.
    if (!room.empty() && !assets.rooms.find(room)) {
        std::cerr << "crystal: --room: no room named " << engine::quote(room) << "\n";
        return 2;
    }
    try {
        platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
        engine::World world(assets, sdl.host(), std::random_device{}());
        const bool trace = trace_rooms();
        app::start_game(world, room);
        const auto frame = [&] {
            if (!sdl.poll(world.input())) {
                // The window was closed: the player leaves the game and nothing is lost.
                app::save_on_exit();
                return false;
            }
            const bool entering = world.room_pending();
            world.frame();
            if (world.has_room()) sdl.set_frame_rate(world.room().frames_per_second);
            if (trace && entering) std::cerr << "crystal: room " << world.room().name << std::endl;
            sdl.present(world.draw_list());
            return true;
        };
        // A browser page put away may never come back: saved as if the window were closed.
        const auto hidden = [] { app::save_on_exit(); };
        sdl.run(frame, hidden);
    } catch (const std::runtime_error& e) {
        std::cerr << "crystal: " << e.what() << "\n";
        platform::show_fatal_error(std::string("水晶之路无法启动：\n") + e.what());
        return 1;
    }
    return 0;
}
