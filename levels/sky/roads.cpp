// The sky level's road kinds and the layer that draws their rims and shadows.

#include "levels/sky/roads.h"

#include <cmath>

#include "engine/geometry.h"
#include "levels/sky/bubbles.h"
#include "levels/sky/level.h"
#include "state/game_state.h"

namespace levels {

namespace {

const Behaviour standing{.tint = sky_colour};
const Behaviour turning{.tint = sky_colour, .spin = 1.3, .random_angle = true};
const Behaviour turning_fast{.tint = sky_colour, .spin = 2, .random_angle = true};

constexpr engine::Rgb rim_colour{214, 248, 255};
constexpr engine::Rgb shadow_colour{14, 32, 78};
constexpr engine::Rgb plank_colour{0, 150, 196};

// A turning cross, bigger in easy mode unless its screen gives it a scale.
struct sky_turning : sky_solid {
    using sky_solid::sky_solid;
    void on_create() override {
        sky_solid::on_create();
        if (state::g().easy == 1) sx = sy = 1.3;
    }
    // Its rim picture has the arms' outline a few pixels wider, about the same centre.
    void draw_edge(engine::DrawList& d, engine::Rgb colour, double /*grow*/,
                   double dy) const override {
        if (const engine::Sprite* s = world().sprite("spr_road_sky_2_rim"))
            d.sprite(engine::SpriteDraw{s, 0, x, y + dy, sx, sy, angle, alpha, colour});
    }
};

}  // namespace

void sky_solid::draw_edge(engine::DrawList& d, engine::Rgb colour, double grow, double dy) const {
    const engine::Sprite* s = sprite();
    if (!s || s->width <= 0 || s->height <= 0 || sx == 0 || sy == 0) return;
    // The same picture, grown by `grow` room pixels on every side.
    const double ex = grow / std::abs(sx), ey = grow / std::abs(sy);
    const engine::Transform t{x, y, s->origin_x, s->origin_y, sx, sy, angle};
    const engine::Vec2 at = t.apply({-ex + s->origin_x * (s->width + 2 * ex) / s->width,
                                     -ey + s->origin_y * (s->height + 2 * ey) / s->height});
    d.sprite(engine::SpriteDraw{s, 0, at.x, at.y + dy, sx * (s->width + 2 * ex) / s->width,
                                sy * (s->height + 2 * ey) / s->height, angle, alpha, colour});
}

struct road_sky_1 : sky_solid {
    road_sky_1() : sky_solid(standing) {}
};
CRYSTAL_KIND(road_sky_1, play::road, "spr_road_sky");

struct road_sky_2 : sky_turning {
    road_sky_2() : sky_turning(turning) {}
};
CRYSTAL_KIND(road_sky_2, play::road, "spr_road_sky_2");

// A plank walkway: standing road like the rest, told apart by its boards.
struct road_sky_3 : sky_solid {
    road_sky_3() : sky_solid(standing) {}
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const double w = 100 * sx, h = 100 * sy;
        const bool across = std::abs(w) >= std::abs(h);  // boards lie across the way
        const double length = across ? std::abs(w) : std::abs(h);
        const double l = std::min(x, x + w), t = std::min(y, y + h);
        const double r = l + std::abs(w), b = t + std::abs(h);
        for (double s = 14; s < length - 6; s += 22) {
            if (across)
                d.rect(l + s, t + 6, l + s + 3, b - 6, plank_colour, 0.55 * alpha);
            else
                d.rect(l + 6, t + s, r - 6, t + s + 3, plank_colour, 0.55 * alpha);
        }
        if (across) {
            d.rect(l + 3, t + 3, r - 3, t + 6, plank_colour, 0.7 * alpha);
            d.rect(l + 3, b - 6, r - 3, b - 3, plank_colour, 0.7 * alpha);
        } else {
            d.rect(l + 3, t + 3, l + 6, b - 3, plank_colour, 0.7 * alpha);
            d.rect(r - 6, t + 3, r - 3, b - 3, plank_colour, 0.7 * alpha);
        }
    }
};
CRYSTAL_KIND(road_sky_3, play::road, "spr_road_sky");

// Made by no screen of the level; kept for the courses that turn faster.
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

// Behind all road: shadows of every piece first, then the rims of the solid pieces, so the
// faces drawn on top join without inner edges.
struct sky_road_edge : engine::Entity {
    void on_create() override { depth = 40; }
    void on_draw(engine::DrawList& d) override {
        engine::World& w = world();
        for (play::road* r : w.each<play::road>())
            if (auto* s = dynamic_cast<sky_solid*>(r)) s->draw_edge(d, shadow_colour, 2, 8);
        // One soft shadow a cloud, so overlapping puffs leave no darker beads.
        if (const engine::Sprite* soft = w.sprite("spr_road_sky_cloud_shadow"))
            for (play::road_cloud* c : w.each<play::road_cloud>())
                if (auto* cp = dynamic_cast<cloud_piece*>(c)) {
                    const cloud_piece::Box b = cp->box();
                    d.sprite(engine::SpriteDraw{
                        soft, 0, b.left, b.top + 9, (b.right - b.left) / soft->width,
                        (b.bottom - b.top) / soft->height, 0, 0.4 * cp->alpha, shadow_colour});
                }
        for (play::road* r : w.each<play::road>())
            if (auto* s = dynamic_cast<sky_solid*>(r)) s->draw_edge(d, rim_colour, 4, 0);
    }
};
CRYSTAL_KIND(sky_road_edge, engine::Entity);

}  // namespace levels
