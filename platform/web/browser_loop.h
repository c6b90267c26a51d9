#pragma once
// The browser drives the frames: one frame per tick at a fixed rate, none while the page is
// hidden; the page's back gesture arrives as the back key.

#include <functional>

namespace platform {

// Runs frame at hz from the browser's own loop until it returns false, then tells the page
// the game has ended (web/index.html shows so); hidden (may be empty) runs each time the page
// is put away. Never returns: the browser keeps the caller's stack as it was, so what frame
// refers to there stays alive.
[[noreturn]] void run_browser_loop(int hz, std::function<bool()> frame,
                                   std::function<void()> hidden);

// From within a frame: the frames after it come at hz (a room of its own pace has come).
void set_browser_rate(int hz);

// Whether the page's WebGL context has come back since last asked, after the browser took it
// away (web/index.html): everything drawn with the old one must be made again.
bool context_restored();

// While one lives, SDL's waits (a dialog's) sleep and give the page its turn; outside, the
// game's frames never wait, and SDL does not yield after every picture shown either.
class PageWaits {
  public:
    PageWaits();
    ~PageWaits();
    PageWaits(const PageWaits&) = delete;
    PageWaits& operator=(const PageWaits&) = delete;
};

}  // namespace platform
