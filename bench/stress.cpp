/*
 * Builds a load scene: a grid of road pieces and randomly placed movers that bounce within a 1280
 * by 720 field. load must run before populate, which enters the room that load names. populate
 * also copies two switches into file-wide flags, which movers read on every step.
 */
#include "bench/stress.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/color.h"

namespace stress {

const char* const sprite_table = R"(
spr_bench_road   64 64 32 32 1 art=spr_road_square box
spr_bench_mover  24 24 12 12 1 art=spr_crystal ellipse 12 12 10 10
)";

namespace {

// Shared by all movers in the process, so a later populate changes existing ones too.
bool test_overlaps = true;
bool movers_turn = true;

struct bench_road : engine::Entity {
    bool drifting = false;
    void on_step() override {
        if (drifting) angle += 1;
    }
};
CRYSTAL_KIND(bench_road, engine::Entity, "spr_bench_road");

struct bench_mover : engine::Entity {
    bool on_road = false;
    void on_create() override {
        motion(world().random().real(0, 360), world().random().real(1, 4));
        tint = engine::hsv(world().random().whole(0, 255), 200, 255);
        alpha = 0.8;
    }
    void on_step() override {
        if (movers_turn) angle += 3;
        if (x < 0 || x > 1280) set_hspeed(-hspeed());
        if (y < 0 || y > 720) set_vspeed(-vspeed());
        if (test_overlaps) on_road = world().overlapping<bench_road>(*this) != nullptr;
    }
};
CRYSTAL_KIND(bench_mover, engine::Entity, "spr_bench_mover");

}  // namespace

void load(engine::Assets& assets) {
    assets.sprites.load(sprite_table, "bench.table");
    assets.rooms = engine::RoomOrder({{"room_bench"}});
}

void populate(engine::World& world, const Counts& counts) {
    test_overlaps = counts.overlaps;
    movers_turn = counts.movers_turn;
    world.goto_room("room_bench");
    world.frame();
    // As many columns as keep the cells roughly square across the covered width.
    const double spread = std::max(1.0, counts.spread);
    // With 50 pieces and spread 1, 9 columns give 729 < 800 and 10 give 900, so it stops at 10,
    // with 5 rows and scale 1.5.
    int columns = 1;
    while (columns * columns * 9 < counts.pieces * 16 * spread) ++columns;
    // Rounds up so a partly filled last row counts; zero pieces give 0 rows, hence the max below.
    const int rows = (counts.pieces + columns - 1) / columns;
    const double scale = 1.5 * 10 * spread / columns;
    for (int i = 0; i < counts.pieces; ++i) {
        const double cx = (i % columns + 0.5) * 1280.0 * spread / columns;
        const double cy = (i / columns + 0.5) * 720.0 / std::max(1, rows);
        auto& r = world.create<bench_road>(cx, cy);
        r.sx = scale;
        r.sy = scale;
        r.angle = i * 7;
        r.drifting = counts.pieces_move;
    }
    // Starting points lie inside the bounds where on_step reverses a mover.
    for (int i = 0; i < counts.movers; ++i)
        world.create<bench_mover>(world.random().real(0, 1280), world.random().real(0, 720));
}

}  // namespace stress
