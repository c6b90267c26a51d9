#pragma once
// Input state of one frame, in room coordinates: held buttons and keys, and this frame's edges.

#include <array>
#include <cstddef>

namespace engine {

enum class Key { left, right, up, down, enter, backspace };
inline constexpr std::size_t key_count = 6;

struct Input {
    double pointer_x = 0;
    double pointer_y = 0;
    bool left_held = false;
    bool left_pressed = false;   // went down this frame
    bool left_released = false;  // went up this frame
    bool right_pressed = false;
    std::array<bool, key_count> key_held{};
    std::array<bool, key_count> key_pressed{};

    // Platforms call these as events arrive; the world clears the edges after each frame.
    void move(double x, double y) {
        pointer_x = x;
        pointer_y = y;
    }
    void press_left() {
        left_pressed = true;
        left_held = true;
    }
    void release_left() {
        if (left_held) left_released = true;
        left_held = false;
    }
    void press_right() { right_pressed = true; }
    void key_down(Key k) {
        if (!key_held[index(k)]) key_pressed[index(k)] = true;
        key_held[index(k)] = true;
    }
    void key_up(Key k) { key_held[index(k)] = false; }
    bool held(Key k) const { return key_held[index(k)]; }
    bool pressed(Key k) const { return key_pressed[index(k)]; }
    void clear_edges() {
        left_pressed = left_released = right_pressed = false;
        key_pressed.fill(false);
    }
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
};

}  // namespace engine
