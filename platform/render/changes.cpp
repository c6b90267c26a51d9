#include "platform/render/changes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"

namespace platform {
namespace {

// Past this share of the field, drawing the parts costs about what drawing everything does.
constexpr double most_of_field = 0.5;
// More parts than this are drawn as the one rectangle around them.
constexpr std::size_t most_parts = 12;
// Two parts become one when that draws no more than this many pixels beyond the two.
constexpr long merge_waste = 4096;

long area(const FieldRect& r) {
    return long{r.w} * r.h;
}

FieldRect around(const FieldRect& a, const FieldRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The one rectangle around all of them (there is at least one).
std::vector<FieldRect> around_all(const std::vector<FieldRect>& parts) {
    FieldRect all = parts.front();
    for (const FieldRect& p : parts) all = around(all, p);
    return {all};
}

long overlap(const FieldRect& a, const FieldRect& b) {
    const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

void mark(std::vector<FieldRect>& parts, const DrawnBox& b) {
    // A box that is not a number draws nowhere.
    if (b.key == 0 || !std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y1))
        return;
    const double x0 = std::max(0.0, std::floor(b.x0) - change_margin);
    const double y0 = std::max(0.0, std::floor(b.y0) - change_margin);
    const double x1 = std::min(double{field_width}, std::ceil(b.x1) + change_margin);
    const double y1 = std::min(double{field_height}, std::ceil(b.y1) + change_margin);
    if (x1 <= x0 || y1 <= y0) return;
    parts.push_back({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0)});
}

// Joins parts that overlap or lie so close that one rectangle costs hardly more.
void merge(std::vector<FieldRect>& parts) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < parts.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < parts.size() && !joined; ++j) {
                const FieldRect u = around(parts[i], parts[j]);
                const long drawn = area(parts[i]) + area(parts[j]) - overlap(parts[i], parts[j]);
                if (area(u) - drawn <= merge_waste) {
                    parts[i] = u;
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
    }
}

}  // namespace

std::optional<std::vector<FieldRect>> changed_parts(const std::vector<DrawnBox>& before,
                                                    const std::vector<DrawnBox>& after) {
    std::vector<FieldRect> parts;
    if (before.size() == after.size()) {
        for (std::size_t i = 0; i < after.size(); ++i)
            if (before[i].key != after[i].key) {
                mark(parts, before[i]);
                mark(parts, after[i]);
            }
    } else {
        const std::size_t shorter = std::min(before.size(), after.size());
        std::size_t head = 0, tail = 0;
        while (head < shorter && before[head].key == after[head].key) ++head;
        while (tail < shorter - head &&
               before[before.size() - 1 - tail].key == after[after.size() - 1 - tail].key)
            ++tail;
        for (std::size_t i = head; i < before.size() - tail; ++i) mark(parts, before[i]);
        for (std::size_t i = head; i < after.size() - tail; ++i) mark(parts, after[i]);
    }
    const double field = double{field_width} * field_height;
    // Too many to join one by one: the rectangle around them all.
    if (parts.size() > 64) parts = around_all(parts);
    merge(parts);
    if (parts.size() > most_parts) parts = around_all(parts);
    long drawn = 0;
    for (const FieldRect& p : parts) drawn += area(p);
    if (static_cast<double>(drawn) > most_of_field * field) return std::nullopt;
    return parts;
}

}  // namespace platform
