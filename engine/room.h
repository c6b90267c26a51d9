#pragma once
// Rooms: the fixed room order, layouts (placed entities) and room start hooks.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace engine {

class World;

// One placement of a layout, with its creation values.
struct Placement {
    std::string kind;
    double x = 0, y = 0;
    std::vector<std::pair<std::string, std::string>> values;  // sx, sy, angle, ... and fields
    int line = 0;
};

struct Layout {
    std::string file;
    std::vector<Placement> placements;
};

// Parses a layout; throws LoadError naming file:line of every bad line (unknown kinds included).
Layout parse_layout(std::string_view text, const std::string& file_name);
// The same going on past bad lines: the good placements are kept, the faults added to `faults`.
Layout parse_layout(std::string_view text, const std::string& file_name,
                    std::vector<std::string>& faults);

struct RoomDef {
    std::string name;
    double width = 1280, height = 720;
    Rgb background = black;
    int frames_per_second = 30;  // how fast the window runs it; the simulation counts frames
};

// Hooks that set a room's start values, run after its placements are created. Registered
// before main by the game folders that own them, in registration order per room.
using RoomStartHook = void (*)(World&);
class RoomStarts {
  public:
    static void add(std::string room, RoomStartHook hook);
    static std::vector<RoomStartHook> of(std::string_view room);
};
struct RoomStartRegistrar {
    RoomStartRegistrar(const char* room, RoomStartHook hook) { RoomStarts::add(room, hook); }
};

class RoomOrder {
  public:
    RoomOrder() = default;
    explicit RoomOrder(std::vector<RoomDef> rooms) : rooms_(std::move(rooms)) {}
    const RoomDef* find(std::string_view name) const;
    int index_of(std::string_view name) const;  // -1 when unknown
    const RoomDef* next(std::string_view name) const;
    const std::vector<RoomDef>& all() const { return rooms_; }

  private:
    std::vector<RoomDef> rooms_;
};

}  // namespace engine
