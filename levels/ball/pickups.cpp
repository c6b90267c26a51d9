// The ball level's diamond, fragment and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

using state::GameState;

struct game_diamond_ball : play::diamond {
    game_diamond_ball() : diamond("ball") {}
};
CRYSTAL_KIND(game_diamond_ball, engine::Entity, "spr_game_diamond");

// Found once for all time; it leads to a skin.
struct suipian_ball : play::fragment {
    suipian_ball() : fragment("ball", &GameState::steaks_rainbowcat) {}
};
CRYSTAL_KIND(suipian_ball, engine::Entity, "spr_suipian_rainbowcat");

struct button_end_ball : play::end_marker {
    button_end_ball() : end_marker("ball", true) {}
};
CRYSTAL_KIND(button_end_ball, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
