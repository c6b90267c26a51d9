// The origin level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

play::Level origin() {
    play::Level l;
    l.code = 2;
    // start_level_music finds the level by this key, and origin_init passes it the same "origin";
    // if the two differ, the lookup fails and no music starts.
    l.key = "origin";
    l.name = "起源";
    l.chain.rooms = {"room_level_origin_1", "room_level_origin_2", "room_level_origin_3",
                     "room_level_origin_4", "room_level_origin_5"};
    // Rooms 3 to 5 are listed twice, the second time for a restart. Rooms 4 and 5 repeat their
    // spot, while room 3 moves from (260, 600) to (720, 130).
    l.chain.entries = {
        {"room_level_origin_1", 620, 530, Entry::When::always},
        {"room_level_origin_2", 600, 200},
        {"room_level_origin_3", 260, 600},
        {"room_level_origin_4", 600, 600},
        {"room_level_origin_5", 640, 360},
        {"room_level_origin_3", 720, 130, Entry::When::restart},
        {"room_level_origin_4", 600, 600, Entry::When::restart},
        {"room_level_origin_5", 640, 360, Entry::When::restart},
    };
    l.practice.rooms = {"room_level_origin_trymode_1"};
    l.music = {"m_origin", true};
    // Resumes at the same (720, 130) as the restart entry of room 3, so a change to one spot
    // concerns the other.
    l.checkpoints = {{.number = 2,
                      .room = "room_level_origin_3",
                      .resume_x = 720,
                      .resume_y = 130,
                      .resume_music = "m_origin",
                      .numbers_placed_markers = true}};
    l.record.slot = 1;
    l.record.hides_fragment = true;
    l.card = {1, "spr_choose_origin", "spr_choose_origin_bgd", 110, 1, 2};
    l.tile = {1, 390, "猛男碎片", &GameState::steaks_xianbei};
    return l;
}

const play::LevelRegistrar registered(origin);

}  // namespace

}  // namespace levels
