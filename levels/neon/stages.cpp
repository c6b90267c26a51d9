// The neon timetables: the two road phases and the decoration steps, for the level and, where
// `practice` says so, for its practice room (other delays, practice pickups, lock and end
// marker, the first phase's removals in earlier stages). Practice pieces keep the level's
// sizes, so the practice room rehearses the very road the level builds.

#include "levels/neon/init.h"
#include "levels/neon/level.h"
#include "levels/neon/show.h"
#include "play/practice.h"
#include "play/transitions.h"

namespace play {
struct game_diamond_trymode;  // practice shows the diamond but never gives it
}

namespace levels {

namespace {

// The pieces the first phase takes away by name when the diamond's window closes.
std::vector<Action> diamond_branch_gone() {
    return {vanish({"gem_1", "gem_2", "gem_3", "gem_4", "gem_5"}), remove("diamond")};
}
std::vector<Action> right_branch_gone() {
    return {vanish({"right_1", "right_2", "right_3", "right_4"})};
}

std::vector<Action> joined(std::vector<Action> a, std::vector<Action> b) {
    for (Action& x : b) a.push_back(std::move(x));
    return a;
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

Action brighten_shade() {
    return call([](level_init& init) {
        for (neon_black* b : init.world().each<neon_black>()) b->timers[0] = 1;
    });
}

}  // namespace

// The first phase, yellow-green: a top row, two branches off a turning cross, the diamond's
// branch to the top-right corner, a second cross down to the bottom row and the travelling
// piece that alone outlives stage 18, when the second phase takes over on timer 10.
std::vector<Stage> neon_first_phase(bool practice) {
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
         practice ? 60 : 100,
         {make<road_neon_2>(485, 250).scale(0.5, 1), make<road_neon_2>(385, 250).scale(1, 0.5),
          make<road_neon_2>(760, 530).scale(0.5, 1).as("right_2"),
          make<road_neon_2>(810, 580).scale(1, 0.5).as("right_3")}},
        {9,
         practice ? 60 : 100,
         {make<road_neon_2>(285, 250).scale(1, 0.5),
          make<road_neon_2>(910, 580).scale(1, 0.5).as("right_4")}},
        {10,
         practice ? 180 : 100,
         {make<road_neon_2>(240, 300).scale(1, 0.8),
          make<road_neon_2>(1010, 565).scale(1.5, 0.8).as("gem_1"),
          make<road_neon_2>(1080, 485).scale(0.8, 0.8).as("gem_2"),
          make<road_neon_2>(1160, 325).scale(0.8, 2.4).as("gem_3"),
          make<road_neon_2>(1120, 275).scale(1.2, 0.5).as("gem_4"),
          make<road_neon_2>(1180, 15).scale(0.5, 2.6).as("gem_5"),
          practice ? make<play::game_diamond_trymode>(1205, 40).as("diamond")
                   : make<game_diamond_neon>(1205, 40).as("diamond")}},
        {11, 100,
         joined({make<road_neon_3>(230, 470)},
                practice ? diamond_branch_gone() : std::vector<Action>{})},
        {12, 100,
         joined({make<road_neon_2>(200, 540).scale(0.8, 0.9)},
                practice ? right_branch_gone() : std::vector<Action>{})},
        {13, 100, {make<road_neon_2>(200, 630).scale(0.8, 0.9)}},
        {14, 60,
         joined(
             practice ? std::vector<Action>{} : joined(diamond_branch_gone(), right_branch_gone()),
             {make<road_neon_2>(280, 630).scale(0.8, 0.9)})},
        {15, 60, {make<road_neon_2>(360, 630).scale(0.8, 0.9)}},
        {16, 120, {make<road_neon_2>(440, 630).scale(3.4, 0.9)}},
        {17, 100, {make<road_neon_4>(760, 460).scale(1.1, 1.1).with_color(47)}},
        {18,
         end_chain,
         {vanish_kind<road_neon_1>(), vanish_kind<road_neon_2>(), vanish_kind<road_neon_3>(),
          call([practice](level_init& init) { init.arm_stage(10, practice ? 120 : 100); })},
         19},
    };
}

// The second phase, blue: a lock in the middle, a chain to the key in the bottom-left corner,
// a chain round the top and down the right edge to the pulsing piece, which alone stays; then
// a blue travelling piece and a cross up to the end marker. Stage 19 of the first phase is
// the phase change, compared last. Practice makes the pulsing piece in the stage that clears
// the road, so every later stage comes one earlier.
std::vector<Stage> neon_second_phase(bool practice) {
    std::vector<Action> lock = {make<play::lock>(810, 410),
                                make<play::lock_unvisible>(900, 160).scale(0.3, 0.3)};
    if (practice) lock = {make<play::lock_trymode>(810, 410)};
    std::vector<Action> clear = {vanish_kind<road_neon_5>(),
                                 make<road_neon_5_xiaoshi>(760, 430).scale(0.8, 0.8),
                                 remove_kind<road_neon_4>()};
    Action pulsing = make<road_neon_6>(960, 460).scale(2, 1);
    std::vector<Stage> stages = {
        {0, 100,
         joined({make<road_neon_5>(600, 160).scale(1, 3), make<road_neon_5>(760, 360)}, lock)},
        {1, 100, {make<road_neon_5>(400, 360).scale(2, 1), make<road_neon_5>(700, 60).scale(1, 3)}},
        {2, 100, {make<road_neon_5>(100, 360).scale(3, 1), make<road_neon_5>(800, 60).scale(3, 1)}},
        {3, 100, {make<road_neon_5>(0, 360), make<road_neon_5>(1100, 60)}},
        {4, 100, {make<road_neon_5>(0, 460), make<road_neon_5>(1060, 160)}},
        {5, 100, {make<road_neon_5>(0, 560), make<road_neon_5>(1060, 260)}},
        {6,
         100,
         {make<road_neon_5>(100, 420).scale(1, 3), make<road_neon_5>(1160, 260).scale(1, 2),
          practice ? make<play::key_trymode>(150, 690) : make<play::key>(150, 690)}},
        {7, 100, {make<road_neon_5>(1160, 460).scale(1, 2)}},
        {8, 100, {make<road_neon_5>(960, 560).scale(2, 1)}},
    };
    const int n = practice ? 9 : 10;  // the stage that clears the road
    if (practice) {
        stages.push_back({9, 100, joined(clear, {pulsing})});
    } else {
        stages.push_back({9, 100, {pulsing}});
        stages.push_back({10, 100, clear});
    }
    stages.push_back({n + 1, 100, {make<road_neon_4>(1040, 290).scale(1.1, 1.1).with_color(152)}});
    stages.push_back({n + 2, 100, {make<road_neon_7>(1000, 200).scale(1.15, 1.15)}});
    stages.push_back(
        {n + 3,
         end_chain,
         {make<road_neon_5>(1050, 20),
          practice ? make<play::button_end_trymode_1>(1100, 70) : make<button_end_neon>(1100, 70)},
         n + 4});
    // The phase change: the travelling piece turns blue; stage 0 follows one delay later.
    stages.push_back({19,
                      100,
                      {call([](level_init& init) {
                          for (engine::Entity* e :
                               init.world().each(engine::kind_info<road_neon_4>()))
                              e->timers[11] = 1;
                      })},
                      0});
    return stages;
}

// The decorations on timer 0, counted by `n_bgd`: fifteen shapes, colour shifts, blinks,
// and at the last step the shade's brightening.
std::vector<Stage> neon_decoration_steps(bool practice) {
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
        {15, practice ? 140 : 150, {colour_shift()}},
        {16, practice ? 55 : 50, {blink()}},
        {17, practice ? 55 : 50, {blink()}},
        {18, 50, {blink()}},
        {19, practice ? 150 : 75, {blink()}},
        // The next expiry finds no step 21, and the decorations only drift from then on.
        {20, practice ? 100 : 50, {brighten_shade(), colour_shift()}},
    };
}

}  // namespace levels
