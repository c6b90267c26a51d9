// The starrysky level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

// No card of the level select starts this level; it has no achievements tile.
play::Level starrysky() {
    play::Level l;
    l.code = 8;
    l.key = "starrysky";
    l.name = "星空";
    l.chain.rooms = {"room_level_starrysky_1", "room_level_starrysky_2"};
    l.chain.entries = {
        {"room_level_starrysky_1", 620, 530, Entry::When::always},
        {"room_level_starrysky_2", 640, 360},
    };
    l.chain.starts = {play::start_values("room_level_starrysky_1",
                                         {{&GameState::paopao, 0}, {&GameState::m_kaiguan, 0}})};
    l.music = {"m_starrysky", false};
    l.record.slot = 7;
    l.record.hides_fragment = true;
    l.card.opens = 5;
    return l;
}

const play::LevelRegistrar registered(starrysky);

}  // namespace

}  // namespace levels
