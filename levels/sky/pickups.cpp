// The sky level's diamond, fragment and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

using state::GameState;

struct game_diamond_sky : play::diamond {
    game_diamond_sky() : diamond("sky") {}
};
CRYSTAL_KIND(game_diamond_sky, engine::Entity, "spr_game_diamond");

// Found once for all time; it leads to a skin.
struct suipian_sky : play::fragment {
    suipian_sky() : fragment("sky", &GameState::steaks_cloud) {}
};
CRYSTAL_KIND(suipian_sky, engine::Entity, "spr_suipian_cloud");

struct button_end_sky : play::end_marker {
    button_end_sky() : end_marker("sky", false) {}
};
CRYSTAL_KIND(button_end_sky, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
