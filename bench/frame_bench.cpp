// Cost of one simulated frame and of one rendered frame in a stress room (1,000 moving,
// rotating, tinted sprites, each testing overlap against 50 road pieces every frame), of
// overlap tests as movers and pieces grow, of a frame in real rooms of the game (the ball
// level's show at its peak among them), simulated and drawn with the texture memory held, and
// of loading the game's content at start-up.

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

// Overlap tests as movers and pieces grow: each mover asks every frame whether it stands on
// one of the pieces, which stand still; spread 4 puts three quarters of them off the field.
void overlaps_frame(benchmark::State& state) {
    const stress::Counts counts{.movers = static_cast<int>(state.range(0)),
                                .pieces = static_cast<int>(state.range(1)),
                                .overlaps = true,
                                .pieces_move = false,
                                .spread = static_cast<double>(state.range(2))};
    Stress s(counts);
    for (auto _ : state) s.world->frame();
    state.SetLabel(std::to_string(counts.movers) + " movers x " + std::to_string(counts.pieces) +
                   " pieces");
}
BENCHMARK(overlaps_frame)
    ->Args({1, 740, 4})
    ->Args({10, 740, 4})
    ->Args({100, 740, 4})
    ->Args({1000, 50, 1})
    ->Args({1000, 740, 1})
    ->Unit(benchmark::kMicrosecond);

// Renders the frames of `world` one after another, the simulation between them not timed, so
// that what stays the same from frame to frame is drawn as the window draws it.
template <class Frame>
void render_frames(benchmark::State& state, platform::HeadlessPlatform& host, engine::World& world,
                   Frame&& next_frame) {
    for (auto _ : state) {
        state.PauseTiming();
        next_frame();
        state.ResumeTiming();
        benchmark::DoNotOptimize(host.render(world.draw_list()));
    }
    state.counters["texture_MiB"] = host.texture_bytes() / (1024.0 * 1024.0);
}

void rendered_frame(benchmark::State& state) {
    Stress s;
    render_frames(state, s.host, *s.world, [&] { s.world->frame(); });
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

// The same room drawn by the software renderer, as a yardstick for the rooms drawn below.
void game_room_rendered(benchmark::State& state, const char* room) {
    sim::Options o;
    o.save_dir = (std::filesystem::temp_directory_path() / "crystal-bench").string();
    std::filesystem::create_directories(o.save_dir);
    o.room = room;
    sim::Sim s(o);
    s.run_until(60);
    render_frames(state, s.platform(), s.world(), [&] { s.frame(); });
    state.SetLabel(std::to_string(s.world().draw_list().commands.size()) + " draws");
}
BENCHMARK_CAPTURE(game_room_rendered, main_menu, "room_choose_choose")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(game_room_rendered, tutorial_windmill, "room_level_beginning_3")
    ->Unit(benchmark::kMillisecond);

// The ball level's light show at its peak, a few frames before it clears its bursts: 740 burst
// tiles flying (most of them far outside the field), 40 blocks, the road, the crystal with its
// trail. The show's timer is stopped there, so every iteration meets the peak.
struct BallPeak {
    sim::Sim s;
    static sim::Options options() {
        sim::Options o;
        o.save_dir = (std::filesystem::temp_directory_path() / "crystal-bench").string();
        std::filesystem::create_directories(o.save_dir);
        o.room = "room_level_ball_2";
        o.sets = {{"skins_choose", 1}, {"ball_init", 1}, {"lech", 4}};
        return o;
    }
    BallPeak() : s(options()) {
        s.run_until(4100);
        if (const engine::KindInfo* k = engine::Kinds::find("ball_init_1"))
            for (engine::Entity* init : s.world().each(*k)) init->timers[0] = -1;
    }
};

void ball_show_peak_frame(benchmark::State& state) {
    BallPeak p;
    for (auto _ : state) p.s.frame();
    state.SetLabel(std::to_string(p.s.world().all().size()) + " entities");
}
BENCHMARK(ball_show_peak_frame)->Unit(benchmark::kMicrosecond);

void ball_show_peak_rendered(benchmark::State& state) {
    BallPeak p;
    render_frames(state, p.s.platform(), p.s.world(), [&] { p.s.frame(); });
    state.SetLabel(std::to_string(p.s.world().draw_list().commands.size()) + " draws");
}
BENCHMARK(ball_show_peak_rendered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
