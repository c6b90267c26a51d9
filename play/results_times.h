#pragma once
// What the results panel adds for a recorded run: its time beside the best, and the button
// that shows the run again.

#include "engine/draw.h"
#include "engine/world.h"

namespace play {

// The run's time and the best before it, on one line centred on x at height y; nothing for a
// run that has no time.
void draw_run_times(engine::DrawList& d, double x, double y, double alpha);

// Puts the panel's 回放 button at (x, y).
void place_replay_button(engine::World& w, double x, double y);
// True when the press of this frame is the 回放 button's, and no press of the panel's own.
bool replay_button_pressed(engine::World& w);

}  // namespace play
