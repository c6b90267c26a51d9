#pragma once
// The rooms of the start-up and the menus; the levels and courses add theirs after these.

#include <string>
#include <vector>

namespace state {

// The start-up and menu rooms, in room order.
std::vector<std::string> menu_rooms();

inline constexpr const char* first_room = "room_loading";

}  // namespace state
