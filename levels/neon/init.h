#pragma once
// The neon show that the level's init entity and its practice variant share: two road phases
// on one counter, the decoration steps, the colour shift and the blink.

#include <vector>

#include "levels/scheme.h"

namespace levels {

// The timetables; `practice` gives the practice room's.
std::vector<Stage> neon_first_phase(bool practice);
std::vector<Stage> neon_second_phase(bool practice);
std::vector<Stage> neon_decoration_steps(bool practice);

struct neon_show : level_init {
    neon_show(std::vector<Stage> first, std::vector<Stage> second, std::vector<Stage> decorations);
    std::vector<Stage> first;        // timer 11, `n_road` 0 to 18
    std::vector<Stage> second;       // timer 10: the phase change at 19, then 0 onwards
    std::vector<Stage> decorations;  // timer 0, `n_bgd`
    double fade = 1;                 // the blink's level: 1 shown, 0 gone
    double shift = 0;                // frames of the running colour shift

    void on_create() override;
    void on_timer(int n) override;
    void describe(engine::Fields& f) override;

  private:
    void shift_hues();       // timer 1
    void blink_step(int n);  // timers 2 (out) and 3 (back)
};

}  // namespace levels
