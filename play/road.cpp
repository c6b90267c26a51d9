// The two road parent kinds, and how every road piece draws its rim and glow.

#include "play/road.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/sprite.h"

namespace play {

namespace {

// docs/style.md: the rim is 3 pixels of the road's colour lifted towards white, the glow two
// faint bands of the colour itself; both stand well behind every face.
constexpr double rim_width = 3;
constexpr double glow_bands[][2] = {{6, 0.16}, {12, 0.08}};  // reach, opacity
constexpr double rim_behind = 50, glow_behind = 60;
constexpr double rim_lift = 0.55;
// A dark road (the deep blue of neon's second phase) on a light backdrop would keep a dark rim:
// its rim is lifted further, until it is light enough to stand out 3:1 against a backdrop as
// light as neon's brightened shade.
constexpr double rim_luminance = 0.5, rim_lift_most = 0.9;
constexpr double dark_road = 0.12, dark_rim_width = 5;

engine::Rgb lifted(engine::Rgb c, double towards_white) {
    auto mix = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(v + (255 - v) * towards_white));
    };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

double linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(engine::Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// A dark road leans on its rim wherever it crosses a backdrop of its own lightness, so its rim
// is wider.
double rim_width_for(engine::Rgb tint) {
    return luminance(tint) < dark_road ? dark_rim_width : rim_width;
}

engine::Rgb rim_colour(engine::Rgb tint) {
    double lift = rim_lift;
    engine::Rgb rim = lifted(tint, lift);
    while (luminance(rim) < rim_luminance && lift < rim_lift_most) {
        lift = std::min(rim_lift_most, lift + 0.05);
        rim = lifted(tint, lift);
    }
    return rim;
}

// A fading piece lets its own rim show through its face; the rim fades faster than the face.
double underlay_alpha(double alpha) {
    return alpha * alpha * alpha;
}

// A rectangle in a piece's own (unturned) frame, relative to a point.
struct Local {
    double left, top, right, bottom;
};

// The piece's rectangle relative to its position, grown by `grow` pixels on every side.
Local local_box(const engine::Entity& e, double grow) {
    const engine::Sprite& s = *e.sprite();
    const engine::Shape& r = s.shapes.front();
    const double x1 = (r.a.x - s.origin_x) * e.sx, x2 = (r.b.x - s.origin_x) * e.sx;
    const double y1 = (r.a.y - s.origin_y) * e.sy, y2 = (r.b.y - s.origin_y) * e.sy;
    return {std::min(x1, x2) - grow, std::min(y1, y2) - grow, std::max(x1, x2) + grow,
            std::max(y1, y2) + grow};
}

// A plain white box covering `r`, given in the frame turned by `angle` around (ox, oy).
void box_at(engine::DrawList& d, const engine::Sprite& box, double ox, double oy, double angle,
            const Local& r, engine::Rgb colour, double alpha) {
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    engine::SpriteDraw b;
    b.sprite = &box;
    // The box's own origin is its top-left corner: put it at the rectangle's corner, turned.
    b.x = ox + c * r.left + sn * r.top;
    b.y = oy - sn * r.left + c * r.top;
    b.sx = (r.right - r.left) / box.width;
    b.sy = (r.bottom - r.top) / box.height;
    b.angle = angle;
    b.alpha = alpha;
    b.tint = colour;
    d.sprite(b);
}

void grown_box(engine::DrawList& d, const engine::Entity& e, const engine::Sprite& box, double grow,
               engine::Rgb colour, double alpha) {
    box_at(d, box, e.x, e.y, e.angle, local_box(e, grow), colour, alpha);
}

// The union of rectangles as rectangles that do not overlap: cut into slabs at every left and
// right edge, merge what covers each slab, then join slabs that carry the same span.
std::vector<Local> disjoint_union(const std::vector<Local>& rects) {
    std::vector<double> xs;
    for (const Local& r : rects) {
        xs.push_back(r.left);
        xs.push_back(r.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Local> out, open;  // open: spans of the slab before, still growing rightwards
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double a = xs[i], b = xs[i + 1];
        std::vector<std::pair<double, double>> spans;
        for (const Local& r : rects)
            if (r.left <= a && r.right >= b) spans.emplace_back(r.top, r.bottom);
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<double, double>> merged;
        for (const auto& sp : spans) {
            if (!merged.empty() && sp.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, sp.second);
            else
                merged.push_back(sp);
        }
        std::vector<Local> next;
        for (const auto& m : merged) {
            auto same = std::find_if(open.begin(), open.end(), [&](const Local& o) {
                return o.top == m.first && o.bottom == m.second && o.right == a;
            });
            if (same != open.end()) {
                Local grown = *same;
                grown.right = b;
                open.erase(same);
                next.push_back(grown);
            } else {
                next.push_back({a, m.first, b, m.second});
            }
        }
        out.insert(out.end(), open.begin(), open.end());
        open = std::move(next);
    }
    out.insert(out.end(), open.begin(), open.end());
    return out;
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

bool road::glows_with(road& other) {
    if (!other.visible || other.layer_count() != 2 || !other.art().box) return false;
    return other.outline_colour() == outline_colour() && other.angle == angle &&
           other.depth == depth && other.alpha == alpha;
}

// Pieces of one colour, turn and depth that stand side by side would each draw their glow over
// the other's, twice as bright where they join: the first of them draws the glow of all of
// them, as one surface, and the others draw none.
void road::draw_glow(engine::DrawList& d, const engine::Sprite& box, double fade) {
    std::vector<road*> group;
    for (road* r : world().each<road>()) {
        if (r != this && !glows_with(*r)) continue;
        if (r->id() < id()) return;  // an earlier piece draws this glow
        group.push_back(r);
    }
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    for (const auto& band : glow_bands) {
        std::vector<Local> rects;
        for (road* r : group) {
            // The piece's rectangle in this piece's turned frame.
            const double dx = r->x - x, dy = r->y - y;
            const double u = c * dx - sn * dy, v = sn * dx + c * dy;
            Local l = local_box(*r, band[0]);
            rects.push_back({l.left + u, l.top + v, l.right + u, l.bottom + v});
        }
        for (const Local& part : disjoint_union(rects))
            box_at(d, box, x, y, angle, part, outline_colour(), band[1] * fade);
    }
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
        if (layer == 0)
            draw_glow(d, *box, fade);
        else
            grown_box(d, *this, *box, rim_width_for(outline_colour()), rim_colour(outline_colour()),
                      fade);
        return;
    }
    if (layer == 0 && a.glow) companion(d, *this, *a.glow, outline_colour(), fade);
    if (layer == 1 && a.rim) companion(d, *this, *a.rim, rim_colour(outline_colour()), fade);
}

CRYSTAL_KIND(road, engine::Entity);
CRYSTAL_KIND(road_cloud, engine::Entity);

}  // namespace play
