// The memories level's road kinds other than the ordered pieces: standing, spinning, ferrying
// and fading pieces, all in the level's pink-red.

#include "engine/world.h"
#include "levels/memories/level.h"
#include "levels/piece_behaviours.h"
#include "state/game_state.h"

namespace levels {

namespace {

const Behaviour standing{.tint = memories_colour, .fade_out = true};
const Behaviour appearing{.tint = memories_colour, .fade_in = true, .fade_out = true};

Behaviour bar(double spin) {
    return {.tint = memories_colour,
            .fade_out = true,
            .spin = spin,
            .random_angle = true,
            .route = "path_memories_1",
            .route_speed = 1.5,
            .scale_x = 1.3,
            .scale_y = 1.3};
}
const Behaviour spinning_bar = bar(3.8);
const Behaviour spinning_bar_easy = bar(1.8);

const Behaviour short_bar{
    .tint = memories_colour, .fade_out = true, .spin = 3, .random_angle = true};
const Behaviour ferry{
    .tint = memories_colour, .fade_out = true, .route = "path_memories_2", .route_speed = 6};

Behaviour gear(double spin) {
    return {.tint = memories_colour,
            .fade_out = true,
            .spin = spin,
            .random_angle = true,
            .scale_x = 1.1,
            .scale_y = 1.1};
}
const Behaviour spinning_gear = gear(3.2);
const Behaviour spinning_gear_easy = gear(1.5);

const Behaviour fading{.tint = memories_colour};

// Easy mode, chosen before the run, slows the spinning kinds down.
bool easy() {
    return state::g().easy == 1;
}

}  // namespace

struct road_memories_1 : piece {
    road_memories_1() : piece(standing) {}
};
CRYSTAL_KIND(road_memories_1, play::road, "spr_road_memories");

struct road_memories_3 : piece {
    road_memories_3() : piece(appearing) {}
};
CRYSTAL_KIND(road_memories_3, play::road, "spr_road_memories");

struct road_memories_4 : piece {
    road_memories_4() : piece(easy() ? spinning_bar_easy : spinning_bar) {}
};
CRYSTAL_KIND(road_memories_4, play::road, "spr_road_memories_4");

struct road_memories_5 : piece {
    road_memories_5() : piece(short_bar) {}
};
CRYSTAL_KIND(road_memories_5, play::road, "spr_road_memories_5");

struct road_memories_6 : piece {
    road_memories_6() : piece(ferry) {}
};
CRYSTAL_KIND(road_memories_6, play::road, "spr_road_memories_6");

struct road_memories_7 : piece {
    road_memories_7() : piece(easy() ? spinning_gear_easy : spinning_gear) {}
};
CRYSTAL_KIND(road_memories_7, play::road, "spr_road_memories_7");

// Opaque at first; from 20 frames on 0.017 fainter every 4 frames, gone from sight after 252
// frames. It is never removed, so the road it was still carries the crystal.
struct road_memories_8 : piece {
    road_memories_8() : piece(fading) {}
    void on_create() override {
        piece::on_create();
        timers[0] = 20;
    }
    void on_timer(int n) override {
        piece::on_timer(n);
        if (n != 0) return;
        alpha -= 0.017;
        if (alpha > 1e-9) {
            timers[0] = 4;
        } else {
            alpha = 0;
        }
    }
};
CRYSTAL_KIND(road_memories_8, play::road, "spr_road_memories");

}  // namespace levels
