// crystal-window-bench: the game's own window, for ./scripts/bench --compare, which measures it
// from outside (CPU time, peak memory) beside a bare SDL program and SDL's sprite test.
//
//   crystal-window-bench room NAME [SECONDS] [name=value ...]
//       plays room NAME at 30 frames a second for SECONDS (0: until the window is closed),
//       the named globals set first; prints the texture memory at the end
//   crystal-window-bench sprites N [FRAMES] [still] [fullscreen]
//       N moving, turning, tinted sprites shown as fast as the window takes them; prints the
//       milliseconds a frame over FRAMES frames after a warm-up; `still`: not turned (as
//       testsprite2 draws), `fullscreen`: the window full screen, the field scaled
//   crystal-window-bench sprite-picture FILE.bmp
//       writes the sprites' picture at their size, for testsprite2 to draw the same
//   crystal-window-bench tiles N [SECONDS]
//       N turning tiles spread over four field widths, most of them off the field, and one
//       mover testing them every frame, at 30 frames a second
//   crystal-window-bench ball-peak [SECONDS]
//       the ball level's light show held at its peak (740 burst tiles flying, most of them
//       far outside the field), at 30 frames a second

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "bench/stress.h"
#include "engine/error.h"
#include "engine/text.h"
#include "platform/sdl/sdl_platform.h"
#include "state/game_state.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: crystal-window-bench room NAME [SECONDS] [name=value ...]\n"
                 "       crystal-window-bench sprites N [FRAMES] [still] [fullscreen]\n"
                 "       crystal-window-bench sprite-picture FILE.bmp\n"
                 "       crystal-window-bench tiles N [SECONDS]\n"
                 "       crystal-window-bench ball-peak [SECONDS]\n");
    return 2;
}

void report_memory(const platform::SdlPlatform& sdl) {
    std::printf("texture memory: %.1f MiB\n", sdl.texture_bytes() / (1024.0 * 1024.0));
    std::printf("kept pixels: %.1f MiB\n", sdl.pixel_bytes() / (1024.0 * 1024.0));
}

// Plays the world at 30 frames a second for `seconds` (0: until the window is closed).
void play(platform::SdlPlatform& sdl, engine::World& world, long seconds) {
    const long last = world.frame_count() + seconds * platform::SdlPlatform::frame_rate;
    sdl.run([&] {
        if (!sdl.poll(world.input())) return false;
        world.frame();
        sdl.present(world.draw_list());
        return seconds == 0 || world.frame_count() < last;
    });
}

int play_room(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    const std::string room = args[1];
    long seconds = 0;
    std::size_t i = 2;
    if (i < args.size() && args[i].find('=') == std::string::npos) {
        const auto n = engine::parse_whole(args[i++]);
        if (!n || *n < 0) return usage();
        seconds = static_cast<long>(*n);
    }
    engine::Assets assets;
    app::load_assets(assets);
    if (!assets.rooms.find(room)) {
        std::fprintf(stderr, "crystal-window-bench: no room named '%s'\n", room.c_str());
        return 2;
    }
    platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
    engine::World world(assets, sdl.host(), 1);
    std::vector<std::pair<double*, double>> sets;
    for (; i < args.size(); ++i) {
        const auto eq = args[i].find('=');
        double* global = eq == std::string::npos ? nullptr : state::g().find(args[i].substr(0, eq));
        const auto value =
            eq == std::string::npos ? std::nullopt : engine::parse_number(args[i].substr(eq + 1));
        if (!global || !value) {
            std::fprintf(stderr, "crystal-window-bench: '%s' sets no global\n", args[i].c_str());
            return 2;
        }
        sets.emplace_back(global, *value);
    }
    app::start_game(world, room, [&] {
        for (auto [global, value] : sets) *global = value;
    });
    play(sdl, world, seconds);
    report_memory(sdl);
    return 0;
}

int show_sprites(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    const auto movers = engine::parse_whole(args[1]);
    const auto frames = args.size() > 2 ? engine::parse_whole(args[2]) : 600;
    if (!movers || *movers < 0 || !frames || *frames < 1) return usage();
    bool still = false, fullscreen = false;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "still") {
            still = true;
        } else if (args[i] == "fullscreen") {
            fullscreen = true;
        } else {
            return usage();
        }
    }
    engine::Assets assets;
    stress::load(assets);
    platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
    if (fullscreen) sdl.toggle_fullscreen();
    engine::World world(assets, sdl.host(), 1);
    stress::populate(world, {.movers = static_cast<int>(*movers),
                             .pieces = 0,
                             .overlaps = false,
                             .movers_turn = !still});
    const int warm_up = 30;
    using clock = std::chrono::steady_clock;
    clock::time_point start;
    for (long f = 0; f < warm_up + *frames; ++f) {
        if (f == warm_up) start = clock::now();
        if (!sdl.poll(world.input())) return 1;
        world.frame();
        sdl.present(world.draw_list());
    }
    const std::chrono::duration<double, std::milli> spent = clock::now() - start;
    std::printf("ms per frame: %.3f\n", spent.count() / static_cast<double>(*frames));
    const auto [w, h] = sdl.output_size();
    std::printf("window: %dx%d\n", w, h);
    report_memory(sdl);
    return 0;
}

// The movers' picture at the size they are drawn, as a BMP with alpha.
int write_sprite_picture(const std::vector<std::string>& args) {
    if (args.size() != 2) return usage();
    engine::Assets assets;
    stress::load(assets);
    const engine::Sprite& s = assets.sprites.get("spr_bench_mover");
    const std::string path = app::data_dirs().assets + "/sprites/" + s.files.front();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* picture =
        file ? IMG_LoadSizedSVG_RW(file, static_cast<int>(s.width), static_cast<int>(s.height))
             : nullptr;
    if (file) SDL_RWclose(file);
    if (!picture || SDL_SaveBMP(picture, args[1].c_str()) != 0) {
        std::fprintf(stderr, "crystal-window-bench: %s\n", SDL_GetError());
        if (picture) SDL_FreeSurface(picture);
        return 1;
    }
    SDL_FreeSurface(picture);
    return 0;
}

int show_ball_peak(const std::vector<std::string>& args) {
    const auto seconds = args.size() > 1 ? engine::parse_whole(args[1]) : 0;
    if (!seconds || *seconds < 0) return usage();
    engine::Assets assets;
    app::load_assets(assets);
    platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
    engine::World world(assets, sdl.host(), 1);
    app::start_game(world, "room_level_ball_2", [] {
        state::g().skins_choose = 1;
        state::g().ball_init = 1;
    });
    // The show's peak comes a few frames before it clears its bursts; its timer stops there.
    while (world.frame_count() < 4100) world.frame();
    if (const engine::KindInfo* k = engine::Kinds::find("ball_init_1"))
        for (engine::Entity* init : world.each(*k)) init->timers[0] = -1;
    play(sdl, world, *seconds);
    report_memory(sdl);
    return 0;
}

int show_tiles(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    const auto tiles = engine::parse_whole(args[1]);
    const auto seconds = args.size() > 2 ? engine::parse_whole(args[2]) : 0;
    if (!tiles || *tiles < 0 || !seconds || *seconds < 0) return usage();
    engine::Assets assets;
    stress::load(assets);
    platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
    engine::World world(assets, sdl.host(), 1);
    stress::populate(world, {.movers = 1,
                             .pieces = static_cast<int>(*tiles),
                             .overlaps = true,
                             .pieces_move = true,
                             .spread = 4});
    play(sdl, world, *seconds);
    report_memory(sdl);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    try {
        if (args[0] == "room") return play_room(args);
        if (args[0] == "sprites") return show_sprites(args);
        if (args[0] == "sprite-picture") return write_sprite_picture(args);
        if (args[0] == "tiles") return show_tiles(args);
        if (args[0] == "ball-peak") return show_ball_peak(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crystal-window-bench: %s\n", e.what());
        return 1;
    }
    return usage();
}
