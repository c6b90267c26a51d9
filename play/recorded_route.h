#pragma once
// A finished run written as a route for tests/routes/: its start, one `@ ROOM` anchor per room
// entered, its input, and what it reached.

#include <string>

#include "state/replay_file.h"

namespace play {

struct RecordedRoute {
    std::string text;
    int early = 0;  // events left in a room's first 3 frames, which the shifted runs refuse
};

// `course`: the run is a challenge course, which ends back on the challenge menu.
RecordedRoute route_of_run(const state::Replay& run, bool course);

}  // namespace play
