#include "levels/neon/show.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "play/road.h"

namespace levels {

namespace {

// Back to front: the room's backdrop, the shade, the decorations, the glow, the road.
constexpr double shade_depth = 900;
constexpr double decoration_depth = 800;
constexpr double glow_depth = 5;

constexpr double drift = 0.1;

}  // namespace

void neon_black::on_create() {
    frame_speed = 0;
    sx = 128;
    sy = 72;
    depth = shade_depth;
    tint = engine::hsv(140, 255, brightness);
}

void neon_black::on_step() {
    tint = engine::hsv(140, 255, brightness);
}

void neon_black::on_timer(int n) {
    if (n != 0 || !engine::below(brightness, 150)) return;
    brightness += 7.5;
    alpha -= 0.01;
    timers[0] = 1;
}

void neon_bgd::on_create() {
    alpha = 0;
    frame_speed = 0;
    depth = decoration_depth;
    m = world().random().whole(0, 40);
    double h = 0, v = 0;
    if (m < 10) {
        h = drift, v = -drift;
    } else if (m > 10 && m < 20) {
        h = drift, v = drift;
    } else if (m > 20 && m < 30) {
        h = -drift, v = drift;
    } else if (m > 30 && m < 40) {
        h = -drift, v = -drift;
    }
    set_velocity(h, v);
}

void neon_bgd::on_step() {
    // The fade-in runs once: afterwards the init entity's blink alone sets the opacity.
    if (!faded_in) {
        alpha = std::min(1.0, alpha + 0.05);
        if (engine::reached(alpha, 1)) {
            alpha = 1;
            faded_in = true;
        }
    }
    tint = engine::hsv(color, 255, 255);
}

void neon_bgd::describe(engine::Fields& f) {
    f.add("color", color);
    f.add("m", m);
}

void neon_glow::on_create() {
    depth = glow_depth;
}

namespace {

// The glow is lighter than the road, so a blue road keeps its edge on the blue shade.
engine::Rgb lighter(engine::Rgb c) {
    auto up = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * 0.5); };
    return {up(c.r), up(c.g), up(c.b)};
}

struct Box {
    double left, top, right, bottom;
};

// Draws the union of boxes once: where two halos overlap, the ring would otherwise show
// twice as bright, marking every join of the road.
void draw_union(engine::DrawList& d, const std::vector<Box>& boxes, engine::Rgb colour,
                double alpha) {
    std::vector<double> xs;
    for (const Box& b : boxes) {
        xs.push_back(b.left);
        xs.push_back(b.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<std::pair<double, double>> spans;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double l = xs[i], r = xs[i + 1];
        spans.clear();
        for (const Box& b : boxes)
            if (b.left <= l && b.right >= r) spans.emplace_back(b.top, b.bottom);
        std::sort(spans.begin(), spans.end());
        for (std::size_t j = 0; j < spans.size();) {
            double top = spans[j].first, bottom = spans[j].second;
            for (++j; j < spans.size() && spans[j].first <= bottom; ++j)
                bottom = std::max(bottom, spans[j].second);
            d.rect(l, top, r, bottom, colour, alpha);
        }
    }
}

}  // namespace

void neon_glow::on_draw(engine::DrawList& d) {
    // Margins and strengths of the halo's rings, innermost first.
    static constexpr struct {
        double margin, alpha;
    } rings[] = {{2.5, 0.85}, {6, 0.22}, {11, 0.11}, {18, 0.06}, {26, 0.035}};
    // Pieces of one colour and opacity share their halo.
    struct Group {
        engine::Rgb colour;
        double alpha;
        std::vector<Box> boxes;
    };
    std::vector<Group> groups;
    for (const play::road* r : world().each<play::road>()) {
        const engine::Sprite* s = r->sprite();
        const double alpha = std::min(1.0, r->alpha);
        if (!s || !r->visible || alpha <= 0) continue;
        // Turning pieces have a halo picture of their own shape, turned with them.
        if (r->angle != 0 || s->origin_x != 0 || s->origin_y != 0) {
            if (const engine::Sprite* halo = world().sprite(s->name + "_glow")) {
                engine::SpriteDraw h;
                h.sprite = halo;
                h.x = r->x;
                h.y = r->y;
                h.sx = r->sx;
                h.sy = r->sy;
                h.angle = r->angle;
                h.alpha = alpha;
                h.tint = lighter(r->tint);
                d.sprite(h);
            }
            continue;
        }
        const Box box{r->x, r->y, r->x + s->width * r->sx, r->y + s->height * r->sy};
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.colour == r->tint && std::abs(g.alpha - alpha) < 0.01;
        });
        if (g == groups.end()) {
            groups.push_back({r->tint, alpha, {}});
            g = groups.end() - 1;
        }
        g->boxes.push_back(box);
    }
    std::vector<Box> grown;
    for (const Group& g : groups)
        for (const auto& ring : rings) {
            grown.clear();
            for (const Box& b : g.boxes)
                grown.push_back({b.left - ring.margin, b.top - ring.margin, b.right + ring.margin,
                                 b.bottom + ring.margin});
            draw_union(d, grown, lighter(g.colour), ring.alpha * g.alpha);
        }
}

CRYSTAL_KIND(neon_black, engine::Entity, "spr_neon_black");
CRYSTAL_KIND(neon_bgd, engine::Entity, "spr_neon_bgd");
CRYSTAL_KIND(neon_glow, engine::Entity);

}  // namespace levels
