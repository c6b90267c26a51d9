#include "platform/web/vsync_pacer.h"

#include <algorithm>

namespace platform {

VsyncPacer::VsyncPacer(int hz, int max_behind)
    : hz_(std::max(1, hz)), max_behind_(std::max(0, max_behind)) {}

void VsyncPacer::start(double now_ms) {
    base_ = now_ms;
    next_ = 0;
}

int VsyncPacer::due(double now_ms) {
    // How far apart the display's frames come, smoothed over the last few dozen.
    if (last_ms_ >= 0 && now_ms > last_ms_ && now_ms - last_ms_ < 100)
        display_ms_ += (now_ms - last_ms_ - display_ms_) / 16;
    last_ms_ = now_ms;
    // A deadline that falls on a display frame would, by the display's jitter, be met by that
    // one or the next at random: a little early is close enough, less than half a display
    // frame and a quarter of a game frame. Deadlines stay absolute, so this never accumulates.
    const double slack = std::min(250.0 / hz_, 0.4 * display_ms_);
    int n = 0;
    while (deadline(next_ + n) <= now_ms + slack) {
        if (++n > max_behind_ + 1) {
            start(now_ms);
            next_ = 1;
            return 1;
        }
    }
    next_ += n;
    return n;
}

void VsyncPacer::set_rate(int hz) {
    hz = std::max(1, hz);
    if (hz == hz_) return;
    base_ = deadline(next_);
    next_ = 0;
    hz_ = hz;
}

}  // namespace platform
