#pragma once
// The records the levels keep, declared by the levels themselves: the values each record adds
// to the game state, and the order the progress file gives them.

#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

namespace state {

// A level's record. The level says where it stands in the progress file and whether it hides
// a fragment; declaring it gives the values.
struct LevelRecord {
    // The level's place in the sections that hold a key per level (level, diamond, crown and
    // the achievements). The first eight levels keep the places the file has always given
    // them; -1 comes after every level with a place, by code.
    int slot = -1;
    bool hides_fragment = false;  // a skin fragment, found once

    Value done, diamond, crown;           // finished; its diamond taken; finished with the crown
    Value ac_done, ac_diamond, ac_crown;  // the achievement reward of each claimed
    Value fragment;                       // its fragment found; no value unless hides_fragment
};

struct DeclaredRecord {
    std::string key;  // the level key
    int code = 0;
    LevelRecord record;
};

// Declares the record of the level `key`: the values `<key>`, `<key>_diamond`, `<key>_crown`,
// `ac_<key>`, `ac_<key>_diamond`, `ac_<key>_crown` and, for a hidden fragment, `steaks_<key>`,
// each first 0. Throws std::invalid_argument when a name or the slot is taken.
LevelRecord declare_record(std::string_view key, int code, LevelRecord record);

// Every declared record: those with a slot in slot order, then the others by code.
std::vector<const DeclaredRecord*> declared_records();
// Counts declarations, so that tables built from the records know when to build again.
std::size_t record_declarations();

}  // namespace state
