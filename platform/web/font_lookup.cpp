// The browser has no fontconfig: the build ships the font in its data, at CRYSTAL_WEB_FONT.

#include <sys/stat.h>

#include "platform/render/font_lookup.h"

#ifndef CRYSTAL_WEB_FONT
#error "the browser build names the shipped font's path"
#endif

namespace platform {

std::optional<FontFile> find_font() {
    struct stat st {};
    if (::stat(CRYSTAL_WEB_FONT, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FontFile{CRYSTAL_WEB_FONT, 0, wanted_font_family, true};
}

}  // namespace platform
