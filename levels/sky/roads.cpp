// The sky level's road kinds. Their rims and glows come from the road itself (play/road.h).

#include <cmath>

#include "levels/piece_behaviours.h"
#include "levels/sky/bubbles.h"
#include "levels/sky/level.h"
#include "state/game_state.h"

namespace levels {

namespace {

const Behaviour standing{.tint = sky_colour};
const Behaviour turning{.tint = sky_colour, .spin = 1.3, .random_angle = true};
const Behaviour turning_fast{.tint = sky_colour, .spin = 2, .random_angle = true};

// The glyph colour of docs/style.md, as the tint would colour it on a picture.
engine::Rgb glyph_colour(engine::Rgb tint) {
    auto m = [](int glyph, std::uint8_t t) { return static_cast<std::uint8_t>(glyph * t / 255); };
    return {m(0xee, tint.r), m(0xf3, tint.g), m(0xf6, tint.b)};
}

// A turning cross, bigger in easy mode unless its screen gives it a scale.
struct sky_turning : piece {
    using piece::piece;
    void on_create() override {
        piece::on_create();
        if (state::g().easy == 1) sx = sy = 1.3;
    }
};

}  // namespace

struct road_sky_1 : piece {
    road_sky_1() : piece(standing) {}
};
CRYSTAL_KIND(road_sky_1, play::road, "spr_road_sky");

struct road_sky_2 : sky_turning {
    road_sky_2() : sky_turning(turning) {}
};
CRYSTAL_KIND(road_sky_2, play::road, "spr_road_sky_2");

// A plank walkway: standing road like the rest, told apart by the boards across its way. The
// boards keep well inside the piece, so its joins with other road show no edge.
struct road_sky_3 : piece {
    road_sky_3() : piece(standing) {}
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const double w = std::abs(100 * sx), h = std::abs(100 * sy);
        const double l = std::min(x, x + 100 * sx), t = std::min(y, y + 100 * sy);
        const bool along_x = w >= h;
        const double length = along_x ? w : h, across = along_x ? h : w;
        const double inset = std::min(14.0, across / 4);
        const engine::Rgb c = glyph_colour(tint);
        for (double s = 24; s <= length - 20; s += 26) {
            if (along_x)
                d.rect(l + s - 2, t + inset, l + s + 2, t + h - inset, c, 0.7 * alpha);
            else
                d.rect(l + inset, t + s - 2, l + w - inset, t + s + 2, c, 0.7 * alpha);
        }
    }
};
CRYSTAL_KIND(road_sky_3, play::road, "spr_road_sky");

// Made by no screen of the level; it turns faster than road_sky_2.
struct road_sky_4 : sky_turning {
    road_sky_4() : sky_turning(turning_fast) {}
};
CRYSTAL_KIND(road_sky_4, play::road, "spr_road_sky_2");

// A cloud that sails its own loop and comes home, so it never jumps.
struct road_sky_cloud_2 : cloud_piece {
    void on_create() override {
        cloud_piece::on_create();
        path_start("path_sky_cloud_2", 4, engine::PathEnd::restart, false);
    }
};
CRYSTAL_KIND(road_sky_cloud_2, play::road_cloud, "spr_road_sky_cloud");

}  // namespace levels
