// A read-only look into the running game from the page, for the browser's own tests: the
// value of one global by name, as crystal-sim dumps them.

#include <emscripten.h>

#include <cmath>

#include "state/game_state.h"

// NaN when no global has that name.
extern "C" EMSCRIPTEN_KEEPALIVE double crystal_global(const char* name) {
    const double* v = name ? state::g().find(name) : nullptr;
    return v ? *v : std::nan("");
}
