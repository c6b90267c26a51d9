#pragma once
// Touch gestures as pointer input: a finger is the left button, and a second tap right after a
// first is also a right press (the double tap).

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
        std::uint32_t ms;  // when it ended
    };
    // Only the first finger down counts; others are ignored until it lifts.
    std::optional<std::int64_t> finger_;
    double down_x_ = 0, down_y_ = 0;
    std::uint32_t down_ms_ = 0;
    bool wandered_ = false;        // the finger went further than a tap goes
    std::optional<Tap> last_tap_;  // a tap that a second one may make a double tap
};

}  // namespace platform
