// The beginning level's diamond and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

struct game_diamond_beginning : play::diamond {
    // The same string as the level's key in level.cpp, and as the end marker's below; a renamed
    // level has to change it in all three places.
    game_diamond_beginning() : diamond("beginning") {}
};
CRYSTAL_KIND(game_diamond_beginning, engine::Entity, "spr_game_diamond");

struct button_end_beginning : play::end_marker {
    button_end_beginning() : end_marker("beginning", true) {}
};
CRYSTAL_KIND(button_end_beginning, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
