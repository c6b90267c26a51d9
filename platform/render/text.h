#pragma once
// Text blocks for the renderer: the font find_font() gives, laid out and cached as textures.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <future>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/draw.h"
#include "platform/render/font_lookup.h"

namespace platform {

// Where an aligned block starts, as a fraction of its extent back from the anchor.
inline double align_fraction(engine::Align a) {
    switch (a) {
        case engine::Align::start:
            return 0;
        case engine::Align::centre:
            return 0.5;
        case engine::Align::end:
            return 1;
    }
    return 0;
}

class TextCache {
  public:
    // Blocks are rendered at the style's size times scale.
    TextCache(SDL_Renderer* sdl, double scale);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // A white block, its lines aligned by the style's halign; w and h in raster pixels.
    struct Block {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // nullptr texture when there is nothing to show (no font, empty text, render failure).
    // The block stays until the next trim().
    Block block(const std::string& text, const engine::TextStyle& style);
    // Lets go of the blocks least recently asked for beyond the capacity (after a frame).
    void trim();

    // Lets go of every block; those drawn again are rendered at the new scale.
    void set_scale(double scale);
    double scale() const { return scale_; }

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Enough for every text of a busy screen and the few before it.
    static constexpr std::size_t capacity = 256;

  private:
    TTF_Font* font(int px);
    Block render(const std::string& text, int px, double wrap, engine::Align halign);

    SDL_Renderer* sdl_;
    void clear();

    double scale_;
    bool ttf_ready_ = false;
    bool font_looked_up_ = false;
    std::future<std::optional<FontFile>> lookup_;
    std::string font_file_;
    int font_index_ = 0;
    std::map<int, TTF_Font*> fonts_;  // by pixel size; nullptr: failed to open

    struct Entry {
        std::string key;
        Block block;
    };
    std::size_t bytes_ = 0;     // of every block held
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace platform
