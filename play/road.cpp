// The two road parent kinds, and how every road piece draws its rim and glow.

#include "play/road.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sprite.h"

namespace play {

namespace {

// docs/style.md: the rim is 3 pixels of the road's colour lifted towards white, the glow two
// faint bands of the colour itself; both stand well behind every face.
constexpr double rim_width = 3;
constexpr double glow_bands[][2] = {{6, 0.16}, {12, 0.08}};  // reach, opacity
constexpr double rim_behind = 50, glow_behind = 60;
constexpr double rim_lift = 0.55;

engine::Rgb lifted(engine::Rgb c, double towards_white) {
    auto mix = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(v + (255 - v) * towards_white));
    };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

// A fading piece lets its own rim show through its face; the rim fades faster than the face.
double underlay_alpha(double alpha) {
    return alpha * alpha * alpha;
}

// The piece's rectangle grown by `grow` pixels on every side, drawn with a plain white box.
void grown_box(engine::DrawList& d, const engine::Entity& e, const engine::Sprite& box, double grow,
               engine::Rgb colour, double alpha) {
    const engine::Sprite& s = *e.sprite();
    const engine::Shape& r = s.shapes.front();
    const double x1 = (r.a.x - s.origin_x) * e.sx, x2 = (r.b.x - s.origin_x) * e.sx;
    const double y1 = (r.a.y - s.origin_y) * e.sy, y2 = (r.b.y - s.origin_y) * e.sy;
    const double left = std::min(x1, x2) - grow, right = std::max(x1, x2) + grow;
    const double top = std::min(y1, y2) - grow, bottom = std::max(y1, y2) + grow;
    const double rad = e.angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    engine::SpriteDraw b;
    b.sprite = &box;
    // The box's own origin is its top-left corner: put it at the grown corner, turned.
    b.x = e.x + c * left + sn * top;
    b.y = e.y - sn * left + c * top;
    b.sx = (right - left) / box.width;
    b.sy = (bottom - top) / box.height;
    b.angle = e.angle;
    b.alpha = alpha;
    b.tint = colour;
    d.sprite(b);
}

void companion(engine::DrawList& d, const engine::Entity& e, const engine::Sprite& s,
               engine::Rgb colour, double alpha) {
    engine::SpriteDraw c;
    c.sprite = &s;
    c.x = e.x;
    c.y = e.y;
    c.sx = e.sx;
    c.sy = e.sy;
    c.angle = e.angle;
    c.alpha = alpha;
    c.tint = colour;
    d.sprite(c);
}

}  // namespace

const road::Art& road::art() {
    if (art_.of == sprite()) return art_;
    art_ = Art{};
    art_.of = sprite();
    if (!art_.of) return art_;
    const std::string name = art_.of->name;
    art_.rim = world().sprite(name + "_rim");
    art_.glow = world().sprite(name + "_glow");
    art_.box = !art_.rim && art_.of->shapes.size() == 1 &&
               art_.of->shapes.front().type == engine::Shape::Type::rect;
    return art_;
}

double road::layer_depth(int layer) const {
    return depth + (layer == 0 ? glow_behind : rim_behind);
}

void road::on_draw_layer(int layer, engine::DrawList& d) {
    const Art& a = art();
    const double fade = underlay_alpha(alpha);
    if (fade <= 0.001) return;
    if (a.box) {
        const engine::Sprite* box = world().sprite("spr_road_edge");
        if (!box) return;
        if (layer == 0) {
            for (const auto& band : glow_bands)
                grown_box(d, *this, *box, band[0], tint, band[1] * fade);
        } else {
            grown_box(d, *this, *box, rim_width, lifted(tint, rim_lift), fade);
        }
        return;
    }
    if (layer == 0 && a.glow) companion(d, *this, *a.glow, tint, fade);
    if (layer == 1 && a.rim) companion(d, *this, *a.rim, lifted(tint, rim_lift), fade);
}

CRYSTAL_KIND(road, engine::Entity);
CRYSTAL_KIND(road_cloud, engine::Entity);

}  // namespace play
