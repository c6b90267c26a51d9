#pragma once
// Which of the display's frames run a game frame, when the browser calls the loop once per
// display frame: every game frame keeps an exact deadline at hz from the start, so the game's
// clock stays with real time however the two rates meet.

#include <cstdint>

namespace platform {

class VsyncPacer {
  public:
    // After falling more than max_behind frames late the pacer starts afresh from now.
    explicit VsyncPacer(int hz, int max_behind = 3);

    void start(double now_ms);
    // Called at a display frame: how many game frames to run now, 0 if none is due yet, more
    // than 1 only to make up for a stall.
    int due(double now_ms);
    // The frames not yet run come at hz, counted on from the next one's deadline.
    void set_rate(int hz);
    int rate() const { return hz_; }

  private:
    double deadline(std::int64_t n) const { return base_ + static_cast<double>(n) * 1000.0 / hz_; }

    int hz_;
    int max_behind_;
    double base_ = 0;
    std::int64_t next_ = 0;  // the next frame to run, counted from base_
    double last_ms_ = -1;    // the display frame before
    double display_ms_ = 1000.0 / 60;
};

}  // namespace platform
