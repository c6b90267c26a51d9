#include "platform/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <utility>

#include "platform/web/vsync_pacer.h"

namespace platform {
namespace {

std::function<bool()> the_frame;
std::function<void()> on_hidden;
// The browser calls the loop at every display frame; the pacer picks those that run a game
// frame, on exact deadlines.
VsyncPacer pacer(30);
std::int64_t frames_run = 0;

bool page_hidden() {
    EmscriptenVisibilityChangeEvent v{};
    return emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden;
}

// A hidden page runs no frames: the game stands still, as a window does behind a dialog,
// rather than crawling along at the once-a-second pace browsers give hidden timers.
EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* v, void*) {
    if (!the_frame) return EM_FALSE;  // the game has ended
    if (v->hidden) {
        emscripten_pause_main_loop();
        if (on_hidden) on_hidden();
    } else {
        // The time put away is not made up for: the game stood still.
        pacer.start(emscripten_get_now());
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

void end_game() {
    emscripten_cancel_main_loop();
    the_frame = nullptr;
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

void tick() {
    // A dialog's wait resumes the loop when it ends, hidden page or not.
    if (page_hidden()) {
        emscripten_pause_main_loop();
        return;
    }
    // After a frame that waited for a dialog's answer the pacer finds itself far behind and
    // starts afresh: the time the dialog stood is not made up for.
    for (int n = pacer.due(emscripten_get_now()); n > 0; --n) {
        ++frames_run;
        if (!the_frame()) {
            end_game();
            return;
        }
    }
}

void push_key(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}

}  // namespace

[[noreturn]] void run_browser_loop(int hz, std::function<bool()> frame,
                                   std::function<void()> hidden) {
    the_frame = std::move(frame);
    on_hidden = std::move(hidden);
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on_visibility);
    pacer = VsyncPacer(hz);
    pacer.start(emscripten_get_now());
    // At the display's rate (0); 1: the browser takes over from here, keeping the caller's
    // stack.
    emscripten_set_main_loop(tick, 0, 1);
    __builtin_unreachable();
}

void set_browser_rate(int hz) {
    pacer.set_rate(hz);
}

bool context_restored() {
    return EM_ASM_INT({
               const restored = Module.crystalContextRestored;
               Module.crystalContextRestored = false;
               return restored ? 1 : 0;
           }) != 0;
}

PageWaits::PageWaits() {
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "1");
}

PageWaits::~PageWaits() {
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

}  // namespace platform

// The page calls this for the back gesture or the browser's back button (web/page.js): the
// phone's back key, pressed and let go.
// Game frames run since the start, for the page to hold against its own clock.
extern "C" EMSCRIPTEN_KEEPALIVE double crystal_web_frames() {
    return static_cast<double>(platform::frames_run);
}

extern "C" EMSCRIPTEN_KEEPALIVE void crystal_web_back() {
    platform::push_key(SDL_KEYDOWN);
    platform::push_key(SDL_KEYUP);
}
