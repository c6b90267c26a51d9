#pragma once
// The sprite table: every sprite's size, origin, frame count, picture files and collision shape.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Sprite {
    std::string name;
    double width = 0, height = 0;
    double origin_x = 0, origin_y = 0;
    int frames = 1;
    std::vector<Shape> shapes;       // empty: the sprite never overlaps anything
    Box shape_bounds;                // of all shapes, in sprite pixels: a cheap first test
    std::vector<std::string> files;  // one picture per frame, relative to the sprite folder
};

class SpriteTable {
  public:
    // Parses the table text; throws LoadError naming file:line on a bad line.
    void load(std::string_view text, const std::string& file_name);
    void load_file(const std::string& path);
    const Sprite* find(std::string_view name) const;
    const Sprite& get(std::string_view name) const;  // throws on an unknown name
    const std::map<std::string, Sprite, std::less<>>& all() const { return sprites_; }

  private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
