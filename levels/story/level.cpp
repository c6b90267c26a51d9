// The story level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

// Builds the story level's whole description by value; the room names in the entries, starts and
// checkpoint have to match those in the two room lists.
play::Level story() {
    play::Level l;
    l.code = 6;
    l.key = "story";
    l.name = "故事";
    l.chain.rooms = {"room_level_story_1", "room_level_story_2", "room_level_story_3",
                     "room_level_story_4", "room_level_story_5", "room_level_story_6"};
    // Room 3 is entered at (730, 480) but restarted at (1140, 210); rooms 4 to 6 restart exactly
    // where they are entered.
    l.chain.entries = {
        {"room_level_story_1", 620, 530, Entry::When::always},
        {"room_level_story_2", 610, 680},
        {"room_level_story_3", 730, 480},
        {"room_level_story_4", 1140, 70},
        {"room_level_story_5", 710, 650},
        {"room_level_story_6", 880, 100},
        {"room_level_story_3", 1140, 210, Entry::When::restart},
        {"room_level_story_4", 1140, 70, Entry::When::restart},
        {"room_level_story_5", 710, 650, Entry::When::restart},
        {"room_level_story_6", 880, 100, Entry::When::restart},
    };
    l.chain.starts = {play::start_values("room_level_story_1", {{&GameState::m_kaiguan, 0}})};
    l.practice.rooms = {"room_level_story_trymode_1"};
    l.practice.starts = {
        play::start_values("room_level_story_trymode_1", {{&GameState::m_kaiguan, 0}})};
    l.music = {"m_story", true};
    // Resuming puts the crystal at y 210, 140 below that room's entry at y 70, with the level's
    // own music named again.
    l.checkpoints = {{.number = 5,
                      .room = "room_level_story_4",
                      .resume_x = 1140,
                      .resume_y = 210,
                      .resume_music = "m_story",
                      .numbers_placed_markers = true}};
    l.record.slot = 3;
    l.record.hides_fragment = true;
    l.card = {4, "spr_choose_story", "spr_choose_story_bgd", 240, 0};
    // Page 2, height 390; each claim on this tile raises steaks_nightmare by one.
    l.tile = {2, 390, "梦魇碎片", &GameState::steaks_nightmare};
    return l;
}

// Passes the function, not a built level; the object matters only for its constructor, run during
// static initialisation.
const play::LevelRegistrar registered(story);

}  // namespace

}  // namespace levels
