// The neon level's road kinds: yellow-green pieces of the first phase, blue pieces of the
// second, their vanishing copies, the turning crosses, the travelling piece whose hue follows
// its `color`, and the pulsing piece with its satellites.

#include "levels/neon/level.h"
#include "levels/piece_behaviours.h"
#include "levels/scheme.h"

namespace levels {

namespace {

const Behaviour standing_1{.tint = neon_colour_1};
const Behaviour fading_in_1{.tint = neon_colour_1, .fade_in = true};
const Behaviour vanishing_1{.tint = neon_colour_1, .vanish = Behaviour::Vanish::on_timer};
const Behaviour turning_1{.tint = neon_colour_1, .fade_in = true, .spin = 3, .random_angle = true};
const Behaviour travelling{.fade_in = true,
                           .route = "path_origin_5",
                           .route_speed = 3,
                           .hue_shift = true,
                           .hue_shift_to = 152,
                           .tint_from_color = Hsv{0, 255, 180}};
const Behaviour fading_in_2{.tint = neon_colour_2, .fade_in = true};
const Behaviour vanishing_2{.tint = neon_colour_2, .vanish = Behaviour::Vanish::on_timer};
const Behaviour pulsing{.outline = neon_colour_2};
const Behaviour standing_2{.tint = neon_colour_2};
const Behaviour turning_2{.tint = neon_colour_2, .fade_in = true, .spin = 3, .random_angle = true};

}  // namespace

// The start piece under the entry point.
struct road_neon_1 : piece {
    road_neon_1() : piece(standing_1) {}
};
CRYSTAL_KIND(road_neon_1, play::road, "spr_road_neon");

struct road_neon_2 : piece {
    road_neon_2() : piece(fading_in_1) {}
};
CRYSTAL_KIND(road_neon_2, play::road, "spr_road_neon");

struct road_neon_2_xiaoshi : piece {
    road_neon_2_xiaoshi() : piece(vanishing_1) {}
};
CRYSTAL_KIND(road_neon_2_xiaoshi, play::road, "spr_road_neon");

// A cross turning about its hub; the player waits on the hub and leaves along an arm.
struct road_neon_3 : piece {
    road_neon_3() : piece(turning_1) {}
};
CRYSTAL_KIND(road_neon_3, play::road, "spr_road_neon_3");

// Stands square to the field whatever angle the cross had.
struct road_neon_3_xiaoshi : piece {
    road_neon_3_xiaoshi() : piece(vanishing_1) {}
};
CRYSTAL_KIND(road_neon_3_xiaoshi, play::road, "spr_road_neon_3");

struct road_neon_4 : piece {
    road_neon_4() : piece(travelling) {}
};
CRYSTAL_KIND(road_neon_4, play::road, "spr_road_neon_4");

struct road_neon_5 : piece {
    road_neon_5() : piece(fading_in_2) {}
};
CRYSTAL_KIND(road_neon_5, play::road, "spr_road_neon");

struct road_neon_5_xiaoshi : piece {
    road_neon_5_xiaoshi() : piece(vanishing_2) {}
};
CRYSTAL_KIND(road_neon_5_xiaoshi, play::road, "spr_road_neon");

struct road_neon_6_1;

// White, so it stands out from the blue road as the one piece that stays.
struct road_neon_6 : pulsing_piece {
    road_neon_6() : pulsing_piece(pulsing, engine::kind_info<road_neon_6_1>(), 30, 60) {}
};
CRYSTAL_KIND(road_neon_6, play::road, "spr_road_neon_6");

// Behind the pulsing piece, so only the part of each satellite beyond it shows.
struct road_neon_6_1 : piece {
    road_neon_6_1() : piece(standing_2) {}
    void on_create() override {
        piece::on_create();
        depth = 1;
    }
};
CRYSTAL_KIND(road_neon_6_1, play::road, "spr_road_neon");

struct road_neon_7 : piece {
    road_neon_7() : piece(turning_2) {}
};
CRYSTAL_KIND(road_neon_7, play::road, "spr_road_neon_3");

const VanishingPairRegistrar<road_neon_1, road_neon_2_xiaoshi> start_piece_pair;
const VanishingPairRegistrar<road_neon_2, road_neon_2_xiaoshi> plain_pair;
const VanishingPairRegistrar<road_neon_3, road_neon_3_xiaoshi> cross_pair;
const VanishingPairRegistrar<road_neon_5, road_neon_5_xiaoshi> blue_pair;

}  // namespace levels
