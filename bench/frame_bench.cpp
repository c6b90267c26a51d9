// Cost of one simulated frame and of one rendered frame in a stress room (1,000 moving,
// rotating, tinted sprites, each testing overlap against 50 road pieces every frame), of a
// frame in real rooms of the game, and of loading the game's content at start-up.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "app/sim/runner.h"
#include "bench/stress.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

namespace {

struct Stress {
    std::string save_dir = std::filesystem::temp_directory_path().string();
    platform::HeadlessPlatform host{app::data_dirs().assets, save_dir};
    engine::Assets assets;
    std::unique_ptr<engine::World> world;
    explicit Stress(const stress::Counts& counts = {}) {
        stress::load(assets);
        world = std::make_unique<engine::World>(assets, host.host(), 1);
        stress::populate(*world, counts);
    }
};

void simulated_frame(benchmark::State& state) {
    Stress s;
    for (auto _ : state) s.world->frame();
    state.SetLabel("1000 movers, 50 roads");
}
BENCHMARK(simulated_frame)->Unit(benchmark::kMicrosecond);

void rendered_frame(benchmark::State& state) {
    Stress s;
    s.world->frame();
    for (auto _ : state) benchmark::DoNotOptimize(s.host.render(s.world->draw_list()));
    state.SetLabel("software renderer, 1280x720");
}
BENCHMARK(rendered_frame)->Unit(benchmark::kMillisecond);

// Start-up: every sprite table, route table and room layout of the game.
void load_content(benchmark::State& state) {
    for (auto _ : state) {
        engine::Assets a;
        app::load_assets(a);
        benchmark::DoNotOptimize(a.layouts.size());
    }
}
BENCHMARK(load_content)->Unit(benchmark::kMillisecond);

// A frame of real rooms of the game, a minute after entering them (the crystal standing).
void game_room_frame(benchmark::State& state, const char* room, double skin) {
    sim::Options o;
    o.save_dir = (std::filesystem::temp_directory_path() / "crystal-bench").string();
    std::filesystem::create_directories(o.save_dir);
    o.room = room;
    o.sets = {{"skins_choose", skin}};
    sim::Sim s(o);
    s.run_until(60);
    for (auto _ : state) s.frame();
}
BENCHMARK_CAPTURE(game_room_frame, title, "room_titleroom", 0.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(game_room_frame, level_select, "room_choose", 0.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(game_room_frame, test_room_rainbowcat, "room_test", 1.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(game_room_frame, tutorial_windmill, "room_level_beginning_3", 0.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
