// The light show's floor tiles: bursts, flashes, sweeping columns, descending bars and falling
// blocks. Scenery only; they stand behind every road piece, so the black road always reads.

#include <algorithm>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "levels/ball/level.h"
#include "state/game_state.h"

namespace levels {

namespace {

using state::g;

constexpr double field_width = 1280, field_height = 720;

// Drawing depths, back to front: flash, sweeps, bursts, blocks; all of them scenery behind the
// road's glow (docs/style.md), so the black road always reads.
constexpr double flash_depth = 100, sweep_depth = 90, burst_depth = 80, block_depth = 70;

// The tint every tile but the falling block shares, so that they change colour together.
engine::Rgb show_tint() {
    return engine::hsv(g().ball_color, 255, g().ball_black);
}

// A tile of the show. It draws itself only where the field can show it: the show keeps
// hundreds of tiles flying far outside the field until its end.
struct floor_tile : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        if (on_field()) draw_self(d);
    }
    // Tiles never turn, so their box is their picture scaled about its origin.
    bool on_field() const {
        const engine::Sprite* s = sprite();
        if (!s) return false;
        const double x1 = x - s->origin_x * sx, x2 = x + (s->width - s->origin_x) * sx;
        const double y1 = y - s->origin_y * sy, y2 = y + (s->height - s->origin_y) * sy;
        return std::max(x1, x2) > 0 && std::min(x1, x2) < field_width && std::max(y1, y2) > 0 &&
               std::min(y1, y2) < field_height;
    }
};

// A burst's four tiles start on one point and fly apart: drawn at full strength there, the
// four would flash as one bright square. They fade in as they part instead.
struct burst_tile : floor_tile {
    static constexpr double fade_in_frames = 8;
    long born = 0;
    void on_create() override {
        floor_tile::on_create();
        born = world().frame_count();
    }
    void on_draw(engine::DrawList& d) override {
        if (!on_field()) return;
        const double age = static_cast<double>(world().frame_count() - born);
        d.sprite(engine::SpriteDraw{sprite(), drawn_frame(), x, y, sx, sy, angle,
                                    alpha * std::min(1.0, (age + 1) / (fade_in_frames + 1)), tint});
    }
};

}  // namespace

// One of a burst's three outer tiles: `move` 1 flies up-right, 2 down-left, 3 down-right.
struct ball_diban_1_1 : burst_tile {
    double move = 0;
    void on_create() override {
        burst_tile::on_create();
        depth = burst_depth;
        tint = show_tint();
    }
    void on_step() override {
        sx = sy = 2;
        tint = show_tint();
        if (move == 1) {
            x += 20;
            y -= 10;
        } else if (move == 2) {
            x -= 20;
            y += 10;
        } else if (move == 3) {
            x += 20;
            y += 10;
        }
    }
    void describe(engine::Fields& f) override { f.add("move", move); }
};
CRYSTAL_KIND(ball_diban_1_1, engine::Entity, "spr_ball_diban_1");

// A burst's centre tile: it flies up-left and makes the other three at its own point.
struct ball_diban_1 : burst_tile {
    void on_create() override {
        burst_tile::on_create();
        depth = burst_depth;
        sx = sy = 2;
        tint = show_tint();
        for (double m : {1, 2, 3}) world().create<ball_diban_1_1>(x, y).move = m;
    }
    void on_step() override {
        tint = show_tint();
        x -= 20;
        y -= 10;
    }
};
CRYSTAL_KIND(ball_diban_1, engine::Entity, "spr_ball_diban_1");

// The flash: one tile over the whole field.
struct ball_diban_2 : floor_tile {
    void on_create() override {
        floor_tile::on_create();
        depth = flash_depth;
        sx = 20;
        sy = 11;
        tint = show_tint();
    }
    void on_step() override { tint = show_tint(); }
};
CRYSTAL_KIND(ball_diban_2, engine::Entity, "spr_ball_diban_2");

// A sweep tile: scaled to a column or a bar, it steps (step_x, step_y) every 7 frames and goes
// once gone() says it has passed the field.
struct sweep_tile : floor_tile {
    double step_x = 0, step_y = 0;
    // back: placed one step back first, so its first step brings it where it was placed.
    void start_sweep(double scale_x, double scale_y, double dx, double dy, bool back) {
        floor_tile::on_create();
        depth = sweep_depth;
        sx = scale_x;
        sy = scale_y;
        step_x = dx;
        step_y = dy;
        tint = show_tint();
        if (back) {
            x -= dx;
            y -= dy;
        }
        timers[0] = 7;
    }
    virtual bool gone() const = 0;
    void on_step() override {
        tint = show_tint();
        if (gone()) world().remove(*this);
    }
    void on_timer(int n) override {
        if (n != 0) return;
        x += step_x;
        y += step_y;
        timers[0] = 7;
    }
};

// A sweeping column: one column width back, then a column to the right every 7 frames.
struct ball_diban_3 : sweep_tile {
    void on_create() override { start_sweep(1.6, 7.2, 160, 0, true); }
    bool gone() const override { return x >= field_width; }
};
CRYSTAL_KIND(ball_diban_3, engine::Entity, "spr_ball_diban_3");

// A sweeping column that starts where it is placed and goes once it has left the field.
struct ball_diban_3_1 : sweep_tile {
    void on_create() override { start_sweep(1.6, 7.2, 160, 0, false); }
    bool gone() const override { return !on_field(); }
};
CRYSTAL_KIND(ball_diban_3_1, engine::Entity, "spr_ball_diban_3");

// A descending bar: one bar height up, then a bar lower every 7 frames.
struct ball_diban_4 : sweep_tile {
    void on_create() override { start_sweep(12.8, 0.9, 0, 90, true); }
    bool gone() const override { return y >= field_height; }
};
CRYSTAL_KIND(ball_diban_4, engine::Entity, "spr_ball_diban_4");

// A falling block with a hue of its own that keeps turning (the hue circle wraps past 255). It
// falls 10 px a frame down to y 670, and stops for good once it touches another block: the
// columns' four blocks stack on the ones already landed.
struct ball_diban_5 : floor_tile {
    double color = 0;
    double landed = 0;
    void on_create() override {
        floor_tile::on_create();
        depth = block_depth;
        color = 145;
        sx = 1.28;
        sy = 1.14;
        tint = engine::hsv(color, 255, 255);
        timers[0] = 1;
    }
    void on_step() override {
        tint = engine::hsv(color, 255, 255);
        color += 1;
    }
    void on_timer(int n) override {
        if (n != 0) return;
        timers[0] = 1;
        if (landed == 1) return;
        // Only a falling block looks for the others: forty landed ones testing each other
        // every frame would cost the show's busiest frames for nothing.
        if (world().overlapping<ball_diban_5>(*this)) {
            landed = 1;
            return;
        }
        if (y < 670) y += 10;
    }
    void describe(engine::Fields& f) override {
        f.add("color", color);
        f.add("landed", landed);
    }
};
CRYSTAL_KIND(ball_diban_5, engine::Entity, "spr_ball_diban_5");

void burst(engine::World& w, double x, double y) {
    w.create<ball_diban_1>(x, y);
}

}  // namespace levels
