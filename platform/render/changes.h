#pragma once
// Where two frames drawn one after the other can differ: what a target that still shows the
// first frame must have drawn again to show the second.

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A rectangle of the field in whole field pixels.
struct FieldRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const FieldRect&) const = default;
};

// One command of a frame as drawn: a mix of everything that decides its pixels (0: it drew
// nothing) and the box of the field it can touch.
struct DrawnBox {
    std::uint64_t key = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Smoothing reaches this far past a command's box.
inline constexpr int change_margin = 2;

// The parts of the field to draw again, none when nothing changed; nullopt when that is most
// of the field and drawing all of it is simpler. A command that changed, came or went marks
// its box in both frames; commands are matched by place when the counts agree, else by the
// runs they share at the start and the end.
std::optional<std::vector<FieldRect>> changed_parts(const std::vector<DrawnBox>& before,
                                                    const std::vector<DrawnBox>& after);

}  // namespace platform
