#pragma once
// Fixed-step frame pacing: when the next frame is due, with a bounded catch-up after stalls.

#include <cstdint>

namespace platform {

class FrameClock {
  public:
    // After falling more than max_behind frames late the clock starts afresh from now.
    explicit FrameClock(int hz, int max_behind = 3);

    void start(std::int64_t now_ns);
    // A frame has just finished at now_ns: nanoseconds to wait before the next (0: run it now).
    std::int64_t frame_done(std::int64_t now_ns);
    // Frames counted since the last start or restart after a stall.
    std::int64_t frames() const { return count_; }
    // Runs the frame that has just finished, and those after it, at hz: call before its
    // frame_done. Deadlines go on from where that frame began, so a change neither skips
    // nor doubles a frame.
    void set_rate(int hz);
    int rate() const { return static_cast<int>(hz_); }

  private:
    std::int64_t deadline(std::int64_t n) const;

    std::int64_t hz_;
    std::int64_t max_behind_;
    std::int64_t base_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace platform
