// Collision geometry: transforms, placed shapes, bounds, containment and overlap.
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

Shape rect(double x1, double y1, double x2, double y2) {
    return {Shape::Type::rect, {x1, y1}, {x2, y2}, {}};
}
Shape ellipse(double cx, double cy, double rx, double ry) {
    return {Shape::Type::ellipse, {cx, cy}, {rx, ry}, {}};
}
Shape polygon(std::vector<Vec2> pts) {
    return {Shape::Type::polygon, {}, {}, std::move(pts)};
}

Transform at(double x, double y, double angle = 0, double sx = 1, double sy = 1, double ox = 0,
             double oy = 0) {
    Transform t;
    t.x = x, t.y = y, t.angle = angle, t.sx = sx, t.sy = sy, t.origin_x = ox, t.origin_y = oy;
    return t;
}

constexpr double root_half = std::numbers::sqrt2 / 2;

struct ApplyCase {
    std::string name;
    Transform t;
    Vec2 in, out;
};

TEST(TransformTest, MapsSpritePixelsIntoTheRoom) {
    const std::vector<ApplyCase> cases = {
        {"identity", at(0, 0), {3, 4}, {3, 4}},
        {"quarter turn sends +x up", at(0, 0, 90), {1, 0}, {0, -1}},
        {"quarter turn sends +y right", at(0, 0, 90), {0, 1}, {1, 0}},
        {"minus ninety is three quarters", at(0, 0, -90), {1, 0}, {0, 1}},
        {"eighth turn", at(0, 0, 45), {1, 0}, {root_half, -root_half}},
        {"origin, scale, position", at(10, 20, 0, 2, -1, 2, 3), {5, 5}, {16, 18}},
        {"mirror then turn", at(0, 0, 90, -1, 1), {1, 0}, {0, 1}},
        {"origin pixel lands on position", at(7, 9, 33, 3, -2, 4, 5), {4, 5}, {7, 9}},
    };
    for (const auto& c : cases) {
        Vec2 got = c.t.apply(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-12) << c.name;
        EXPECT_NEAR(got.y, c.out.y, 1e-12) << c.name;
    }
}

struct OverlapCase {
    std::string name;
    Shape a;
    Transform ta;
    Shape b;
    Transform tb;
    bool boxes_meet;  // states the premise, so a near miss really is one the box test lets by
    bool expected;
};

void check_overlaps(const std::vector<OverlapCase>& cases) {
    for (const auto& c : cases) {
        PlacedShape pa = place(c.a, c.ta), pb = place(c.b, c.tb);
        EXPECT_EQ(bounds(pa).intersects(bounds(pb)), c.boxes_meet) << c.name;
        EXPECT_EQ(overlap(pa, pb), c.expected) << c.name;
        EXPECT_EQ(overlap(pb, pa), c.expected) << c.name << " (swapped)";
    }
}

TEST(OverlapTest, RotatedPolygons) {
    const double d = root_half;
    check_overlaps({
        // A 10x2 bar standing up after a counter-clockwise quarter turn reaches the block.
        {"turned bar reaches block", rect(0, 0, 10, 2), at(0, 0, 90), rect(0, -8, 2, -6), at(0, 0),
         true, true},
        {"unturned bar misses block", rect(0, 0, 10, 2), at(0, 0), rect(0, -8, 2, -6), at(0, 0),
         false, false},
        {"clockwise bar misses block", rect(0, 0, 10, 2), at(0, 0, -90), rect(0, -8, 2, -6),
         at(0, 0), false, false},
        // A diamond (|x| + |y| <= 7.07) and a square whose corner is inside the diamond's box.
        {"diamond misses square corner", rect(-5, -5, 5, 5), at(0, 0, 45), rect(4, 4, 10, 10),
         at(0, 0), true, false},
        {"diamond meets square corner", rect(-5, -5, 5, 5), at(0, 0, 45), rect(3, 3, 10, 10),
         at(0, 0), true, true},
        // Parallel diagonal bars 2 wide, centre lines offset across the bar.
        {"parallel bars gap", rect(-10, -1, 10, 1), at(0, 0, 45), rect(-10, -1, 10, 1),
         at(3 * d, 3 * d, 45), true, false},
        {"parallel bars touching", rect(-10, -1, 10, 1), at(0, 0, 45), rect(-10, -1, 10, 1),
         at(2 * d, 2 * d, 45), true, true},
        {"crossed bars", rect(-10, -1, 10, 1), at(0, 0, 30), rect(-10, -1, 10, 1), at(0, 0, -30),
         true, true},
        {"clockwise and counter-clockwise winding", polygon({{0, 0}, {10, 0}, {10, 10}}), at(0, 0),
         polygon({{6, 5}, {6, 1}, {9, 1}}), at(0, 0), true, true},
        {"triangle hypotenuse gap", polygon({{0, 0}, {10, 0}, {10, 10}}), at(0, 0),
         polygon({{1, 3}, {4, 6}, {1, 6}}), at(0, 0), true, false},
    });
}

// Quarter turns land on whole pixels exactly, so turned tiles butt against their neighbours
// without a rounding sliver either way.
TEST(BoundsTest, QuarterTurnsAreExact) {
    struct Case {
        double angle;
        Box expected;
    };
    const std::vector<Case> cases = {
        {90, {0, -10, 2, 0}},  {180, {-10, -2, 0, 0}}, {270, {-2, 0, 0, 10}},
        {-90, {-2, 0, 0, 10}}, {450, {0, -10, 2, 0}},
    };
    for (const auto& c : cases) {
        Box b = bounds(place(rect(0, 0, 10, 2), at(0, 0, c.angle)));
        EXPECT_EQ(b.left, c.expected.left) << c.angle;
        EXPECT_EQ(b.top, c.expected.top) << c.angle;
        EXPECT_EQ(b.right, c.expected.right) << c.angle;
        EXPECT_EQ(b.bottom, c.expected.bottom) << c.angle;
    }
}

TEST(OverlapTest, MirroredShapesWithOffCentreOrigin) {
    // Sprite rect 0..10 with origin x 2: mirrored it covers room x 92..102, else 98..108.
    const Transform mirrored = at(100, 50, 0, -1, 1, 2, 0);
    const Transform plain = at(100, 50, 0, 1, 1, 2, 0);
    const Shape bar = rect(0, 0, 10, 4);
    // Triangle mirrored in y: (50,50) (60,50) (50,40), reversing its winding.
    const Shape tri = polygon({{0, 0}, {10, 0}, {0, 10}});
    check_overlaps({
        {"mirrored reaches left probe", bar, mirrored, rect(90, 51, 93, 52), at(0, 0), true, true},
        {"mirrored leaves right probe", bar, mirrored, rect(103, 51, 106, 52), at(0, 0), false,
         false},
        {"plain leaves left probe", bar, plain, rect(90, 51, 93, 52), at(0, 0), false, false},
        {"plain reaches right probe", bar, plain, rect(103, 51, 106, 52), at(0, 0), true, true},
        {"flipped triangle above", tri, at(50, 50, 0, 1, -1), rect(52, 42, 53, 43), at(0, 0), true,
         true},
        {"flipped triangle not below", tri, at(50, 50, 0, 1, -1), rect(52, 57, 53, 58), at(0, 0),
         false, false},
        // A circle wholly inside, clear of every edge, in both windings.
        {"circle inside flipped triangle", tri, at(50, 50, 0, 1, -1), ellipse(0, 0, 1, 1),
         at(53, 47), true, true},
        {"circle inside plain triangle", tri, at(50, 50), ellipse(0, 0, 1, 1), at(53, 53), true,
         true},
        {"mirrored turned ellipse", ellipse(10, 0, 4, 1), at(0, 0, 90, -1, 1), rect(-1, 9, 1, 11),
         at(0, 0), true, true},
        {"mirrored turned ellipse, other side", ellipse(10, 0, 4, 1), at(0, 0, 90, -1, 1),
         rect(-1, -11, 1, -9), at(0, 0), false, false},
    });
    Box b = bounds(place(bar, mirrored));
    EXPECT_DOUBLE_EQ(b.left, 92);
    EXPECT_DOUBLE_EQ(b.right, 102);
    EXPECT_DOUBLE_EQ(b.top, 50);
    EXPECT_DOUBLE_EQ(b.bottom, 54);
}

TEST(OverlapTest, EllipseAgainstRectCorner) {
    // x^2/25 + y^2/100 = 1 after the turn passes exactly through (3, 8); the rect beyond it
    // can only meet the curve at that corner.
    const Shape tall = ellipse(0, 0, 10, 5);
    const Transform turn = at(0, 0, 90);
    check_overlaps({
        {"circle corner near miss", ellipse(0, 0, 5, 5), at(0, 0), rect(3.01, 4.01, 10, 10),
         at(0, 0), true, false},
        {"circle corner touching", ellipse(0, 0, 5, 5), at(0, 0), rect(3, 4, 10, 10), at(0, 0),
         true, true},
        {"circle corner inside", ellipse(0, 0, 5, 5), at(0, 0), rect(2.99, 3.99, 10, 10), at(0, 0),
         true, true},
        {"turned ellipse corner near miss", tall, turn, rect(3.02, 8.02, 10, 12), at(0, 0), true,
         false},
        {"turned ellipse corner touching", tall, turn, rect(3, 8, 10, 12), at(0, 0), true, true},
        {"rect inside large ellipse", ellipse(0, 0, 50, 30), at(0, 0, 20), rect(-1, -1, 1, 1),
         at(0, 0), true, true},
    });
}

// A narrow wedge whose tip sits `gap` beyond a point of an ellipse's boundary, along the outward
// normal. It lies past the tangent line there, so it meets the ellipse only when gap <= 0.
TEST(OverlapTest, GeneralEllipseAgainstTangentWedge) {
    const Transform te = at(40, 30, 37, 1.7, -0.6, 3, 2);
    const PlacedShape e = place(ellipse(5, 1, 12, 7), te);
    ASSERT_TRUE(e.is_ellipse);
    for (double param : {0.3, 1.9, 3.5, 5.2}) {
        Vec2 u{std::cos(param), std::sin(param)};
        Vec2 on{e.centre.x + e.m[0] * u.x + e.m[2] * u.y, e.centre.y + e.m[1] * u.x + e.m[3] * u.y};
        // Normal = M^-T u; only its direction matters.
        Vec2 n{e.m[3] * u.x - e.m[1] * u.y, -e.m[2] * u.x + e.m[0] * u.y};
        double det = e.m[0] * e.m[3] - e.m[2] * e.m[1];
        double len = std::hypot(n.x, n.y) * (det < 0 ? -1 : 1);
        n = {n.x / len, n.y / len};
        Vec2 tan{-n.y, n.x};
        for (auto [gap, hit] : {std::pair{1e-4, false}, {0.0, true}, {-1e-4, true}}) {
            Vec2 tip{on.x + gap * n.x, on.y + gap * n.y};
            Vec2 far{tip.x + 20 * n.x, tip.y + 20 * n.y};
            PlacedShape wedge = place(
                polygon({tip, {far.x + tan.x, far.y + tan.y}, {far.x - tan.x, far.y - tan.y}}),
                at(0, 0));
            EXPECT_EQ(overlap(e, wedge), hit) << "param " << param << " gap " << gap;
            EXPECT_EQ(overlap(wedge, e), hit) << "param " << param << " gap " << gap;
        }
    }
}

// Brute-force oracle for two ellipses written straight from their transforms: the smallest
// value of B's implicit function |local| over A's sampled boundary, or zero if B's centre is in A.
struct EllipseSprite {
    Shape shape;
    Transform t;

    Vec2 boundary(double param) const {
        return t.apply(
            {shape.a.x + shape.b.x * std::cos(param), shape.a.y + shape.b.y * std::sin(param)});
    }
    // Undo the transform and measure against the unit circle.
    double level(Vec2 q) const {
        double r = t.angle * std::numbers::pi / 180;
        double dx = q.x - t.x, dy = q.y - t.y;
        double lx = std::cos(r) * dx - std::sin(r) * dy;
        double ly = std::sin(r) * dx + std::cos(r) * dy;
        double px = lx / t.sx + t.origin_x - shape.a.x, py = ly / t.sy + t.origin_y - shape.a.y;
        return std::hypot(px / shape.b.x, py / shape.b.y);
    }
};

double oracle_level(const EllipseSprite& a, const EllipseSprite& b) {
    if (a.level(b.t.apply(b.shape.a)) <= 1) return 0;
    const int samples = 20000;
    double best = 1e300, best_param = 0;
    for (int i = 0; i < samples; ++i) {
        double p = 2 * std::numbers::pi * i / samples;
        double v = b.level(a.boundary(p));
        if (v < best) best = v, best_param = p;
    }
    // Golden-section refinement around the best sample.
    double lo = best_param - 2 * std::numbers::pi / samples;
    double hi = best_param + 2 * std::numbers::pi / samples;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 100; ++i) {
        double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        if (b.level(a.boundary(m1)) < b.level(a.boundary(m2))) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return std::min(best, b.level(a.boundary((lo + hi) / 2)));
}

class EllipsePairTest : public ::testing::Test {
  protected:
    // Rotated, non-uniformly scaled, one mirrored, both with an off-centre origin.
    EllipseSprite a{ellipse(4, 2, 20, 6), at(100, 80, 35, 1.5, -0.7, 1, 3)};
    EllipseSprite b{ellipse(-2, 1, 9, 3), at(0, 0, -62, 0.8, 2.2, 2, -1)};

    void move_b(Vec2 start, Vec2 dir, double s) {
        b.t.x = start.x + s * dir.x;
        b.t.y = start.y + s * dir.y;
    }
    bool placed_overlap() const { return overlap(place(a.shape, a.t), place(b.shape, b.t)); }
};

TEST(OverlapTest, EllipseWhollyInsideEllipse) {
    // Neither outline comes near the other; only containment makes these overlap.
    check_overlaps({
        {"small inside big", ellipse(0, 0, 2, 1), at(50, 40, 70, 1, -1.5), ellipse(0, 0, 30, 12),
         at(50, 40, -25, 1.2, 0.9), true, true},
        {"small off-centre inside big", ellipse(0, 0, 2, 1), at(55, 42, 10), ellipse(0, 0, 30, 12),
         at(50, 40, -25, 1.2, 0.9), true, true},
        {"small outside big, inside its box", ellipse(0, 0, 2, 1), at(78, 24),
         ellipse(0, 0, 30, 12), at(50, 40, -25, 1.2, 0.9), true, false},
    });
}

TEST_F(EllipsePairTest, SweepAgreesWithSamplingOracle) {
    for (Vec2 dir : {Vec2{1, 0}, Vec2{0.6, 0.8}, Vec2{-0.28, 0.96}}) {
        Vec2 start{100 - 80 * dir.x, 80 - 80 * dir.y};
        int hits = 0, misses = 0;
        for (double s = 0; s <= 160; s += 1) {
            move_b(start, dir, s);
            double level = oracle_level(a, b);
            if (std::abs(level - 1) < 1e-6) continue;  // too close to call by sampling
            bool want = level <= 1;
            EXPECT_EQ(placed_overlap(), want) << "dir " << dir.x << "," << dir.y << " s " << s;
            EXPECT_EQ(overlap(place(b.shape, b.t), place(a.shape, a.t)), want);
            (want ? hits : misses)++;
        }
        EXPECT_GT(hits, 0);
        EXPECT_GT(misses, 0);
    }
}

TEST_F(EllipsePairTest, ContactDistanceMatchesOracle) {
    for (Vec2 dir : {Vec2{1, 0}, Vec2{0.6, 0.8}, Vec2{-0.28, 0.96}}) {
        Vec2 start{100 - 80 * dir.x, 80 - 80 * dir.y};
        // Bisect the first contact along the approach using the exact test.
        double lo = 0, hi = 80;
        move_b(start, dir, lo);
        ASSERT_FALSE(placed_overlap());
        move_b(start, dir, hi);
        ASSERT_TRUE(placed_overlap());
        for (int i = 0; i < 60; ++i) {
            double mid = (lo + hi) / 2;
            move_b(start, dir, mid);
            (placed_overlap() ? hi : lo) = mid;
        }
        move_b(start, dir, hi);
        EXPECT_NEAR(oracle_level(a, b), 1, 1e-7) << "dir " << dir.x << "," << dir.y;
        // A hair either side is a clear hit and a clear near miss.
        move_b(start, dir, hi - 1e-3);
        EXPECT_GT(oracle_level(a, b), 1);
        EXPECT_FALSE(placed_overlap());
        move_b(start, dir, hi + 1e-3);
        EXPECT_LT(oracle_level(a, b), 1);
        EXPECT_TRUE(placed_overlap());
    }
}

TEST(OverlapTest, ZeroScaleCollapsesToSegmentsAndPoints) {
    const Shape bar = rect(0, 0, 10, 4);
    // Width zero: the segment x = 50, y 50..54.
    const Transform flat = at(50, 50, 0, 0, 1);
    check_overlaps({
        // Collinear segments are only told apart along their own direction; the box test would
        // catch it first, but overlap() must be exact on its own.
        {"collinear segments apart", bar, flat, bar, at(50, 56, 0, 0, 1), false, false},
        {"collinear segments overlapping", bar, flat, bar, at(50, 53, 0, 0, 1), true, true},
        {"segment end meets segment end", bar, flat, bar, at(50, 54, 0, 0, 1), true, true},
        {"segment across rect", bar, flat, rect(45, 51, 55, 52), at(0, 0), true, true},
        // Turned 45 degrees: the segment (50,50)-(52.8,52.8) passes above the rect's corner.
        {"turned segment past rect corner", bar, at(50, 50, 45, 0, 1), rect(52, 50, 55, 51.9),
         at(0, 0), true, false},
        {"turned segment through rect", bar, at(50, 50, 45, 0, 1), rect(51, 50, 55, 51.9), at(0, 0),
         true, true},
        {"flat ellipse misses point past its end", ellipse(0, 0, 5, 3), at(0, 0, 0, 1, 0),
         rect(6, 0, 6, 0), at(0, 0), false, false},
        {"flat ellipse holds point on it", ellipse(0, 0, 5, 3), at(0, 0, 0, 1, 0),
         rect(4.9, 0, 4.9, 0), at(0, 0), true, true},
        {"turned flat ellipse through circle", ellipse(0, 0, 5, 3), at(0, 0, 30, 1, 0),
         ellipse(0, 0, 1, 1), at(4 * 0.866, -4 * 0.5), true, true},
        {"turned flat ellipse beside circle", ellipse(0, 0, 5, 3), at(0, 0, 30, 1, 0),
         ellipse(0, 0, 1, 1), at(1.2 * 0.5, 1.2 * 0.866), true, false},
        {"point ellipse in circle", ellipse(0, 0, 5, 3), at(2, 2, 0, 0, 0), ellipse(0, 0, 3, 3),
         at(0, 0), true, true},
        {"point ellipse outside circle", ellipse(0, 0, 5, 3), at(2.2, 2.2, 0, 0, 0),
         ellipse(0, 0, 3, 3), at(0, 0), true, false},
        {"point against point", bar, at(5, 5, 0, 0, 0), bar, at(5, 5, 0, 0, 0), true, true},
        {"point apart from point", bar, at(5, 5, 0, 0, 0), bar, at(5, 5.5, 0, 0, 0), false, false},
    });
    PlacedShape seg = place(ellipse(1, 0, 5, 3), at(10, 10, 90, 2, 0));
    ASSERT_FALSE(seg.is_ellipse);
    ASSERT_EQ(seg.polygon.size(), 2u);
    // Radius 5 doubled to 10 and turned upright, about the centre (10, 8): the sprite centre is
    // 1 pixel right of the origin, 2 after scaling, and the turn sends it up.
    Box b = bounds(seg);
    EXPECT_NEAR(b.left, 10, 1e-12);
    EXPECT_NEAR(b.right, 10, 1e-12);
    EXPECT_NEAR(b.top, -2, 1e-12);
    EXPECT_NEAR(b.bottom, 18, 1e-12);
}

struct ContainsCase {
    std::string name;
    Shape s;
    Transform t;
    Vec2 p;
    bool expected;
};

TEST(ContainsTest, PointsInsideOnAndOutside) {
    const Transform turned = at(100, 100, 30, 1, 1, 5, 2);
    const Shape bar = rect(0, 0, 10, 4);
    Vec2 corner = turned.apply({10, 4});
    Vec2 centre = turned.apply({5, 2});
    Vec2 out{corner.x + 1e-3 * (corner.x - centre.x), corner.y + 1e-3 * (corner.y - centre.y)};
    const Transform oval = at(0, 0, 90, 2, 1);  // radii 6 along y, 2 along x after the turn
    const std::vector<ContainsCase> cases = {
        {"turned rect centre", bar, turned, centre, true},
        {"turned rect corner", bar, turned, corner, true},
        {"just past turned rect corner", bar, turned, out, false},
        {"unturned corner not in turned rect", bar, turned,
         at(100, 100, 0, 1, 1, 5, 2).apply({10, 4}), false},
        {"circle box corner", ellipse(0, 0, 5, 5), at(0, 0), {4, 4}, false},
        {"circle rim", ellipse(0, 0, 5, 5), at(0, 0), {3, -4}, true},
        {"oval top", ellipse(0, 0, 3, 2), oval, {0, -6}, true},
        {"oval right rim", ellipse(0, 0, 3, 2), oval, {2, 0}, true},
        {"oval past right rim", ellipse(0, 0, 3, 2), oval, {2.01, 0}, false},
        {"segment holds its midpoint", bar, at(50, 50, 0, 0, 1), {50, 52}, true},
        {"segment line beyond its end", bar, at(50, 50, 0, 0, 1), {50, 54.5}, false},
        {"square listed the other way round",
         polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}),
         at(0, 0),
         {5, 5},
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contains(place(c.s, c.t), c.p), c.expected) << c.name;
    }
}

TEST(BoundsTest, TurnedEllipseMatchesSampledOutline) {
    const Shape s = ellipse(3, -2, 15, 4);
    const Transform t = at(20, 30, 27, -1.3, 0.9, 1, 1);
    Box b = bounds(place(s, t));
    Box sampled{1e300, 1e300, -1e300, -1e300};
    for (int i = 0; i < 100000; ++i) {
        double p = 2 * std::numbers::pi * i / 100000;
        Vec2 q = t.apply({3 + 15 * std::cos(p), -2 + 4 * std::sin(p)});
        sampled = {std::min(sampled.left, q.x), std::min(sampled.top, q.y),
                   std::max(sampled.right, q.x), std::max(sampled.bottom, q.y)};
    }
    EXPECT_NEAR(b.left, sampled.left, 1e-6);
    EXPECT_NEAR(b.top, sampled.top, 1e-6);
    EXPECT_NEAR(b.right, sampled.right, 1e-6);
    EXPECT_NEAR(b.bottom, sampled.bottom, 1e-6);
}

}  // namespace
}  // namespace engine
