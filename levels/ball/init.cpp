// The ball level's init entities: the show room's and the practice room's. Each starts the
// music and the light show together and lays out the screen `ball_init` names.

#include "levels/ball/level.h"
#include "state/game_state.h"

namespace levels {

namespace {

using state::g;

struct ball_show : level_init {
    explicit ball_show(Variant v) : variant(v) {}
    Variant variant;

    void on_create() override {
        visible = false;
        g().ball_color = 130;
        g().ball_rvi = 1;
        g().ball_black = 255;
        start_level_music(world(), "ball", variant == Variant::practice);
        burst(world(), 640, 360);
        g().b_diban = 0;
        arm_stage(0, 14);
        // The practice room always starts at screen 1: its room start sets `ball_init` to 1, but
        // only after the layout's entities are made, so this entity may still see the screen a
        // run of the level ended on.
        if (g().ball_init == 1 || variant == Variant::practice) lay_out_screen(*this, variant, 1);
        if (variant == Variant::main) timers[11] = 1;
    }
    void on_timer(int n) override {
        switch (n) {
            case 0:
                run_stage(g().b_diban, show_stages(variant), 0);
                break;
            case 1:
                g().ball_rvi = 0;
                break;
            case 11:
                // Screen 1 stands from the creation on; a next marker or a checkpoint names 2 or 3.
                if (g().ball_init == 2 || g().ball_init == 3)
                    lay_out_screen(*this, variant, static_cast<int>(g().ball_init));
                break;
            default:
                break;
        }
    }
};

}  // namespace

struct ball_init_1 : ball_show {
    ball_init_1() : ball_show(Variant::main) {}
};
CRYSTAL_KIND(ball_init_1, level_init);

struct ball_trymode_init : ball_show {
    ball_trymode_init() : ball_show(Variant::practice) {}
};
CRYSTAL_KIND(ball_trymode_init, level_init);

}  // namespace levels
