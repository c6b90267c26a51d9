// The origin level's diamond, fragment and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

using state::GameState;

struct game_diamond_origin : play::diamond {
    game_diamond_origin() : diamond("origin") {}
};
CRYSTAL_KIND(game_diamond_origin, engine::Entity, "spr_game_diamond");

// Found once for all time; it leads to a skin.
struct suipian_origin : play::fragment {
    suipian_origin() : fragment("origin", &GameState::steaks_xianbei) {}
};
CRYSTAL_KIND(suipian_origin, engine::Entity, "spr_suipian_mengnan");

struct button_end_origin : play::end_marker {
    button_end_origin() : end_marker("origin", true) {}
};
CRYSTAL_KIND(button_end_origin, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
