// The story level's diamond, fragment and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

using state::GameState;

struct game_diamond_story : play::diamond {
    game_diamond_story() : diamond("story") {}
};
CRYSTAL_KIND(game_diamond_story, engine::Entity, "spr_game_diamond");

// Found once for all time; it leads to a skin.
struct suipian_story : play::fragment {
    suipian_story() : fragment("story", &GameState::steaks_nightmare) {}
};
CRYSTAL_KIND(suipian_story, engine::Entity, "spr_suipian_nightmare");

struct button_end_story : play::end_marker {
    button_end_story() : end_marker("story", false) {}
};
CRYSTAL_KIND(button_end_story, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
