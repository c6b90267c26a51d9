/*
 * Reads the sprite table: each content line becomes one sprite with its size, origin, art file
 * names, collision shapes and the box around those shapes. Loading goes through the line from left
 * to right, because the shape words depend on the size read before them. The shape parser works in
 * sprite pixels, and its result is measured once at load, so the box is stored with the sprite.
 */
#include "engine/sprite.h"

#include <algorithm>

#include "engine/content_lines.h"
#include "engine/error.h"
#include "engine/text.h"

namespace engine {

namespace {

// Reads shapes after the frame count: `box`, `disc`, `none`, `rect x1 y1 x2 y2`,
// `ellipse cx cy rx ry` or `poly x y x y ...`, several joined by `|`.
std::vector<Shape> parse_shapes(const std::vector<std::string_view>& w, std::size_t i,
                                const Sprite& s, const ContentLine& r) {
    // Each turn of the loop takes one type word, then numbers up to the next '|' or the end of the
    // line. So `rect 0 0 8 8 | disc` gives two shapes, and a '|' at the very end adds nothing.
    std::vector<Shape> shapes;
    while (i < w.size()) {
        std::string_view type = w[i++];
        std::vector<double> nums;
        while (i < w.size() && w[i] != "|") nums.push_back(r.number_in(w[i++]));
        if (i < w.size()) ++i;  // the '|'
        Shape shape;
        // 'none' adds no shape but doesn't stop the loop, so shapes joined after it still count.
        if (type == "none") {
            if (!nums.empty()) r.fail("'none' takes no numbers");
            continue;
        } else if (type == "box" || type == "disc") {
            if (!nums.empty()) r.fail(quote(type) + " takes no numbers");
            shape.type = type == "box" ? Shape::Type::rect : Shape::Type::ellipse;
            // For a disc, a is the centre and b the radii, and both come to half the size: a 32 by
            // 20 sprite gets centre (16, 10) and radii 16 and 10, an ellipse touching all four
            // edges.
            shape.a = type == "box" ? Vec2{0, 0} : Vec2{s.width / 2, s.height / 2};
            shape.b = type == "box" ? Vec2{s.width, s.height} : Vec2{s.width / 2, s.height / 2};
        } else if (type == "rect" || type == "ellipse") {
            if (nums.size() != 4) r.fail(quote(type) + " takes four numbers");
            shape.type = type == "rect" ? Shape::Type::rect : Shape::Type::ellipse;
            shape.a = {nums[0], nums[1]};
            shape.b = {nums[2], nums[3]};
            if (type == "ellipse" && (shape.b.x <= 0 || shape.b.y <= 0))
                r.fail("ellipse radii must be positive");
        } else if (type == "poly") {
            if (nums.size() < 6 || nums.size() % 2 != 0)
                r.fail("'poly' takes at least three x y pairs");
            shape.type = Shape::Type::polygon;
            for (std::size_t k = 0; k < nums.size(); k += 2)
                shape.points.push_back({nums[k], nums[k + 1]});
        } else {
            r.fail("unknown shape " + quote(type));
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

Box bounds_of(const std::vector<Shape>& shapes) {
    // Starts inside out, so the first point added sets all four sides. Since every point goes
    // through min and max, a rect's corners may come in any order.
    Box box{1e300, 1e300, -1e300, -1e300};
    auto add = [&](double x, double y) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    };
    for (const Shape& sh : shapes) {
        switch (sh.type) {
            case Shape::Type::rect:
                add(sh.a.x, sh.a.y);
                add(sh.b.x, sh.b.y);
                break;
            case Shape::Type::ellipse:
                // Two opposite corners of the ellipse's box are enough: centre (16, 10) with radii
                // 16 and 10 gives 0, 0 to 32, 20.
                add(sh.a.x - sh.b.x, sh.a.y - sh.b.y);
                add(sh.a.x + sh.b.x, sh.a.y + sh.b.y);
                break;
            case Shape::Type::polygon:
                for (Vec2 p : sh.points) add(p.x, p.y);
                break;
        }
    }
    // With no shapes the inside-out start values would be left over, so an all-zero box is
    // returned instead.
    return shapes.empty() ? Box{} : box;
}

}  // namespace

void SpriteTable::load(std::string_view text, const std::string& file_name) {
    each_content_line(text, file_name, [&](const ContentLine& r) {
        const auto& w = r.words;
        if (w.size() < 7)
            r.fail("expected: name width height origin_x origin_y frames [art=NAME] shape");
        Sprite s;
        s.name = std::string(w[0]);
        if (sprites_.count(s.name)) r.fail("sprite " + quote(s.name) + " is defined twice");
        s.width = r.number_in(w[1]);
        s.height = r.number_in(w[2]);
        s.origin_x = r.number_in(w[3]);
        s.origin_y = r.number_in(w[4]);
        auto frames = parse_whole(w[5]);
        // The range is checked before the cast to int below, and at least one frame means the file
        // list is never empty.
        if (!frames || *frames < 1 || *frames > 999) r.fail("frame count must be 1 to 999");
        s.frames = static_cast<int>(*frames);
        std::size_t i = 6;
        std::string art = s.name;
        if (w[i].starts_with("art=")) {
            art = std::string(w[i].substr(4));
            if (art.empty()) r.fail("art= needs a name");
            ++i;
        }
        // A single frame uses the bare name, several are numbered from 0: `art=hero` gives
        // hero.svg for one frame, and hero_0.svg to hero_2.svg for three.
        for (int f = 0; f < s.frames; ++f)
            s.files.push_back(s.frames == 1 ? art + ".svg"
                                            : art + "_" + std::to_string(f) + ".svg");
        // Seven words pass the first check even when the seventh is art=, which leaves no word for
        // the shape.
        if (i >= w.size()) r.fail("missing collision shape (use 'none' for none)");
        // Width and height must be set by now, since 'box' and 'disc' take their measures from
        // them.
        s.shapes = parse_shapes(w, i, s, r);
        s.shape_bounds = bounds_of(s.shapes);
        sprites_.emplace(s.name, std::move(s));
    });
}

void SpriteTable::load_file(const std::string& path) {
    auto text = read_file(path);
    if (!text) throw LoadError(path + ": cannot read the sprite table");
    load(*text, path);
}

const Sprite* SpriteTable::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const Sprite& SpriteTable::get(std::string_view name) const {
    if (const Sprite* s = find(name)) return *s;
    throw LoadError("unknown sprite '" + std::string(name) + "'");
}

}  // namespace engine
