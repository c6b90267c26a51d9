#pragma once
// Touch gestures as pointer input: a dragged finger is the left button, a double tap a right press.

#include <cstdint>
#include <optional>

#include "engine/input.h"

namespace platform {

class TouchGestures {
  public:
    static constexpr std::uint32_t double_tap_ms = 300;
    static constexpr double double_tap_px = 40;

    // Positions are logical field coordinates; times in milliseconds from the events.
    void down(std::int64_t finger, double x, double y, std::uint32_t ms, engine::Input& in);
    void move(std::int64_t finger, double x, double y, engine::Input& in);
    void up(std::int64_t finger, double x, double y, std::uint32_t ms, engine::Input& in);

  private:
    struct Tap {
        double x, y;
        std::uint32_t ms;
    };
    // Only the first finger down counts; others are ignored until it lifts.
    std::optional<std::int64_t> finger_;
    bool finger_is_left_ = false;
    double down_x_ = 0, down_y_ = 0;
    std::uint32_t down_ms_ = 0;
    std::optional<Tap> last_tap_;  // a short touch that may start a double tap
};

}  // namespace platform
