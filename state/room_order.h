#pragma once
// The room order of the game: every room, menus, levels, practice rooms and challenge courses.

#include "engine/room.h"

namespace state {

// The chains of levels and courses stand room after room, so a room's next room is the next
// room of its chain.
engine::RoomOrder room_order();

inline constexpr const char* first_room = "room_loading";

}  // namespace state
