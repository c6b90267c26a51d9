// Cost of one simulated frame and of one rendered frame in a stress room (1,000 moving,
// rotating, tinted sprites, each testing overlap against 50 road pieces every frame), of a
// frame in real rooms of the game (the ball level's show at its peak among them), and of
// loading the game's content at start-up.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "app/sim/runner.h"
#include "engine/color.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

namespace {

struct bench_road : engine::Entity {};
CRYSTAL_KIND(bench_road, engine::Entity, "spr_bench_road");

struct bench_mover : engine::Entity {
    bool on_road = false;
    void on_create() override {
        motion(world().random().real(0, 360), world().random().real(1, 4));
        tint = engine::hsv(world().random().whole(0, 255), 200, 255);
        alpha = 0.8;
    }
    void on_step() override {
        angle += 3;
        if (x < 0 || x > 1280) set_hspeed(-hspeed());
        if (y < 0 || y > 720) set_vspeed(-vspeed());
        on_road = world().overlapping<bench_road>(*this) != nullptr;
    }
};
CRYSTAL_KIND(bench_mover, engine::Entity, "spr_bench_mover");

const char* bench_sprites = R"(
spr_bench_road   64 64 32 32 1 art=spr_road_square box
spr_bench_mover  24 24 12 12 1 art=spr_crystal ellipse 12 12 10 10
)";

struct Stress {
    std::string save_dir = std::filesystem::temp_directory_path().string();
    platform::HeadlessPlatform host{app::data_dirs().assets, save_dir};
    engine::Assets assets;
    std::unique_ptr<engine::World> world;
    Stress() {
        assets.sprites.load(bench_sprites, "bench.table");
        assets.rooms = engine::RoomOrder({{"room_bench"}});
        world = std::make_unique<engine::World>(assets, host.host(), 1);
        world->goto_room("room_bench");
        world->frame();
        for (int i = 0; i < 50; ++i) {
            auto& r = world->create<bench_road>(64 + (i % 10) * 120, 100 + (i / 10) * 120);
            r.sx = 1.5;
            r.angle = i * 7;
        }
        for (int i = 0; i < 1000; ++i)
            world->create<bench_mover>(world->random().real(0, 1280), world->random().real(0, 720));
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

// The same room drawn by the software renderer, as a yardstick for the rooms drawn below.
void game_room_rendered(benchmark::State& state, const char* room) {
    sim::Options o;
    o.save_dir = (std::filesystem::temp_directory_path() / "crystal-bench").string();
    std::filesystem::create_directories(o.save_dir);
    o.room = room;
    sim::Sim s(o);
    s.run_until(60);
    for (auto _ : state) benchmark::DoNotOptimize(s.platform().render(s.world().draw_list()));
    state.SetLabel(std::to_string(s.world().draw_list().commands.size()) + " draws");
}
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
    p.s.frame();
    for (auto _ : state) benchmark::DoNotOptimize(p.s.platform().render(p.s.world().draw_list()));
    state.SetLabel(std::to_string(p.s.world().draw_list().commands.size()) + " draws");
}
BENCHMARK(ball_show_peak_rendered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
