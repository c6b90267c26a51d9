// The fixture level's diamond, fragment and end marker.

#include "play/pickups.h"
#include "play/completion.h"

namespace levels {

using state::GameState;

// Ties the shared pickup and end marker behaviour to the level key "fixture", which each
// constructor hands to its base. The parent in a CRYSTAL_KIND line need not be the C++ base, as
// the diamond shows.
struct game_diamond_fixture : play::diamond {
    game_diamond_fixture() : diamond("fixture") {}
};
CRYSTAL_KIND(game_diamond_fixture, engine::Entity, "spr_game_diamond");

struct suipian_fixture : play::fragment {
    suipian_fixture() : fragment("fixture", &GameState::steaks_star) {}
};
CRYSTAL_KIND(suipian_fixture, engine::Entity, "spr_suipian_mengnan");

struct button_end_fixture : play::end_marker {
    button_end_fixture() : end_marker("fixture", false) {}
};
CRYSTAL_KIND(button_end_fixture, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
