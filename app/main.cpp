// crystal: the game in a window.

#include <iostream>
#include <random>
#include <stdexcept>

#include "app/game_setup.h"
#include "engine/error.h"
#include "platform/sdl/sdl_platform.h"

int main() {
    engine::Assets assets;
    try {
        app::load_assets(assets);
    } catch (const engine::LoadError& e) {
        std::cerr << "crystal: " << e.what() << "\n";
        return 1;
    }
    try {
        platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
        engine::World world(assets, sdl.host(), std::random_device{}());
        app::start_game(world);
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
