// crystal: the game in a window.

#include <iostream>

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
    platform::SdlPlatform sdl(CRYSTAL_ASSET_DIR, CRYSTAL_AUDIO_DIR);
    if (!sdl.ok()) return 1;
    engine::World world(assets, sdl.host(), static_cast<std::uint64_t>(std::random_device{}()));
    app::start_game(world);
    sdl.run([&](engine::Input& input) {
        if (!sdl.poll(input)) {
            app::save_on_exit();
            return false;
        }
        world.input() = input;
        world.frame();
        input = world.input();
        sdl.present(world.draw_list());
        return !sdl.quit_requested();
    });
    return 0;
}
