// The memories level's diamond and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

struct game_diamond_memories : play::diamond {
    game_diamond_memories() : diamond("memories") {}
};
// The kind's parent is given apart from the C++ base: the struct derives from play::diamond, yet
// its kind is registered directly under engine::Entity.
CRYSTAL_KIND(game_diamond_memories, engine::Entity, "spr_game_diamond");

struct button_end_memories : play::end_marker {
    button_end_memories() : end_marker("memories", false) {}
};
CRYSTAL_KIND(button_end_memories, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
