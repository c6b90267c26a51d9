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
#include "play/runs.h"
#include "state/replay_store.h"

namespace {

// CRYSTAL_TRACE_ROOMS=1 names each room on stderr as it is entered, for tests that drive the
// real window and wait for the game rather than for pixels.
bool trace_rooms() {
    const char* v = std::getenv("CRYSTAL_TRACE_ROOMS");
    return v && std::string_view(v) == "1";
}

const char* usage =
    "usage: crystal [--room NAME] [--replay FILE] [--record-route FILE]\n"
    "  --room NAME          start in room NAME instead of the title; a level's room starts a\n"
    "                       run of that level (crystal --room room_level_sky_1,\n"
    "                       crystal --room room_level_starrysky_1)\n"
    "  --replay FILE        show a recorded run (replays/run-N.replay beside the progress\n"
    "                       file) in the window; Backspace or closing the window leaves.\n"
    "                       Nothing is saved. A run recorded on other content is refused\n"
    "  --record-route FILE  also write each completed run as a route with @ room anchors,\n"
    "                       ready for tests/routes/; each run starts from seed 1\n";

// The replay `--replay` asks for, checked before a window opens: status 0 when it plays.
int read_replay(const std::string& file, const std::string& content, state::Replay& out) {
    std::string why;
    auto r = state::read_replay_file(file, &why);
    if (!r) {
        std::cerr << "crystal: --replay " << file << ": not a replay (" << why << ")\n";
        return 2;
    }
    if (r->content != content) {
        std::cerr << "crystal: --replay " << file << ": recorded on other content (" << r->content
                  << "; this game's is " << content << "), so it would play something else\n";
        platform::show_fatal_error("这段回放录自内容不同的版本，无法播放：\n" + file);
        return 1;
    }
    out = std::move(*r);
    return 0;
}

// Starts the game as the command line says: a replay shown, or the game from its start or
// from --room, its runs recorded beside the progress file.
void start(engine::World& world, const std::string& room, state::Replay* replay,
           const std::string& route_file) {
    if (replay) {
        // The progress file and the replays are left alone: the store stays in memory.
        const std::string why = play::runs().watch(world, std::move(*replay), true);
        if (!why.empty()) throw std::runtime_error("--replay: " + why);
        return;
    }
    app::start_game(world, room);
    state::set_replay_dir(world.system().save_dir());
    if (!route_file.empty()) play::runs().record_routes_to(route_file);
}

}  // namespace

int main(int argc, char** argv) {
    std::string room, replay_file, route_file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--room" && i + 1 < argc) {
            room = argv[++i];
            if (room.empty()) {
                std::cerr << "crystal: --room: the room name is empty\n";
                return 2;
            }
        } else if (a == "--replay" && i + 1 < argc) {
            replay_file = argv[++i];
        } else if (a == "--record-route" && i + 1 < argc) {
            route_file = argv[++i];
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
    state::replay_store().set_content(app::content_hash());
    state::Replay replay;
    if (!replay_file.empty()) {
        if (const int status = read_replay(replay_file, state::replay_store().content(), replay))
            return status;
    }
    try {
        platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
        play::RunDialogs dialogs(sdl);
        engine::World world(assets, engine::Host{sdl, dialogs, sdl}, std::random_device{}());
        const bool trace = trace_rooms();
        start(world, room, replay_file.empty() ? nullptr : &replay, route_file);
        const auto frame = [&] {
            if (!sdl.poll(play::runs().input_for(world))) {
                // The window was closed: the player leaves the game and nothing is lost.
                play::runs().finish(world);
                app::save_on_exit();
                return false;
            }
            play::runs().before_frame(world);
            const bool entering = world.room_pending();
            world.frame();
            play::runs().after_frame(world);
            if (world.has_room()) sdl.set_frame_rate(world.room().frames_per_second);
            if (trace && entering) std::cerr << "crystal: room " << world.room().name << std::endl;
            sdl.present(world.draw_list());
            return true;
        };
        // A browser page put away may never come back: saved as if the window were closed.
        const auto hidden = [] {
            play::runs().keep_unfinished();
            app::save_on_exit();
        };
        sdl.run(frame, hidden);
        play::runs().finish(world);
    } catch (const std::runtime_error& e) {
        std::cerr << "crystal: " << e.what() << "\n";
        platform::show_fatal_error(std::string("水晶之路无法启动：\n") + e.what());
        return 1;
    }
    return 0;
}
