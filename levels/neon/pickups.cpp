// The neon level's diamond and end marker.

#include "play/pickups.h"
#include "engine/numbers.h"
#include "play/completion.h"

namespace levels {

// The neon diamond fades in with its road; it can be taken while still fading.
struct game_diamond_neon : play::diamond {
    game_diamond_neon() : diamond("neon") {}
    void on_create() override {
        diamond::on_create();
        alpha = 0;
    }
    void on_step() override {
        if (!engine::below(alpha, 1)) return;
        alpha += 0.05;
        if (engine::reached(alpha, 1)) alpha = 1;
    }
};
CRYSTAL_KIND(game_diamond_neon, engine::Entity, "spr_game_diamond");

struct button_end_neon : play::end_marker {
    button_end_neon() : end_marker("neon", true) {}
};
CRYSTAL_KIND(button_end_neon, play::button_next_parents, "spr_button_end_level");

}  // namespace levels
