#pragma once
// Named routes: polylines that entities follow at a speed in pixels per frame.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Path {
    std::string name;
    std::vector<Vec2> points;
    bool closed = false;  // a closed route runs back to its first point
    double length() const;
    // The point at distance-fraction t (0 start, 1 end).
    Vec2 at(double t) const;
};

class PathTable {
  public:
    // One route a line: `name [closed] x,y x,y ...`; throws LoadError naming file:line.
    void load(std::string_view text, const std::string& file_name);
    void load_file(const std::string& path);
    const Path* find(std::string_view name) const;
    const Path& get(std::string_view name) const;

  private:
    std::map<std::string, Path, std::less<>> paths_;
};

}  // namespace engine
