#pragma once
// Line breaking of UTF-8 text: at '\n', and at a width by words or, for CJK text, by characters.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Width of a piece of text in the same unit as the limit.
using Measure = std::function<double(std::string_view)>;

// Splits text into lines. With width > 0 a line that would be wider breaks at its last space or
// beside a CJK character; a Latin word is split only when longer than a line. Closing marks stay
// on their line, opening marks go down with what follows; each line holds at least a character.
std::vector<std::string> wrap_lines(std::string_view text, double width, const Measure& measure);

}  // namespace platform
