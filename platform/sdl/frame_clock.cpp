/*
 * Turns a count of finished frames into the wait before the next one; a late frame gets no wait,
 * so those after it can catch up.
 */
#include "platform/sdl/frame_clock.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::int64_t second_ns = 1'000'000'000;
}

FrameClock::FrameClock(int hz, int max_behind)
    : hz_(std::max(1, hz)), max_behind_(std::max(0, max_behind)) {}

void FrameClock::start(std::int64_t now_ns) {
    base_ = now_ns;
    count_ = 0;
}

// Deadlines are counted from the base, so rounding never accumulates into drift.
std::int64_t FrameClock::deadline(std::int64_t n) const {
    return base_ + n * second_ns / hz_;
}

void FrameClock::set_rate(int hz) {
    hz = std::max(1, hz);
    if (hz == hz_) return;
    base_ = deadline(count_);
    count_ = 0;
    hz_ = hz;
}

std::int64_t FrameClock::frame_done(std::int64_t now_ns) {
    ++count_;
    const std::int64_t due = deadline(count_);
    if (now_ns < due) return due - now_ns;
    // At 50 Hz and max_behind 3, lateness beyond 60 ms drops the backlog; exactly 60 ms is still
    // caught up.
    if (now_ns - due > max_behind_ * second_ns / hz_) start(now_ns);
    return 0;
}

}  // namespace platform
