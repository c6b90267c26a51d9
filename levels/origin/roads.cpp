// The road kinds of the origin level: travelling pieces (one of two sways, an elevator, a
// shuttle, pieces that wait to be told their route), the pulsing piece and the turning bar.

#include "engine/world.h"
#include "levels/origin/level.h"
#include "levels/piece_behaviours.h"

namespace levels {

namespace {

constexpr double slowest = 3, fastest = 5;  // pixels a frame, drawn once per piece
// Moving pieces are drawn over the standing road they pass, so their glyph and edge show.
constexpr double over_standing = -0.5;

const Behaviour tinted{.tint = origin_colour};
const Behaviour elevator{.tint = origin_colour,
                         .route = "path_origin_2",
                         .random_speed_from = slowest,
                         .random_speed_to = fastest};
const Behaviour shuttle{.tint = origin_colour,
                        .route = "path_origin_4",
                        .random_speed_from = slowest,
                        .random_speed_to = fastest};
// The pulsing piece and its satellites wear their own colour.
const Behaviour untinted{.outline = origin_colour};
const Behaviour turning_bar{.tint = origin_colour, .spin = 3, .scale_x = 1, .scale_y = 1};

// A piece that moves, drawn over the standing road.
struct moving_piece : piece {
    using piece::piece;
    void on_create() override {
        piece::on_create();
        depth = over_standing;
    }
};

}  // namespace

// Sways on one of two routes, chosen at creation with equal chance, at its own speed.
struct road_origin_1 : moving_piece {
    road_origin_1() : moving_piece(tinted) {}
    void on_create() override {
        moving_piece::on_create();
        engine::World& w = world();
        const char* route = w.random().whole(0, 1) == 0 ? "path_origin_1" : "path_origin_1_2";
        path_start(route, w.random().real(slowest, fastest), engine::PathEnd::restart, false);
    }
};
CRYSTAL_KIND(road_origin_1, play::road, "spr_road_origin_1");

struct road_origin_2_1 : piece {
    road_origin_2_1() : piece(untinted) {}
};
CRYSTAL_KIND(road_origin_2_1, play::road, "spr_road_origin_2_1");

struct road_origin_2 : pulsing_piece {
    road_origin_2() : pulsing_piece(untinted, engine::kind_info<road_origin_2_1>(), 30, 18) {}
    void on_create() override {
        pulsing_piece::on_create();
        depth = -1;  // its core shows over the satellite that stands on it
    }
};
CRYSTAL_KIND(road_origin_2, play::road, "spr_road_origin_2");

struct road_origin_3 : moving_piece {
    road_origin_3() : moving_piece(elevator) {}
};
CRYSTAL_KIND(road_origin_3, play::road, "spr_road_origin_3");

struct road_origin_4 : moving_piece {
    road_origin_4() : moving_piece(turning_bar) {}
};
CRYSTAL_KIND(road_origin_4, play::road, "spr_road_origin_4");

struct road_origin_5 : moving_piece {
    road_origin_5() : moving_piece(shuttle) {}
};
CRYSTAL_KIND(road_origin_5, play::road, "spr_road_origin_5");

// Stands still until its init entity arms one of its first three timers: each names the
// route and speed it then keeps for good.
struct road_origin_6 : moving_piece {
    road_origin_6() : moving_piece(tinted) {}
    void on_timer(int n) override {
        moving_piece::on_timer(n);
        switch (n) {
            case 0:
                path_start("path_origin_5", 4, engine::PathEnd::restart, false);
                break;
            case 1:
                path_start("path_origin_5", 3, engine::PathEnd::restart, false);
                break;
            case 2:
                path_start("path_origin_6", 3, engine::PathEnd::restart, false);
                break;
            default:
                break;
        }
    }
};
CRYSTAL_KIND(road_origin_6, play::road, "spr_road_origin_6");

}  // namespace levels
