// A level only the tests know, made as a new level of the game is made and kept in one
// folder: one room with a bridge that comes and goes, a diamond, a fragment and an end, and a
// practice room. Its record comes after the game's own levels' in the progress file.

#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
play::Level fixture() {
    play::Level l;
    l.code = 9;
    l.key = "fixture";
    l.name = "试验之桥";
    l.chain.rooms = {"room_level_fixture_1"};
    l.chain.entries = {{"room_level_fixture_1", 140, 360, Entry::When::always}};
    l.practice.rooms = {"room_level_fixture_trymode_1"};
    l.music = {"m_beginning", true};
    l.record.hides_fragment = true;
    return l;
}

const play::LevelRegistrar registered(fixture);

}  // namespace

}  // namespace levels
