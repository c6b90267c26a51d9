// The memories level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "levels/memories/level.h"
#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

// Handed to the music as a function, so it reads the phase when it is called and not when the
// level is built. It turns false as soon as a phase is set, including the 1 or 3 that a checkpoint
// stores.
bool switches_not_started() {
    return state::g().m_kaiguan == 0;
}

play::Level memories() {
    play::Level l;
    l.code = 5;
    l.key = "memories";
    l.name = "回忆";
    l.chain.rooms = {"room_level_memories_1", "room_level_memories_2", "room_level_memories_3",
                     "room_level_memories_4"};
    // The last number of the two room 2 restart entries is a checkpoint number. Their places,
    // (860, 480) for 3 and (660, 600) for 4, appear again in the checkpoints below and in the
    // markers laid by phase_content, so all three have to move together.
    l.chain.entries = {
        {"room_level_memories_1", 620, 530, Entry::When::always},
        {"room_level_memories_2", 180, 40},
        {"room_level_memories_3", 280, 440},
        {"room_level_memories_4", 1250, 670},
        {"room_level_memories_2", 860, 480, Entry::When::restart, 3},
        {"room_level_memories_2", 660, 600, Entry::When::restart, 4},
        {"room_level_memories_3", 280, 440, Entry::When::restart},
        {"room_level_memories_4", 1250, 670, Entry::When::restart},
    };
    // memories_init_1 lays nothing unless the phase is 0, so a phase left from an earlier run
    // would leave the room without its opening road.
    l.chain.starts = {
        play::start_values("room_level_memories_1", {{&GameState::m_kaiguan, 0}}),
        play::start_values("room_level_memories_2", {{&GameState::m_kaiguan, 0}}),
    };
    // The practice switch leads from the first practice room to the third.
    l.practice.rooms = {"room_level_memories_trymode_1", "room_level_memories_trymode_3"};
    l.practice.starts = {
        play::start_values("room_level_memories_trymode_1", {{&GameState::m_kaiguan, 0}})};
    l.music = {"m_memories", true, switches_not_started};
    // Each checkpoint freezes the phase whose content lays its marker: 1 for number 3, and 3 for
    // number 4. The rebuild tests for that same value, so the two must be changed as a pair.
    l.checkpoints = {
        {.number = 3,
         .room = "room_level_memories_2",
         .resume_x = 860,
         .resume_y = 480,
         .resume_music = "m_memories",
         .numbers_placed_markers = false,
         .on_restart = nullptr,
         .on_freeze = [](engine::World&) { state::g().m_kaiguan = 1; },
         .rebuild =
             [](engine::World& w) {
                 // With any other phase nothing is rebuilt. For phase 1, ordered_place puts piece
                 // 1 at (460, 600).
                 if (state::g().m_kaiguan == 1) rebuild_switch_phase(w, 1);
             }},
        {.number = 4,
         .room = "room_level_memories_2",
         .resume_x = 660,
         .resume_y = 600,
         .resume_music = "m_memories",
         .numbers_placed_markers = false,
         .on_restart = nullptr,
         .on_freeze = [](engine::World&) { state::g().m_kaiguan = 3; },
         .rebuild =
             [](engine::World& w) {
                 // A piece without a target in phase 3 keeps its last one: piece 14 belongs at
                 // (660, 40), its place from phase 2.
                 if (state::g().m_kaiguan == 3) rebuild_switch_phase(w, 3);
             }},
    };
    l.record.slot = 2;
    l.card = {3, "spr_choose_memories", "spr_choose_memories_bgd", 240, 3, 5};
    l.tile = {2, 180, "梦魇碎片", &GameState::steaks_nightmare};
    return l;
}

// memories() is hidden in the unnamed namespace, so this object, built during static
// initialisation, is what passes it on to the game.
const play::LevelRegistrar registered(memories);

}  // namespace

}  // namespace levels
