#pragma once
// Where the text font comes from: fontconfig on the desktop, the shipped file in the browser.

#include <optional>
#include <string>

namespace platform {

// The font the game writes with, WenQuanYi Micro Hei.
inline constexpr const char* wanted_font_family = "WenQuanYi Micro Hei";

struct FontFile {
    std::string file;
    int index = 0;        // the face within a font collection
    std::string family;   // as the file names it
    bool wanted = false;  // the family is wanted_font_family
};

// The Chinese UI font, or whatever offers itself for Chinese text when it is missing.
std::optional<FontFile> find_font();

}  // namespace platform
