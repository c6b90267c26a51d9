#pragma once
// Routes: input scripts that play a level through, with `#!` directives that say where they
// start and what the run must end with (tests/routes/README.md). Read and played here for the
// route tests and for `crystal-sim --route`, so that a designer measures what the suite checks.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/script.h"

namespace sim {

struct RouteExpectation {
    enum class What { state, room, file };
    What what = What::state;
    std::string section, key;  // key: a game-state value, or a progress-file key in section
    double value = 0;
    std::string room;
    std::string where;  // "file:line" of its directive
};

struct Route {
    std::vector<SourceLine> lines;  // includes expanded
    std::string room;
    std::vector<std::pair<std::string, double>> sets;
    long frames = -1;
    std::uint64_t seed = 1;
    std::vector<RouteExpectation> expectations;
    // `#! short-of PROBE... : why`: probes (5_later, 6px_left, gaps, ...) this route does not
    // meet yet, and why; the route tests skip them, saying so, and the slack table shows it.
    std::vector<std::string> short_of;
    std::string short_of_why;
    bool is_short_of(const std::string& probe) const;
};

// Reads `file` and what it includes (named relative to its folder). An included route lends its
// start (room, set, seed) but not its outcome (frames, expect), which each route states for
// itself. Throws ScriptError naming file:line for a directive it does not know.
Route read_route(const std::string& file);

// Every event of a route stands this many frames after its anchor at least (a route that
// breaks this fails naming the event), so a shift this far moves every event; a farther shift
// earlier lets what would come before a room's entry come on its first frame.
inline constexpr long route_lead = 3;

// How a route is played off its plan: its events `shift` frames later (earlier below 0) within
// each section, the crystal set `nudge_x`, `nudge_y` off its line in every room.
struct RouteVariant {
    long shift = 0;
    double nudge_x = 0, nudge_y = 0;
};

class Sim;
// Called after each frame a route plays, to watch what the run shows.
using FrameWatch = std::function<void(Sim&)>;

// Plays the route with its progress file in `save_dir` and returns what went wrong, one line a
// fault: a script fault, a content fault, a line across a gap, an expectation not met. Empty:
// the route passed.
std::vector<std::string> play_route(const Route& route, const RouteVariant& variant,
                                    const std::string& save_dir, const FrameWatch& watch = {});

}  // namespace sim
