// Collision geometry: placing sprite shapes into the room and exact overlap tests.
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// Touching counts as overlapping; this absorbs rounding, relative to the size of the numbers.
constexpr double touch_tolerance = 1e-9;
// Below this |det| / |M|^2 an ellipse is too thin to invert reliably and becomes a segment.
constexpr double degenerate_ratio = 1e-12;

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(double k, Vec2 a) {
    return {k * a.x, k * a.y};
}
double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
double length(Vec2 a) {
    return std::hypot(a.x, a.y);
}

// Column-major 2x2: m[0], m[1] is the first column.
struct Mat2 {
    double m[4];
    Vec2 operator*(Vec2 v) const { return {m[0] * v.x + m[2] * v.y, m[1] * v.x + m[3] * v.y}; }
    double det() const { return m[0] * m[3] - m[2] * m[1]; }
    Mat2 inverse() const {
        double d = det();
        return {{m[3] / d, -m[1] / d, -m[2] / d, m[0] / d}};
    }
    Mat2 operator*(const Mat2& o) const {
        Vec2 c0 = *this * Vec2{o.m[0], o.m[1]};
        Vec2 c1 = *this * Vec2{o.m[2], o.m[3]};
        return {{c0.x, c0.y, c1.x, c1.y}};
    }
};

Mat2 matrix_of(const PlacedShape& s) {
    return {{s.m[0], s.m[1], s.m[2], s.m[3]}};
}

// Quarter turns are common and must stay exact, so cos(90) is 0 and not 6e-17.
void cos_sin(double degrees, double& c, double& s) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d == 0) {
        c = 1, s = 0;
    } else if (d == 90) {
        c = 0, s = 1;
    } else if (d == 180) {
        c = -1, s = 0;
    } else if (d == 270) {
        c = 0, s = -1;
    } else {
        double r = d * std::numbers::pi / 180.0;
        c = std::cos(r), s = std::sin(r);
    }
}

// The linear part of a transform: rotate_ccw(angle) * diag(sx, sy), with y down.
Mat2 linear_part(const Transform& t) {
    double c, s;
    cos_sin(t.angle, c, s);
    return {{c * t.sx, -s * t.sx, s * t.sy, c * t.sy}};
}

double magnitude(const std::vector<Vec2>& pts) {
    double big = 1;
    for (Vec2 p : pts) big = std::max({big, std::abs(p.x), std::abs(p.y)});
    return big;
}

// Drop repeated corners, which zero scale produces, so no edge has zero length.
std::vector<Vec2> without_repeats(std::vector<Vec2> pts) {
    std::vector<Vec2> out;
    for (Vec2 p : pts) {
        bool seen =
            std::any_of(out.begin(), out.end(), [&](Vec2 q) { return q.x == p.x && q.y == p.y; });
        if (!seen) out.push_back(p);
    }
    return out;
}

void project(const std::vector<Vec2>& pts, Vec2 axis, double& lo, double& hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (Vec2 p : pts) {
        double d = dot(p, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Edge normals and edge directions. The directions are what separate collinear segments and
// points on a segment's line; for a true polygon they are extra, harmless axes.
void add_axes(const std::vector<Vec2>& pts, std::vector<Vec2>& axes) {
    std::size_t n = pts.size();
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 e = pts[(i + 1) % n] - pts[i];
        double len = length(e);
        if (len == 0) continue;
        Vec2 d = (1 / len) * e;
        axes.push_back(d);
        axes.push_back({-d.y, d.x});
        if (n == 2) break;
    }
}

bool polygons_overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.empty() || b.empty()) return false;
    double eps = touch_tolerance * std::max(magnitude(a), magnitude(b));
    std::vector<Vec2> axes;
    add_axes(a, axes);
    add_axes(b, axes);
    if (axes.empty()) {
        // Both are single points: no edge to project on, so compare them directly.
        return length(a[0] - b[0]) <= eps;
    }
    for (Vec2 axis : axes) {
        double alo, ahi, blo, bhi;
        project(a, axis, alo, ahi);
        project(b, axis, blo, bhi);
        if (ahi < blo - eps || bhi < alo - eps) return false;
    }
    return true;
}

double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = dot(ab, ab);
    double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return length(p - (a + t * ab));
}

// Unit circle at the origin against a convex polygon of any winding, possibly degenerate.
bool unit_circle_meets_polygon(const std::vector<Vec2>& pts) {
    std::size_t n = pts.size();
    if (n == 0) return false;
    double nearest = length(pts[0]);
    for (std::size_t i = 0; i < n; ++i) {
        nearest = std::min(nearest, distance_to_segment({0, 0}, pts[i], pts[(i + 1) % n]));
    }
    if (nearest <= 1 + touch_tolerance) return true;
    if (n < 3) return false;
    // The circle may sit wholly inside. Only a polygon with real area can contain it; for a
    // flat one every cross product is rounding noise.
    double area2 = 0, extent = 0;
    for (std::size_t i = 0; i < n; ++i) {
        area2 += cross(pts[i], pts[(i + 1) % n]);
        extent = std::max(extent, length(pts[i] - pts[0]));
    }
    if (std::abs(area2) <= degenerate_ratio * extent * extent) return false;
    double sign = area2 > 0 ? 1 : -1;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 e = pts[(i + 1) % n] - pts[i];
        if (sign * cross(e, Vec2{0, 0} - pts[i]) < 0) return false;
    }
    return true;
}

// Root of (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 - 1 by bisection; g is its value at s = 0.
double ellipse_root(double r0, double z0, double z1, double g) {
    double n0 = r0 * z0;
    double s0 = z1 - 1;
    double s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1;
    double s = 0;
    for (int i = 0; i < 200; ++i) {
        s = (s0 + s1) / 2;
        if (s == s0 || s == s1) break;
        double ratio0 = n0 / (s + r0);
        double ratio1 = z1 / (s + 1);
        double v = ratio0 * ratio0 + ratio1 * ratio1 - 1;
        if (v > 0) {
            s0 = s;
        } else if (v < 0) {
            s1 = s;
        } else {
            break;
        }
    }
    return s;
}

// Distance from (y0, y1) to the axis-aligned ellipse with semi-axes e0 >= e1 > 0, for a
// point outside it, in the first quadrant by symmetry.
double distance_to_ellipse(double e0, double e1, double y0, double y1) {
    y0 = std::abs(y0);
    y1 = std::abs(y1);
    if (y1 > 0) {
        if (y0 > 0) {
            double z0 = y0 / e0, z1 = y1 / e1;
            double g = z0 * z0 + z1 * z1 - 1;
            if (g == 0) return 0;
            double r0 = (e0 / e1) * (e0 / e1);
            double s = ellipse_root(r0, z0, z1, g);
            double x0 = r0 * y0 / (s + r0);
            double x1 = y1 / (s + 1);
            return std::hypot(x0 - y0, x1 - y1);
        }
        return std::abs(y1 - e1);
    }
    double numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    if (numer < denom) {
        double xde0 = numer / denom;
        double x0 = e0 * xde0, x1 = e1 * std::sqrt(1 - xde0 * xde0);
        return std::hypot(x0 - y0, x1);
    }
    return std::abs(y0 - e0);
}

// Unit circle at the origin against the ellipse centre + a * disc, a invertible.
bool unit_circle_meets_ellipse(Vec2 centre, const Mat2& a) {
    // Semi-axes and their directions from the eigen-decomposition of a * a^T.
    double p = a.m[0] * a.m[0] + a.m[2] * a.m[2];
    double q = a.m[0] * a.m[1] + a.m[2] * a.m[3];
    double r = a.m[1] * a.m[1] + a.m[3] * a.m[3];
    double big = (p + r) / 2 + std::hypot((p - r) / 2, q);
    double e0 = std::sqrt(big);
    if (e0 == 0) return length(centre) <= 1 + touch_tolerance;
    double e1 = std::abs(a.det()) / e0;  // better than sqrt of the small eigenvalue
    double phi = 0.5 * std::atan2(2 * q, p - r);
    Vec2 u0{std::cos(phi), std::sin(phi)}, u1{-u0.y, u0.x};
    // The origin in the ellipse's own frame.
    double y0 = -dot(centre, u0), y1 = -dot(centre, u1);
    double k0 = y0 / e0, k1 = e1 > 0 ? y1 / e1 : std::numeric_limits<double>::infinity();
    if (k0 * k0 + k1 * k1 <= 1) return true;
    if (e1 == 0) return distance_to_segment({y0, y1}, {-e0, 0}, {e0, 0}) <= 1 + touch_tolerance;
    return distance_to_ellipse(e0, e1, y0, y1) <= 1 + touch_tolerance;
}

bool ellipse_meets_polygon(const PlacedShape& e, const std::vector<Vec2>& poly) {
    Mat2 inv = matrix_of(e).inverse();
    std::vector<Vec2> mapped;
    mapped.reserve(poly.size());
    for (Vec2 p : poly) mapped.push_back(inv * (p - e.centre));
    return unit_circle_meets_polygon(mapped);
}

bool ellipses_meet(const PlacedShape& a, const PlacedShape& b) {
    Mat2 inv = matrix_of(a).inverse();
    return unit_circle_meets_ellipse(inv * (b.centre - a.centre), inv * matrix_of(b));
}

}  // namespace

Vec2 Transform::apply(Vec2 p) const {
    Vec2 local{p.x - origin_x, p.y - origin_y};
    return Vec2{x, y} + linear_part(*this) * local;
}

PlacedShape place(const Shape& s, const Transform& t) {
    PlacedShape out;
    switch (s.type) {
        case Shape::Type::rect: {
            Vec2 corners[4] = {s.a, {s.b.x, s.a.y}, s.b, {s.a.x, s.b.y}};
            std::vector<Vec2> pts;
            for (Vec2 c : corners) pts.push_back(t.apply(c));
            out.polygon = without_repeats(std::move(pts));
            break;
        }
        case Shape::Type::polygon: {
            std::vector<Vec2> pts;
            for (Vec2 p : s.points) pts.push_back(t.apply(p));
            out.polygon = without_repeats(std::move(pts));
            break;
        }
        case Shape::Type::ellipse: {
            Mat2 l = linear_part(t);
            double rx = std::abs(s.b.x), ry = std::abs(s.b.y);
            Mat2 m{{l.m[0] * rx, l.m[1] * rx, l.m[2] * ry, l.m[3] * ry}};
            Vec2 centre = t.apply(s.a);
            double frob2 = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2] + m.m[3] * m.m[3];
            if (std::abs(m.det()) > degenerate_ratio * frob2) {
                out.is_ellipse = true;
                out.centre = centre;
                std::copy(std::begin(m.m), std::end(m.m), out.m);
                break;
            }
            // Rank one: the disc flattens to centre +- w, where |w| is the Frobenius norm
            // (the only singular value) along the longer column.
            Vec2 c0{m.m[0], m.m[1]}, c1{m.m[2], m.m[3]};
            Vec2 col = length(c0) >= length(c1) ? c0 : c1;
            double len = length(col);
            if (len == 0) {
                out.polygon = {centre};
            } else {
                Vec2 w = (std::sqrt(frob2) / len) * col;
                out.polygon = {centre - w, centre + w};
            }
            out.centre = centre;
            break;
        }
    }
    return out;
}

Box bounds(const PlacedShape& s) {
    if (s.is_ellipse) {
        // Each room coordinate is centre + row . u over |u| <= 1, so it reaches |row|.
        double hx = std::hypot(s.m[0], s.m[2]);
        double hy = std::hypot(s.m[1], s.m[3]);
        return {s.centre.x - hx, s.centre.y - hy, s.centre.x + hx, s.centre.y + hy};
    }
    if (s.polygon.empty()) return {};
    Box b{s.polygon[0].x, s.polygon[0].y, s.polygon[0].x, s.polygon[0].y};
    for (Vec2 p : s.polygon) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

bool overlap(const PlacedShape& a, const PlacedShape& b) {
    if (a.is_ellipse && b.is_ellipse) return ellipses_meet(a, b);
    if (a.is_ellipse) return ellipse_meets_polygon(a, b.polygon);
    if (b.is_ellipse) return ellipse_meets_polygon(b, a.polygon);
    return polygons_overlap(a.polygon, b.polygon);
}

bool contains(const PlacedShape& s, Vec2 p) {
    PlacedShape point;
    point.polygon = {p};
    return overlap(s, point);
}

}  // namespace engine
