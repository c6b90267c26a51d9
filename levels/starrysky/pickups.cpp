// The starrysky level's diamond, fragment and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

using state::GameState;

struct game_diamond_starrysky : play::diamond {
    game_diamond_starrysky() : diamond("starrysky") {}
};
CRYSTAL_KIND(game_diamond_starrysky, engine::Entity, "spr_game_diamond");

// Found once for all time; it leads to a skin.
struct suipian_starrysky : play::fragment {
    suipian_starrysky() : fragment("starrysky", &GameState::steaks_star) {}
};
CRYSTAL_KIND(suipian_starrysky, engine::Entity, "spr_suipian_star");

struct button_end_starrysky : play::end_marker {
    button_end_starrysky() : end_marker("starrysky", false) {}
};
CRYSTAL_KIND(button_end_starrysky, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
