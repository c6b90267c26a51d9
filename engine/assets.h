#pragma once
// Everything content gives the runtime: sprites, routes, the room order and the rooms' layouts.

#include <map>
#include <string>

#include "engine/path.h"
#include "engine/room.h"
#include "engine/sprite.h"

namespace engine {

// Everything content gives the runtime, loaded once at start.
struct Assets {
    SpriteTable sprites;
    PathTable paths;
    RoomOrder rooms;
    std::map<std::string, Layout, std::less<>> layouts;  // by room name

    // Loads every sprites/*.table and paths/*.table and the layout of every room of `order`
    // (rooms/<room>.room). Throws LoadError listing every fault found, each with file:line.
    void load(const std::string& dir, RoomOrder order);

  private:
    void load_layout(const std::string& file, const RoomDef& room,
                     std::vector<std::string>& faults);
};

}  // namespace engine
