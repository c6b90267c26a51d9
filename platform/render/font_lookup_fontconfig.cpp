#include "platform/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

std::optional<FontFile> find_font() {
    if (!FcInit()) return std::nullopt;
    const std::string name = std::string(wanted_font_family) + ":lang=zh-cn";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        found.emplace();
        found->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found->index);
        FcChar8* family = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            const std::string f = reinterpret_cast<const char*>(family);
            if (i == 0) found->family = f;
            if (f == wanted_font_family) found->wanted = true;
        }
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace platform

// Fontconfig loses a few bytes while parsing its configuration, beyond our reach; leak-checked
// builds of anything that draws text would otherwise fail at exit. Unused without the sanitizer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
