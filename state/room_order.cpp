/*
 * Builds the room names afresh on each call, in room order, with the first entry equal to
 * first_room.
 */
#include "state/room_order.h"

namespace state {

std::vector<std::string> menu_rooms() {
    return {
        "room_loading",     "room_titleroom", "room_choose_choose", "room_choose",
        "room_choose_shop", "room_settings",  "room_help",          "room_achievements",
        "room_challenge",   "room_zanzhu",    "room_test",
    };
}

}  // namespace state
