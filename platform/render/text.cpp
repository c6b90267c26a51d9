/*
 * Turns strings into white textures, wrapped and aligned, and keeps them for reuse. A request goes
 * through block(), which looks for a kept texture and otherwise has render() lay the lines out in
 * a font that font() opens at the wanted pixel size. The font file is searched for on another
 * thread from construction on, and the first text needed collects the result. The kept blocks sit
 * in a list ordered by last use with an index into it, and these two change together with the byte
 * count.
 */
#include "platform/render/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/render/font_lookup.h"
#include "platform/render/wrap.h"

namespace platform {

TextCache::TextCache(SDL_Renderer* sdl, double scale) : sdl_(sdl), scale_(scale) {
    ttf_ready_ = TTF_Init() == 0;
    if (!ttf_ready_) std::fprintf(stderr, "text: cannot start SDL_ttf: %s\n", TTF_GetError());
        // Fontconfig takes a while to read its configuration: it does so while the first frames
        // show, which need no text.
#ifndef __EMSCRIPTEN__
    // Where there are no threads (a browser), it is done when first needed instead.
    try {
        // If no thread can be started, std::async throws and lookup_ stays invalid; font() then
        // runs the search itself.
        if (ttf_ready_) lookup_ = std::async(std::launch::async, find_font);
    } catch (const std::system_error&) {
    }
#endif
}

void TextCache::clear() {
    for (auto& e : entries_) SDL_DestroyTexture(e.block.texture);
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

void TextCache::set_scale(double scale) {
    if (scale == scale_) return;
    clear();
    scale_ = scale;
}

TextCache::~TextCache() {
    // The search may still be running when no text was ever asked for. Fonts have to be closed
    // before TTF_Quit, which balances only a TTF_Init that succeeded.
    if (lookup_.valid()) lookup_.wait();
    clear();
    for (auto& [px, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextCache::font(int px) {
    if (!ttf_ready_) return nullptr;
    if (!font_looked_up_) {
        // Set before the search, so a failed one is neither repeated nor reported again; get()
        // also empties the future and can be called just once.
        font_looked_up_ = true;
        if (auto f = lookup_.valid() ? lookup_.get() : find_font()) {
            font_file_ = f->file;
            font_index_ = f->index;
            if (!f->wanted) {
                std::fprintf(stderr,
                             "text: font \"%s\" not found (package fonts-wqy-microhei); "
                             "using \"%s\" from %s, Chinese may not show\n",
                             wanted_font_family, f->family.c_str(), f->file.c_str());
            }
        } else {
            std::fprintf(stderr, "text: no font found at all; text is not drawn\n");
        }
    }
    if (font_file_.empty()) return nullptr;
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(font_file_.c_str(), px, font_index_);
    if (!f) {
        std::fprintf(stderr, "text: cannot open %s at %d px: %s\n", font_file_.c_str(), px,
                     TTF_GetError());
    }
    // A null font is stored too, so a size that fails to open is tried and reported once.
    fonts_.emplace(px, f);
    return f;
}

TextCache::Block TextCache::block(const std::string& text, const engine::TextStyle& style) {
    if (text.empty() || style.size <= 0) return {};
    // Size 24 at scale 1.5 gives 36 px, and a wrap width of 200 becomes 300 raster pixels. Tiny
    // sizes are held at 1 px.
    const int px = std::max(1, static_cast<int>(std::lround(style.size * scale_)));
    const double wrap = std::max(0.0, style.wrap_width) * scale_;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + ' ' + std::to_string(std::lround(wrap)) + ' ' +
           std::to_string(static_cast<int>(style.halign));
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the entry to the front without invalidating the iterator kept in index_.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->block;
    }
    Block b = render(text, px, wrap, style.halign);
    // Failures are not kept, so the next request for the same text tries again.
    if (!b.texture) return b;
    entries_.push_front({key, b});
    index_[key] = entries_.begin();
    bytes_ += static_cast<std::size_t>(b.w) * b.h * 4;
    return b;
}

// Kept apart from block(), since textures handed out earlier in a frame may still be waiting to be
// drawn. The index entry goes first because its key is read from the list entry.
void TextCache::trim() {
    while (entries_.size() > capacity) {
        const Block& old = entries_.back().block;
        bytes_ -= static_cast<std::size_t>(old.w) * old.h * 4;
        SDL_DestroyTexture(old.texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

TextCache::Block TextCache::render(const std::string& text, int px, double wrap,
                                   engine::Align halign) {
    TTF_Font* f = font(px);
    if (!f) return {};
    const auto measure = [f](std::string_view s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h);
        return static_cast<double>(w);
    };
    const std::vector<std::string> lines = wrap_lines(text, wrap, measure);
    const int skip = TTF_FontLineSkip(f);
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (const auto& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s)
                std::fprintf(stderr, "text: cannot render \"%s\": %s\n", line.c_str(),
                             TTF_GetError());
        }
        if (s) width = std::max(width, s->w);
        // Empty or failed lines keep a null slot, so that the index still gives each line its row.
        rendered.push_back(s);
    }
    const int height = std::max(1, skip * static_cast<int>(lines.size()));
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    Block b;
    if (canvas) {
        SDL_FillRect(canvas, nullptr, 0);
        const double fraction = align_fraction(halign);
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* s = rendered[i];
            if (!s) continue;
            // Lines never overlap, so copying keeps the glyph alpha exact.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{static_cast<int>(std::lround((width - s->w) * fraction)),
                        static_cast<int>(i) * skip, s->w, s->h};
            SDL_BlitSurface(s, nullptr, canvas, &at);
        }
        b.texture = SDL_CreateTextureFromSurface(sdl_, canvas);
        if (b.texture) {
            SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeLinear);
            b.w = width;
            b.h = height;
        }
        SDL_FreeSurface(canvas);
    }
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return b;
}

}  // namespace platform
