#pragma once
// Collision geometry: shapes in sprite pixels, placed into the room by an entity's transform,
// and exact overlap tests between them.

#include <optional>
#include <vector>

namespace engine {

struct Vec2 {
    double x = 0, y = 0;
};

// A shape in sprite pixels, as the sprite table gives it.
struct Shape {
    enum class Type { rect, ellipse, polygon };
    Type type = Type::rect;
    // rect: two corners; ellipse: centre and radii in a and b; polygon: the convex outline.
    Vec2 a, b;
    std::vector<Vec2> points;
};

// Sprite pixel p goes to the room at: position + rotate_ccw(angle, ((p - origin) * scale)).
// y grows downward, so counter-clockwise on screen turns +x toward -y.
struct Transform {
    double x = 0, y = 0;
    double origin_x = 0, origin_y = 0;
    double sx = 1, sy = 1;
    double angle = 0;  // degrees, counter-clockwise
    Vec2 apply(Vec2 p) const;
};

// A shape placed in the room. An ellipse is kept as the affine image of the unit disc:
// centre + m * u for |u| <= 1 (m column-major: m[0],m[1] first column), so any scale, mirror
// and angle stay exact. A degenerate ellipse (zero scale) becomes a segment polygon.
struct PlacedShape {
    bool is_ellipse = false;
    std::vector<Vec2> polygon;  // convex, any winding
    Vec2 centre;
    double m[4] = {1, 0, 0, 1};
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool intersects(const Box& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// An entity's shapes placed under one transform, with their boxes and the box of them all,
// and the transform they were placed with.
struct PlacedShapes {
    const void* mask = nullptr;
    double x = 0, y = 0, sx = 0, sy = 0, angle = 0;
    std::vector<PlacedShape> shapes;
    std::vector<Box> boxes;
    Box box;
};

PlacedShape place(const Shape& s, const Transform& t);
Box bounds(const PlacedShape& s);
// Touching counts as overlapping.
bool overlap(const PlacedShape& a, const PlacedShape& b);
bool contains(const PlacedShape& s, Vec2 p);

}  // namespace engine
