// The neon level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

// Zero holds before the first road stage, and again once the phase change at 19 sends n_road back
// to 0, so it marks a fresh show only when asked as the room starts.
bool road_not_started() {
    return state::g().n_road == 0;
}

play::Level neon() {
    play::Level l;
    l.code = 3;
    l.key = "neon";
    l.name = "霓虹";
    l.chain.rooms = {"room_level_neon_1", "room_level_neon_2"};
    l.chain.entries = {
        {"room_level_neon_1", 620, 530, Entry::When::always},
        {"room_level_neon_2", 100, 180},
    };
    // n_road picks the road stage and n_bgd the decoration step, so a count left from an earlier
    // run would start the show part-way.
    l.chain.starts = {
        play::start_values("room_level_neon_1", {{&GameState::n_road, 0}, {&GameState::n_bgd, 0}})};
    l.practice.rooms = {"room_level_neon_trymode_1"};
    l.practice.starts = {play::start_values("room_level_neon_trymode_1",
                                            {{&GameState::n_road, 0}, {&GameState::n_bgd, 0}})};
    l.music = {"m_neon", true, road_not_started};
    l.practice_music = {"m_neon", false, road_not_started};
    l.record.slot = 4;
    l.card = {2, "spr_choose_neon", "", 150, 2, 3};
    l.tile = {1, 610, "彩虹猫碎片", &GameState::steaks_rainbowcat};
    return l;
}

const play::LevelRegistrar registered(neon);

}  // namespace

}  // namespace levels
