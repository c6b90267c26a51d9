// The neon show's init entities: the level's and the practice room's grow the road in two
// colour phases on timers 11 and 10, while timer 0 brings out the decorations that timers 1,
// 2 and 3 shift in hue and blink.

#include "levels/neon/init.h"

#include <algorithm>

#include "engine/numbers.h"
#include "levels/neon/level.h"
#include "levels/neon/show.h"
#include "state/game_state.h"

namespace levels {

using state::g;

neon_show::neon_show(std::vector<Stage> first, std::vector<Stage> second,
                     std::vector<Stage> decorations)
    : first(std::move(first)), second(std::move(second)), decorations(std::move(decorations)) {}

void neon_show::on_create() {
    arm_stage(0, 45);
    arm_stage(11, 45);
    world().create<neon_black>(0, 0);
    perform(make<road_neon_1>(40, 80).scale(1.2, 2).as("b"));
    fade = 1;
    shift = 0;
}

void neon_show::on_timer(int n) {
    switch (n) {
        case 0:
            run_stage(g().n_bgd, decorations, 0);
            break;
        case 1:
            shift_hues();
            break;
        case 2:
        case 3:
            blink_step(n);
            break;
        case 10:
            run_stage(g().n_road, second, 10);
            break;
        case 11:
            run_stage(g().n_road, first, 11);
            break;
        default:
            break;
    }
}

void neon_show::shift_hues() {
    if (engine::below(shift, 50)) {
        for (neon_bgd* d : world().each<neon_bgd>()) d->color += 1;
        shift += 1;
        timers[1] = 1;
    } else {
        shift = 0;
    }
}

void neon_show::blink_step(int n) {
    const auto decorations_by = [this](double step) {
        for (neon_bgd* d : world().each<neon_bgd>())
            d->alpha = std::clamp(d->alpha + step, 0.0, 1.0);
    };
    if (n == 2) {
        decorations_by(-0.05);
        fade -= 0.05;
        if (engine::reached(fade, 0) || fade < 0) {
            fade = 0;
            timers[3] = 1;
        } else {
            timers[2] = 1;
        }
        return;
    }
    decorations_by(0.1);
    fade += 0.1;
    if (engine::reached(fade, 1) || fade > 1) {
        fade = 1;
    } else {
        timers[3] = 1;
    }
}

void neon_show::describe(engine::Fields& f) {
    f.add("fade", fade);
    f.add("shift", shift);
}

struct neon_init_1 : neon_show {
    neon_init_1()
        : neon_show(neon_first_phase(false), neon_second_phase(false),
                    neon_decoration_steps(false)) {}
    void on_create() override {
        start_level_music(world(), "neon");
        neon_show::on_create();
    }
};
CRYSTAL_KIND(neon_init_1, level_init);

// The practice room's show: the same road with practice pickups, lock and end marker.
struct neon_trymode_init : neon_show {
    neon_trymode_init()
        : neon_show(neon_first_phase(true), neon_second_phase(true), neon_decoration_steps(true)) {}
    void on_create() override {
        // The room's start values reset both counters only after its entities are made; a
        // practice opened from a neon run part-way would otherwise find its counter left over
        // and stay silent.
        g().n_road = 0;
        g().n_bgd = 0;
        start_level_music(world(), "neon", true);
        neon_show::on_create();
    }
};
CRYSTAL_KIND(neon_trymode_init, level_init);

}  // namespace levels
