// The neon show: neon_init_1 grows the road in two colour phases on timers 11 and 10, while
// its timer 0 brings out the decorations that timers 1, 2 and 3 shift in hue and blink.

#include "levels/neon/init.h"

#include <algorithm>

#include "engine/numbers.h"
#include "levels/neon/level.h"
#include "levels/neon/show.h"
#include "play/transitions.h"
#include "state/game_state.h"

namespace levels {

namespace {

using state::g;

// The first phase, yellow-green: a top row, two branches off a turning cross, the diamond's
// branch to the top-right corner, a second cross down to the bottom row and the travelling
// piece that alone outlives stage 18.
std::vector<Stage> first_phase() {
    return {
        {0,
         40,
         {make<road_neon_2>(40, 280).scale(1.2, 1).as("left_1"),
          make<road_neon_2>(160, 80).scale(1.2, 1)}},
        {1,
         60,
         {make<road_neon_2>(40, 380).scale(1.2, 1).as("left_2"),
          make<road_neon_2>(280, 80).scale(1.2, 1)}},
        {2,
         40,
         {make<road_neon_2>(40, 480).scale(1.2, 1).as("left_3"),
          make<road_neon_2>(400, 80).scale(1.2, 1)}},
        {3,
         60,
         {make<road_neon_2>(40, 580).scale(1.2, 1).as("left_4"),
          make<road_neon_2>(520, 80).scale(1.2, 1)}},
        {4,
         40,
         {make<road_neon_2>(640, 80).scale(1.2, 1),
          vanish({"left_1", "left_2", "left_3", "left_4"})}},
        {5, 60, {make<road_neon_2>(640, 180).scale(1.2, 1)}},
        {6, 100, {make<road_neon_3>(660, 350).scale(1.2, 1.2)}},
        {7, 100, {make<road_neon_2>(460, 350), make<road_neon_2>(710, 430).as("right_1")}},
        {8,
         100,
         {make<road_neon_2>(485, 250).scale(0.5, 1), make<road_neon_2>(385, 250).scale(1, 0.5),
          make<road_neon_2>(760, 530).scale(0.5, 1).as("right_2"),
          make<road_neon_2>(810, 580).scale(1, 0.5).as("right_3")}},
        {9,
         100,
         {make<road_neon_2>(285, 250).scale(1, 0.5),
          make<road_neon_2>(910, 580).scale(1, 0.5).as("right_4")}},
        {10,
         100,
         {make<road_neon_2>(240, 300).scale(1, 0.8),
          make<road_neon_2>(1010, 565).scale(1.5, 0.8).as("gem_1"),
          make<road_neon_2>(1080, 485).scale(0.8, 0.8).as("gem_2"),
          make<road_neon_2>(1160, 325).scale(0.8, 2.4).as("gem_3"),
          make<road_neon_2>(1120, 275).scale(1.2, 0.5).as("gem_4"),
          make<road_neon_2>(1180, 15).scale(0.5, 2.6).as("gem_5"),
          make<game_diamond_neon>(1205, 40).as("diamond")}},
        {11, 100, {make<road_neon_3>(230, 470)}},
        {12, 100, {make<road_neon_2>(200, 540).scale(0.8, 0.9)}},
        {13, 100, {make<road_neon_2>(200, 630).scale(0.8, 0.9)}},
        {14,
         60,
         {vanish({"gem_1", "gem_2", "gem_3", "gem_4", "gem_5"}), remove("diamond"),
          vanish({"right_1", "right_2", "right_3", "right_4"}),
          make<road_neon_2>(280, 630).scale(0.8, 0.9)}},
        {15, 60, {make<road_neon_2>(360, 630).scale(0.8, 0.9)}},
        {16, 120, {make<road_neon_2>(440, 630).scale(3.4, 0.9)}},
        {17, 100, {make<road_neon_4>(760, 460).scale(1.1, 1.1).with_color(47)}},
        // Everything but the travelling piece vanishes; the second phase runs on timer 10.
        {18,
         end_chain,
         {vanish_kind("road_neon_1"), vanish_kind("road_neon_2"), vanish_kind("road_neon_3"),
          call([](level_init& init) { init.timers[10] = 100; })},
         19},
    };
}

// The second phase, blue: a lock in the middle, a chain to the key in the bottom-left corner,
// a chain round the top and down the right edge to the pulsing piece, which alone stays; then
// a blue travelling piece and a cross up to the end marker. Stage 19 of the first phase is
// the phase change, compared last.
std::vector<Stage> second_phase() {
    return {
        {0,
         100,
         {make<road_neon_5>(600, 160).scale(1, 3), make<road_neon_5>(760, 360),
          make<play::lock>(810, 410), make<play::lock_unvisible>(900, 160).scale(0.3, 0.3)}},
        {1, 100, {make<road_neon_5>(400, 360).scale(2, 1), make<road_neon_5>(700, 60).scale(1, 3)}},
        {2, 100, {make<road_neon_5>(100, 360).scale(3, 1), make<road_neon_5>(800, 60).scale(3, 1)}},
        {3, 100, {make<road_neon_5>(0, 360), make<road_neon_5>(1100, 60)}},
        {4, 100, {make<road_neon_5>(0, 460), make<road_neon_5>(1060, 160)}},
        {5, 100, {make<road_neon_5>(0, 560), make<road_neon_5>(1060, 260)}},
        {6,
         100,
         {make<road_neon_5>(100, 420).scale(1, 3), make<road_neon_5>(1160, 260).scale(1, 2),
          make<play::key>(150, 690)}},
        {7, 100, {make<road_neon_5>(1160, 460).scale(1, 2)}},
        {8, 100, {make<road_neon_5>(960, 560).scale(2, 1)}},
        {9, 100, {make<road_neon_6>(960, 460).scale(2, 1)}},
        {10,
         100,
         {vanish_kind("road_neon_5"), make<road_neon_5_xiaoshi>(760, 430).scale(0.8, 0.8),
          remove_kind("road_neon_4")}},
        {11, 100, {make<road_neon_4>(1040, 290).scale(1.1, 1.1).with_color(152)}},
        {12, 100, {make<road_neon_7>(1000, 200).scale(1.15, 1.15)}},
        {13, end_chain, {make<road_neon_5>(1050, 20), make<button_end_neon>(1100, 70)}, 14},
        {19,
         100,
         {call([](level_init& init) {
             for (engine::Entity* e : init.world().each(engine::kind_info<road_neon_4>()))
                 e->timers[11] = 1;
         })},
         0},
    };
}

// A decoration: where it stands, its hue, its scale (both axes) and which shape it shows.
enum Shape { ring = 0, triangle = 1, diamond_shape = 2, star = 3 };

Action decoration(double x, double y, double hue, double scale, Shape shape) {
    return call([=](level_init& init) {
        auto& d = init.world().create<neon_bgd>(x, y);
        d.sx = d.sy = scale;
        d.color = hue;
        d.frame = shape;
    });
}

Action colour_shift() {
    return call([](level_init& init) { init.timers[1] = 1; });
}

Action blink() {
    return call([](level_init& init) { init.timers[2] = 1; });
}

// The decorations on timer 0, counted by `n_bgd`.
std::vector<Stage> decoration_steps() {
    return {
        {0, 15, {decoration(1040, 170, 0, 0.9, ring)}},
        {1, 25, {decoration(330, 580, 40, 0.6, triangle)}},
        {2, 60, {decoration(880, 330, 121, 1, diamond_shape)}},
        {3, 15, {decoration(200, 150, 156, 0.3, star)}},
        {4, 25, {decoration(960, 600, 90, 0.8, ring)}},
        {5, 60, {decoration(470, 200, 211, 0.9, triangle)}},
        {6, 100, {colour_shift()}},
        {7, 100, {colour_shift()}},
        {8, 100, {decoration(760, 130, 24, 0.3, star), decoration(1160, 450, 111, 1, triangle)}},
        {9, 100, {decoration(130, 420, 234, 0.5, ring), decoration(600, 560, 100, 0.6, star)}},
        {10,
         100,
         {decoration(660, 330, 1245, 1, ring), decoration(340, 360, 128, 0.3, diamond_shape)}},
        {11,
         100,
         {decoration(1220, 660, 180, 0.2, star), decoration(760, 470, 12, 0.5, diamond_shape),
          decoration(90, 640, 456, 0.9, diamond_shape)}},
        {12, 100, {colour_shift()}},
        {13, 100, {colour_shift()}},
        {14, 100, {colour_shift()}},
        {15, 150, {colour_shift()}},
        {16, 50, {blink()}},
        {17, 50, {blink()}},
        {18, 50, {blink()}},
        {19, 75, {blink()}},
        {20,
         50,
         {call([](level_init& init) {
              for (neon_black* b : init.world().each<neon_black>()) b->timers[0] = 1;
          }),
          colour_shift()}},
    };
}

}  // namespace

neon_show::neon_show(std::vector<Stage> first, std::vector<Stage> second,
                     std::vector<Stage> decorations)
    : first(std::move(first)), second(std::move(second)), decorations(std::move(decorations)) {}

void neon_show::on_create() {
    timers[0] = 45;
    timers[11] = 45;
    world().create<neon_black>(0, 0);
    world().create<neon_glow>(0, 0);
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
    neon_init_1() : neon_show(first_phase(), second_phase(), decoration_steps()) {}
    void on_create() override {
        start_level_music(world(), "neon");
        neon_show::on_create();
    }
};
CRYSTAL_KIND(neon_init_1, level_init);

}  // namespace levels
