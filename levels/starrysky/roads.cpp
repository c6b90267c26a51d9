// The starry sky level's road: standing and riding pieces in the level's blue, the blinking
// bridge, the spinning pieces that shift through every hue, the crumbling trail pieces and the
// level's cloud road.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "levels/piece_behaviours.h"
#include "levels/sky/bubbles.h"
#include "levels/starrysky/level.h"
#include "play/crystal.h"
#include "state/game_state.h"

namespace levels {

namespace {

const Behaviour standing{.tint = starrysky_colour};
const Behaviour bridge{.tint = starrysky_colour, .scale_x = 0.8, .scale_y = 2};
const Behaviour riding{.tint = starrysky_colour, .route = "path_starrysky_1", .route_speed = 3};

constexpr int bridge_on = 16, bridge_off = 60;

// The road's colour lifted towards white, as its rim is (docs/style.md).
engine::Rgb lifted(engine::Rgb c, double towards_white) {
    auto mix = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(v + (255 - v) * towards_white + 0.5);
    };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

// A glyph over the face, in the rim's colour: this level's faces are pure blue and pure hues,
// which would swallow a glyph tinted like the face itself.
void draw_glyph(const engine::Entity& e, engine::DrawList& d, std::string_view sprite,
                double opacity) {
    const engine::Sprite* s = e.world().sprite(sprite);
    if (!s) return;
    d.sprite(engine::SpriteDraw{s, 0, e.x, e.y, e.sx, e.sy, e.angle, opacity * e.alpha,
                                lifted(e.tint, 0.55)});
}

// A piece of the level that draws a glyph over its face.
template <class Base>
struct with_glyph : Base {
    using Base::Base;
    std::string_view glyph;
    double glyph_opacity = 0.8;
    void on_draw(engine::DrawList& d) override {
        this->draw_self(d);
        draw_glyph(*this, d, glyph, glyph_opacity);
    }
};

// A cross that turns by `step` a frame, at a random start angle, with a random hue that climbs
// by 1 a frame through the whole wheel; some ride a route. Larger in easy mode unless its
// screen gives it a scale.
struct spinning_piece : play::road {
    spinning_piece(double step, std::string_view route) : step(step), route(route) {}
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        draw_glyph(*this, d, "spr_road_starrysky_cross_glyph", 0.75);
    }
    const double step;
    const std::string_view route;
    double color = 0;  // the hue, 0..255

    void on_create() override {
        frame_speed = 0;
        engine::World& w = world();
        color = w.random().whole(0, 255);
        angle = w.random().whole(0, 360);
        if (state::g().easy == 1) sx = sy = 1.3;
        if (!route.empty()) path_start(route, 3, engine::PathEnd::restart, false);
        tint = Hsv{color, 255, 255}.rgb();
    }
    void on_step() override {
        angle += step;
        tint = Hsv{color, 255, 255}.rgb();
        color = color >= 255 ? 0 : color + 1;
    }
    void describe(engine::Fields& f) override { f.add("color", color); }
};

}  // namespace

struct road_starrysky_1 : piece {
    road_starrysky_1() : piece(standing) {}
};
CRYSTAL_KIND(road_starrysky_1, play::road, "spr_road_starrysky");

struct road_starrysky_2_1 : with_glyph<piece> {
    road_starrysky_2_1() : with_glyph(bridge) { glyph = "spr_road_starrysky_bridge_glyph"; }
};
CRYSTAL_KIND(road_starrysky_2_1, play::road, "spr_road_starrysky_bridge");

// Not road itself: it lays its bridge piece for 16 frames, then takes it for 60, counted from
// its own creation. Between the two it shows where the bridge will come, brighter as it nears.
struct road_starrysky_2 : engine::Entity {
    engine::EntityId piece_id = 0;

    void on_create() override {
        frame_speed = 0;
        depth = 40;  // over the rims of the road it joins, under every face
        lay();
    }
    void on_timer(int n) override {
        if (n == 0) {
            world().remove(piece_id);
            timers[1] = bridge_off;
        } else if (n == 1) {
            lay();
        }
    }
    // Where the bridge will come: a faint band with dashed sides, brightening over the last
    // 20 frames before it does.
    void on_draw(engine::DrawList& d) override {
        const engine::Sprite* s = sprite();
        if (!s) return;
        const double w = s->width * sx, h = s->height * sy;
        const double l = std::min(x, x + w), t = std::min(y, y + h);
        const double r = std::max(x, x + w), b = std::max(y, y + h);
        const int left = timers[1];
        const double nearing = left > 0 && left <= 20 ? (20.0 - left) / 20.0 : 0;
        const engine::Rgb c = starrysky_colour.rgb(), rim = lifted(c, 0.55);
        d.rect(l, t, r, b, c, 0.16 + 0.3 * nearing);
        const double dash = 12, gap = 8, edge = 3;
        for (double y0 = t; y0 < b; y0 += dash + gap) {
            const double y1 = std::min(b, y0 + dash);
            d.rect(l, y0, l + edge, y1, rim, 0.55 + 0.45 * nearing);
            d.rect(r - edge, y0, r, y1, rim, 0.55 + 0.45 * nearing);
        }
    }

  private:
    void lay() {
        sx = 0.8;
        sy = 2;
        engine::Entity& p = world().create<road_starrysky_2_1>(x, y);
        p.sx = 0.8;
        p.sy = 2;
        piece_id = p.id();
        timers[0] = bridge_on;
    }
};
CRYSTAL_KIND(road_starrysky_2, engine::Entity, "spr_road_starrysky");

struct road_starrysky_3 : with_glyph<piece> {
    road_starrysky_3() : with_glyph(riding) {
        glyph = "spr_road_starrysky_3_glyph";
        depth = -0.5;  // a moving piece shows its glyph over the standing road it passes
    }
};
CRYSTAL_KIND(road_starrysky_3, play::road, "spr_road_starrysky_3");

struct road_starrysky_4 : spinning_piece {
    road_starrysky_4() : spinning_piece(2, {}) {}
};
CRYSTAL_KIND(road_starrysky_4, play::road, "spr_road_starrysky_cross");

struct road_starrysky_5 : spinning_piece {
    road_starrysky_5() : spinning_piece(3, "path_starrysky_2") {}
};
CRYSTAL_KIND(road_starrysky_5, play::road, "spr_road_starrysky_cross");

struct road_starrysky_6 : spinning_piece {
    road_starrysky_6() : spinning_piece(-4, {}) {}
};
CRYSTAL_KIND(road_starrysky_6, play::road, "spr_road_starrysky_cross");

struct road_starrysky_7 : spinning_piece {
    road_starrysky_7() : spinning_piece(3, "path_starrysky_3") {}
};
CRYSTAL_KIND(road_starrysky_7, play::road, "spr_road_starrysky_cross");

struct road_starrysky_8 : spinning_piece {
    road_starrysky_8() : spinning_piece(2, "path_starrysky_4") {}
};
CRYSTAL_KIND(road_starrysky_8, play::road, "spr_road_starrysky_cross");

// Road until it is gone: from the first frame the crystal touches it, it loses 0.1 opacity a
// frame whether the crystal stays or not, and goes 10 frames later.
struct road_starrysky_9 : with_glyph<piece> {
    road_starrysky_9() : with_glyph(standing) {
        glyph = "spr_road_starrysky_9_glyph";
        glyph_opacity = 0.7;
    }
    double touched = 0;

    void on_create() override {
        with_glyph::on_create();
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override { touched = 1; }
    void on_step() override {
        with_glyph::on_step();
        if (touched == 0) return;
        alpha -= 0.1;
        if (engine::reached(alpha, 0) || alpha < 0) world().remove(*this);
    }
    void describe(engine::Fields& f) override {
        with_glyph::describe(f);
        f.add("touched", touched);
    }
};
CRYSTAL_KIND(road_starrysky_9, play::road, "spr_road_starrysky_9");

// Cloud road in the night: the sky's cloud, a little cooler.
struct road_starrysky_cloud_1 : cloud_piece {
    void on_create() override {
        cloud_piece::on_create();
        tint = {222, 228, 255};
    }
};
CRYSTAL_KIND(road_starrysky_cloud_1, play::road_cloud, "spr_road_sky_cloud");

}  // namespace levels
