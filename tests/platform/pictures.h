/*
 * Builds picture files for the rendering tests and turns rendered output back into pixels they can
 * compare. A test writes generated SVG text into a scratch folder that lives as long as its
 * TempDir, lets the code under test draw from it, then reads a surface or a saved PNG into an
 * Image. Both routes end in the same 32-bit pixel layout, so the colour checks need not care where
 * a picture came from.
 */
#pragma once
// Test helpers: a scratch asset folder with SVG pictures, and reading back rendered pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/color.h"

namespace pictures {

class TempDir {
  public:
    TempDir() {
        // The six X's are required by mkdtemp, which overwrites them in place with a unique
        // suffix.
        std::string pattern = (std::filesystem::temp_directory_path() / "crystal-platform-XXXXXX");
        // On failure path_ stays empty, which fixtures check before writing and the destructor
        // checks before removing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A w x h picture of one colour, with an optional marker square of side m in its top-right corner.
inline std::string svg(int w, int h, const char* fill, const char* marker = nullptr, int m = 10) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                    "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) +
                    " " + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
                    "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/>";
    if (marker) {
        // For a 40 wide picture and m = 10 the marker starts at x = 30 and covers rows 0 to 9.
        s += "<rect x=\"" + std::to_string(w - m) + "\" y=\"0\" width=\"" + std::to_string(m) +
             "\" height=\"" + std::to_string(m) + "\" fill=\"" + marker + "\"/>";
    }
    return s + "</svg>";
}

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;

    engine::Rgb at(int x, int y) const {
        // Rows lie one after another without padding. There is no bounds check, so x and y must be
        // inside the image; alpha is dropped.
        const std::uint32_t p = argb[static_cast<std::size_t>(y) * w + x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p)};
    }
};

inline Image from_surface(SDL_Surface* s) {
    Image img;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // A failed conversion gives a 0 x 0 image with no pixels to read.
    if (!c) return img;
    img.w = c->w;
    img.h = c->h;
    img.argb.resize(static_cast<std::size_t>(c->w) * c->h);
    for (int y = 0; y < c->h; ++y) {
        // The pitch is in bytes and may exceed four times the width, so rows are copied one by
        // one.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch);
        std::copy(row, row + c->w, img.argb.begin() + static_cast<std::ptrdiff_t>(y) * c->w);
    }
    SDL_FreeSurface(c);
    return img;
}

inline Image load_png(const std::string& path) {
    Image img;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
        img = from_surface(s);
        SDL_FreeSurface(s);
    }
    return img;
}

inline bool near(engine::Rgb a, engine::Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// How many lines of a captured log mention what.
inline std::size_t lines_with(const std::string& log, const std::string& what) {
    std::size_t n = 0, from = 0;
    while (from < log.size()) {
        std::size_t end = log.find('\n', from);
        if (end == std::string::npos) end = log.size();
        // A line counts once however often it holds the text, and a last line without a newline
        // counts too.
        if (log.substr(from, end - from).find(what) != std::string::npos) ++n;
        from = end + 1;
    }
    return n;
}

}  // namespace pictures

// Readable colours in failure messages.
namespace engine {
// It sits in the namespace of Rgb so that GoogleTest finds it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
}
}  // namespace engine
