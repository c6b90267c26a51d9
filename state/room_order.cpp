#include "state/room_order.h"

#include <string>
#include <vector>

namespace state {

namespace {

void chain(std::vector<std::string>& out, const std::string& prefix, int first, int last) {
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
}

}  // namespace

engine::RoomOrder room_order() {
    std::vector<std::string> names = {
        "room_loading",     "room_titleroom", "room_choose_choose", "room_choose",
        "room_choose_shop", "room_settings",  "room_help",          "room_achievements",
        "room_challenge",   "room_zanzhu",    "room_test",
    };
    chain(names, "room_level_beginning_", 1, 5);
    chain(names, "room_level_origin_", 1, 5);
    chain(names, "room_level_neon_", 1, 2);
    chain(names, "room_level_ball_", 1, 2);
    chain(names, "room_level_memories_", 1, 4);
    chain(names, "room_level_story_", 1, 6);
    chain(names, "room_level_sky_", 1, 2);
    chain(names, "room_level_starrysky_", 1, 2);
    // Practice rooms; the memories practice switch leads from room 1 to room 3.
    for (const char* r :
         {"room_level_beginning_trymode", "room_level_origin_trymode_1",
          "room_level_neon_trymode_1", "room_level_ball_trymode_1", "room_level_memories_trymode_1",
          "room_level_memories_trymode_3", "room_level_story_trymode_1"})
        names.push_back(r);
    chain(names, "room_challenge_dark_1_", 1, 5);
    chain(names, "room_challenge_dark_2_", 1, 5);
    chain(names, "room_challenge_dark_3_", 1, 3);
    chain(names, "room_challenge_speed_1_", 1, 2);
    chain(names, "room_challenge_speed_2_", 1, 2);
    chain(names, "room_challenge_speed_3_", 1, 5);

    std::vector<engine::RoomDef> rooms;
    for (auto& n : names) rooms.push_back(engine::RoomDef{n, 1280, 720, engine::Rgb{14, 16, 28}});
    return engine::RoomOrder(std::move(rooms));
}

}  // namespace state
