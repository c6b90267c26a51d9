/*
 * Follows one finger at a time and turns it into pointer moves and button presses. A first press
 * holds the left button until the finger lifts, and a short, still touch is remembered on lifting.
 * A press soon after it and near it becomes a right press instead.
 */
#include "platform/sdl/touch.h"

#include <cmath>

namespace platform {
namespace {
bool near(double ax, double ay, double bx, double by) {
    return std::hypot(ax - bx, ay - by) <= TouchGestures::double_tap_px;
}
}  // namespace

void TouchGestures::down(std::int64_t finger, double x, double y, std::uint32_t ms,
                         engine::Input& in) {
    if (finger_) return;
    finger_ = finger;
    down_x_ = x;
    down_y_ = y;
    down_ms_ = ms;
    in.move(x, y);
    // Unsigned subtraction keeps the interval right even when the millisecond count wraps past
    // zero.
    if (last_tap_ && ms - last_tap_->ms <= double_tap_ms &&
        near(x, y, last_tap_->x, last_tap_->y)) {
        // The second tap is the right button alone, so it does not also click.
        last_tap_.reset();
        finger_is_left_ = false;
        in.press_right();
        return;
    }
    finger_is_left_ = true;
    in.press_left();
}

void TouchGestures::move(std::int64_t finger, double x, double y, engine::Input& in) {
    if (finger_ != finger || !finger_is_left_) return;
    in.move(x, y);
}

void TouchGestures::up(std::int64_t finger, double x, double y, std::uint32_t ms,
                       engine::Input& in) {
    if (finger_ != finger) return;
    finger_.reset();
    if (!finger_is_left_) return;
    in.move(x, y);
    in.release_left();
    const bool tap = ms - down_ms_ <= double_tap_ms && near(x, y, down_x_, down_y_);
    if (tap) {
        // Lifted at 1200 ms, this can pair with a press up to 1500 ms.
        last_tap_ = Tap{x, y, ms};
    } else {
        last_tap_.reset();
    }
}

}  // namespace platform
