// The road kinds of the tutorial; the plain piece road_beginning_2 serves origin as well.

#include "levels/beginning/level.h"
#include "levels/piece_behaviours.h"

namespace levels {

namespace {

// Shared by road_beginning_2 and road_beginning_5, so a change here alters both the plain piece
// and the arrow tile.
const Behaviour plain{.tint = beginning_colour};
// Differs from plain only in the repeated tint, and serves road_beginning_8, which wears the same
// sprite as road_beginning_2.
const Behaviour tinted_every_frame{.tint = beginning_colour, .tint_every_frame = true};
const Behaviour sliding{.tint = beginning_colour, .route = "path_beginning_3", .route_speed = 2};
const Behaviour windmill{.tint = beginning_colour, .spin = 2, .random_angle = true};
// The one spinning behaviour here that does not ask for a random angle.
const Behaviour wheel{.tint = beginning_colour, .tint_every_frame = true, .spin = 3};
const Behaviour drifting_wheel{.tint = beginning_colour,
                               .spin = 2,
                               .random_angle = true,
                               .route = "path_beginning_7",
                               .route_speed = 3};
// Matches drifting_wheel in all but its route, so a new spin or speed has to go into both if the
// two are to stay alike.
const Behaviour drifting_wheel_2{.tint = beginning_colour,
                                 .spin = 2,
                                 .random_angle = true,
                                 .route = "path_beginning_9",
                                 .route_speed = 3};

}  // namespace

// The piece types stand outside the unnamed namespace because level.h declares them in levels for
// other files; inside it they would be different types, and those declarations would stay
// incomplete.
struct road_beginning_2 : piece {
    road_beginning_2() : piece(plain) {}
};
CRYSTAL_KIND(road_beginning_2, play::road, "spr_road_beginning");

struct road_beginning_3 : piece {
    road_beginning_3() : piece(sliding) {}
};
CRYSTAL_KIND(road_beginning_3, play::road, "spr_road_beginning_3");

struct road_beginning_4 : piece {
    road_beginning_4() : piece(windmill) {}
};
CRYSTAL_KIND(road_beginning_4, play::road, "spr_road_beginning_4");

// A standing arrow tile that shows the way; turned by its room, about its centre.
struct road_beginning_5 : piece {
    road_beginning_5() : piece(plain) {}
};
CRYSTAL_KIND(road_beginning_5, play::road, "spr_road_beginning_5");

struct road_beginning_6 : piece {
    road_beginning_6() : piece(wheel) {}
};
CRYSTAL_KIND(road_beginning_6, play::road, "spr_road_beginning_6");

struct road_beginning_7 : piece {
    road_beginning_7() : piece(drifting_wheel) {}
};
CRYSTAL_KIND(road_beginning_7, play::road, "spr_road_beginning_7");

struct road_beginning_8 : piece {
    road_beginning_8() : piece(tinted_every_frame) {}
};
CRYSTAL_KIND(road_beginning_8, play::road, "spr_road_beginning");

// Looks like road_beginning_7, whose sprite it takes, and differs from it in the path it follows.
struct road_beginning_9 : piece {
    road_beginning_9() : piece(drifting_wheel_2) {}
};
CRYSTAL_KIND(road_beginning_9, play::road, "spr_road_beginning_7");

}  // namespace levels
