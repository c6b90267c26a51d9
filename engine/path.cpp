/*
 * Loads named routes from text and works out points along them by distance. Loading turns each
 * content line into one polyline and files it under its name, and the lookups then hand out
 * pointers or references into that map. A position is found by turning a fraction into a distance
 * along the whole route and walking the edges until that distance is used up.
 */
#include "engine/path.h"

#include <algorithm>
#include <cmath>

#include "engine/content_lines.h"
#include "engine/error.h"
#include "engine/text.h"

namespace engine {

static double seg(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

double Path::length() const {
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += seg(points[i - 1], points[i]);
    if (closed && points.size() > 1) total += seg(points.back(), points.front());
    return total;
}

Vec2 Path::at(double t) const {
    if (points.empty()) return {};
    if (points.size() == 1) return points.front();
    const double total = length();
    if (total <= 0) return points.front();
    // On the closed square 0,0 10,0 10,10 0,10 the length is 40, so t = 0.875 gives d = 35. Three
    // edges take off 10 each, and the remaining 5 lies halfway along the fourth, at (0, 5).
    double d = std::clamp(t, 0.0, 1.0) * total;
    // A closed route has one edge more; for it i reaches points.size(), and the modulo below wraps
    // to the first point.
    const std::size_t n = closed ? points.size() + 1 : points.size();
    for (std::size_t i = 1; i < n; ++i) {
        Vec2 a = points[i - 1], b = points[i % points.size()];
        double l = seg(a, b);
        // The last edge takes whatever distance is left, so rounding in the subtractions can't
        // carry t = 1 past the end.
        if (d <= l || i == n - 1) {
            double f = l > 0 ? std::min(d / l, 1.0) : 0;
            return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        }
        d -= l;
    }
    return closed ? points.front() : points.back();
}

void PathTable::load(std::string_view text, const std::string& file_name) {
    each_content_line(text, file_name, [&](const ContentLine& line) {
        const auto& w = line.words;
        Path p;
        p.name = std::string(w[0]);
        // The table is kept between loads, so a name also clashes with one from an earlier file.
        if (paths_.count(p.name)) line.fail("route " + quote(p.name) + " is defined twice");
        std::size_t i = 1;
        if (i < w.size() && w[i] == "closed") {
            p.closed = true;
            ++i;
        }
        for (; i < w.size(); ++i) {
            auto comma = w[i].find(',');
            if (comma == std::string_view::npos) line.fail("expected x,y but found " + quote(w[i]));
            auto x = parse_number(w[i].substr(0, comma));
            auto y = parse_number(w[i].substr(comma + 1));
            if (!x || !y) line.fail(quote(w[i]) + " is not a point x,y");
            p.points.push_back({*x, *y});
        }
        if (p.points.size() < 2) line.fail("route " + quote(p.name) + " needs at least two points");
        paths_.emplace(p.name, std::move(p));
    });
}

void PathTable::load_file(const std::string& path) {
    auto text = read_file(path);
    if (!text) throw LoadError(path + ": cannot read the route table");
    load(*text, path);
}

const Path* PathTable::find(std::string_view name) const {
    auto it = paths_.find(name);
    return it == paths_.end() ? nullptr : &it->second;
}

const Path& PathTable::get(std::string_view name) const {
    if (const Path* p = find(name)) return *p;
    throw LoadError("unknown route '" + std::string(name) + "'");
}

}  // namespace engine
