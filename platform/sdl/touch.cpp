#include "platform/sdl/touch.h"

#include <cmath>

namespace platform {
namespace {
bool near(double ax, double ay, double bx, double by) {
    return std::hypot(ax - bx, ay - by) <= TouchGestures::double_tap_px;
}
}  // namespace

// Every touch is the left button, so a quick grab right after a nudge drags as any other; the
// double tap is decided only when the second touch ends as a tap.
void TouchGestures::down(std::int64_t finger, double x, double y, std::uint32_t ms,
                         engine::Input& in) {
    if (finger_) return;
    finger_ = finger;
    down_x_ = x;
    down_y_ = y;
    down_ms_ = ms;
    wandered_ = false;
    in.move(x, y);
    in.press_left();
}

void TouchGestures::move(std::int64_t finger, double x, double y, engine::Input& in) {
    if (finger_ != finger) return;
    if (!near(x, y, down_x_, down_y_)) wandered_ = true;
    in.move(x, y);
}

void TouchGestures::up(std::int64_t finger, double x, double y, std::uint32_t ms,
                       engine::Input& in) {
    if (finger_ != finger) return;
    finger_.reset();
    in.move(x, y);
    in.release_left();
    const bool tap = !wandered_ && ms - down_ms_ <= double_tap_ms && near(x, y, down_x_, down_y_);
    if (!tap) {
        last_tap_.reset();
        return;
    }
    if (last_tap_ && down_ms_ - last_tap_->ms <= double_tap_ms &&
        near(down_x_, down_y_, last_tap_->x, last_tap_->y)) {
        // A third tap right after starts afresh.
        last_tap_.reset();
        in.press_right();
        return;
    }
    last_tap_ = Tap{x, y, ms};
}

}  // namespace platform
