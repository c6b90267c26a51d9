#include "levels/sky/bubbles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/numbers.h"
#include "engine/sprite.h"
#include "play/crystal.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

namespace {

// A gentle breathing, drawn only: the hit area stays where it is.
void draw_breathing(const engine::Entity& e, engine::DrawList& d, double phase) {
    engine::SpriteDraw s;
    s.sprite = e.sprite();
    s.x = e.x;
    s.y = e.y;
    const double t = static_cast<double>(e.world().frame_count()) / 30.0 * 2.4 + phase;
    s.sx = s.sy = 1 + 0.06 * std::sin(t);
    s.alpha = e.alpha;
    s.tint = e.tint;
    d.sprite(s);
}

}  // namespace

void sky_paopao::on_create() {
    frame_speed = 0;
    depth = -5;
    listen_overlap<play::game_crystal>();
}

void sky_paopao::on_overlap(engine::Entity& other) {
    state::GameState& s = state::g();
    if (s.paopao != 0) return;
    engine::World& w = world();
    w.remove(*this);
    state::play_sound(w, "snd_paopao");
    s.paopao = 1;
    other.timers[10] = 1;  // the crystal puts on the bubble picture
}

void sky_paopao::on_draw(engine::DrawList& d) {
    draw_breathing(*this, d, 0);
}

void sky_paopao_destroy::on_create() {
    frame_speed = 0;
    depth = -5;
    listen_overlap<play::game_crystal>();
}

void sky_paopao_destroy::on_overlap(engine::Entity& other) {
    state::GameState& s = state::g();
    if (s.paopao != 1) return;
    engine::World& w = world();
    w.remove(*this);
    state::play_sound(w, "snd_paopao_destroy");
    s.paopao = 0;
    other.timers[10] = 1;  // the bubble picture goes
}

void sky_paopao_destroy::on_draw(engine::DrawList& d) {
    draw_breathing(*this, d, 1.6);
}

void cloud_piece::on_create() {
    frame_speed = 0;
    depth = -1;  // a cloud that meets solid road lies over it
}

cloud_piece::Box cloud_piece::box() const {
    const engine::Sprite* s = sprite();
    const double w = (s ? s->width : 100) * sx, h = (s ? s->height : 100) * sy;
    const double ox = (s ? s->origin_x : 0) * sx, oy = (s ? s->origin_y : 0) * sy;
    const double l = x - ox, t = y - oy;
    return {std::min(l, l + w), std::min(t, t + h), std::max(l, l + w), std::max(t, t + h)};
}

namespace {

constexpr engine::Rgb cloud_outline{150, 186, 226};
constexpr engine::Rgb cloud_shadow{14, 32, 78};

engine::Rgb multiply(engine::Rgb a, engine::Rgb b) {
    auto m = [](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<int>(x) * y / 255);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

double puff_radius(const cloud_piece::Box& b) {
    return std::clamp(0.34 * std::min(b.right - b.left, b.bottom - b.top), 4.0, 30.0);
}

// How many puffs, 1.1 radii apart, a stretch of `length` holds, held to 0..most_puffs while
// still a double: a layout may scale a cloud by anything.
int puffs_along(double length, double r) {
    return engine::clamp_int(std::round(length / (1.1 * r)), 0, cloud_piece::most_puffs);
}

// Where n evenly spaced puffs stand between a and b.
double spread(double a, double b, int i, int n) {
    return n == 1 ? (a + b) / 2 : a + (b - a) * i / (n - 1);
}

}  // namespace

std::array<cloud_piece::Box, 2> cloud_piece::body() const {
    const Box b = box();
    const double r = puff_radius(b);
    const double near = 0.45 * r, deep = 0.8 * r;  // the corners are the corner puffs'
    return {Box{b.left + near, b.top + deep, b.right - near, b.bottom - deep},
            Box{b.left + deep, b.top + near, b.right - deep, b.bottom - near}};
}

std::vector<Puff> cloud_piece::puffs() const {
    const Box b = box();
    const double r = puff_radius(b);
    const double w = b.right - b.left, h = b.bottom - b.top;
    // Billowing tops, flatter undersides. Every puff bulges the same small way past the box,
    // no further than the crystal itself may hang over a road's edge.
    const double bulge = 0.3 * r;
    static constexpr double top_sizes[] = {1.0, 0.8, 0.92, 0.76};
    static constexpr double bottom_sizes[] = {0.8, 0.7, 0.76, 0.68};
    std::vector<Puff> out;
    const int across = std::max(2, puffs_along(w - 2 * r, r) + 1);
    for (int i = 0; i < across; ++i) {
        const double cx = spread(b.left + r - bulge, b.right - r + bulge, i, across);
        const double rt = r * top_sizes[i % 4];
        const double rb = r * bottom_sizes[i % 4];
        out.push_back({cx, b.top + rt - bulge, rt});
        out.push_back({cx, b.bottom - rb + bulge, rb});
    }
    const int down = std::max(1, puffs_along(h - 2 * r, r));
    for (int j = 1; j <= down; ++j) {
        const double cy = spread(b.top + r, b.bottom - r, j, down + 2);
        const double rs = r * (j % 2 ? 0.86 : 0.74);
        out.push_back({b.left + rs - bulge, cy, rs});
        out.push_back({b.right - rs + bulge, cy, rs});
    }
    return out;
}

namespace {

// Every visible cloud piece of the room, when `self` is the first of them; else none, so that
// one of them draws them all.
std::vector<const cloud_piece*> clouds_drawn_by(const cloud_piece& self) {
    std::vector<const cloud_piece*> clouds;
    for (play::road_cloud* c : self.world().each<play::road_cloud>())
        if (const auto* p = dynamic_cast<const cloud_piece*>(c); p && p->visible)
            clouds.push_back(p);
    if (clouds.empty() || clouds.front() != &self) clouds.clear();
    return clouds;
}

}  // namespace

void cloud_piece::on_draw_layer(int, engine::DrawList& d) {
    const engine::Sprite* soft = world().sprite("spr_road_sky_cloud_shadow");
    if (!soft) return;
    for (const cloud_piece* c : clouds_drawn_by(*this)) {
        const Box b = c->box();
        d.sprite(engine::SpriteDraw{soft, 0, b.left, b.top + 9, (b.right - b.left) / soft->width,
                                    (b.bottom - b.top) / soft->height, 0, 0.4 * c->alpha,
                                    cloud_shadow});
    }
}

void cloud_piece::on_draw(engine::DrawList& d) {
    // The first cloud piece drawn draws every one, a layer at a time: all outlines, all
    // puffs, all middles. So clouds that overlap merge into one bank without inner edges.
    engine::World& w = world();
    const std::vector<const cloud_piece*> clouds = clouds_drawn_by(*this);
    if (clouds.empty()) return;
    const engine::Sprite* disc = w.sprite("spr_road_sky_cloud_disc");
    const engine::Sprite* puff = w.sprite("spr_road_sky_cloud_puff");
    if (!disc || !puff) return;
    auto circle = [&](const engine::Sprite* s, const Puff& p, double grow, engine::Rgb tint,
                      double a) {
        const double k = (p.r + grow) / (s->width / 2);
        d.sprite(engine::SpriteDraw{s, 0, p.x, p.y, k, k, 0, a, tint});
    };
    for (const cloud_piece* c : clouds)
        for (const Puff& p : c->puffs())
            circle(disc, p, 0, multiply(cloud_outline, c->tint), c->alpha);
    for (const cloud_piece* c : clouds)
        for (const Puff& p : c->puffs()) circle(puff, p, -1.6, c->tint, c->alpha);
    for (const cloud_piece* c : clouds) {
        for (const Box& m : c->body()) d.rect(m.left, m.top, m.right, m.bottom, c->tint, c->alpha);
    }
}

CRYSTAL_KIND(sky_paopao, play::button_next_parents, "spr_sky_paopao");
CRYSTAL_KIND(sky_paopao_destroy, play::button_next_parents, "spr_sky_paopao_destroy");
CRYSTAL_KIND(road_sky_cloud_1, play::road_cloud, "spr_road_sky_cloud");

}  // namespace levels
