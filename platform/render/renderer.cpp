#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/sprite.h"
#include "engine/text.h"
#include "platform/render/text.h"

namespace platform {
namespace {

Uint8 to_byte(double unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

bool ends_with(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

constexpr SDL_Color missing_color{255, 0, 255, 255};

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::string asset_dir, int oversample)
    : sdl_(sdl),
      sprite_dir_(std::move(asset_dir) + "/sprites/"),
      oversample_(std::clamp(oversample, 1, 8)),
      text_(std::make_unique<TextCache>(sdl, oversample_)) {
    SDL_RenderSetLogicalSize(sdl_, field_width, field_height);
    if (SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(px, nullptr, 0xFFFFFFFF);
        blank_ = SDL_CreateTextureFromSurface(sdl_, px);
        SDL_FreeSurface(px);
    }
    if (blank_) {
        SDL_SetTextureBlendMode(blank_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(blank_, missing_color.r, missing_color.g, missing_color.b);
    }
}

Renderer::~Renderer() {
    text_.reset();
    for (auto& [key, t] : pictures_) {
        if (t) SDL_DestroyTexture(t);
    }
    if (blank_) SDL_DestroyTexture(blank_);
}

std::size_t Renderer::cached_texts() const {
    return text_->size();
}

void Renderer::report_once(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) std::fprintf(stderr, "render: %s\n", line.c_str());
}

void Renderer::draw(const engine::DrawList& list) {
    // Letterbox bars stay black; the field itself takes the background.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, list.background.r, list.background.g, list.background.b, 255);
    const SDL_Rect field{0, 0, field_width, field_height};
    SDL_RenderFillRect(sdl_, &field);
    for (const auto& command : list.commands) {
        if (const auto* s = std::get_if<engine::SpriteDraw>(&command)) {
            draw_sprite(*s);
        } else if (const auto* t = std::get_if<engine::TextDraw>(&command)) {
            draw_text(*t);
        } else if (const auto* r = std::get_if<engine::RectDraw>(&command)) {
            draw_rect(*r);
        }
    }
}

SDL_Texture* Renderer::picture(const std::string& file, int width, int height) {
    const std::string key = file + '@' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    const std::string path = sprite_dir_ + file;
    SDL_Surface* surface = nullptr;
    // The bytes are read here, from regular files only: SDL would block on a FIFO, and its SVG
    // loader crashes when handed a directory.
    const std::optional<std::string> bytes = engine::read_file(path);
    if (!bytes) {
        SDL_SetError("not a readable file");
    } else if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        SDL_SetError("too large");
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
        surface =
            ends_with(file, ".svg") ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(sdl_, surface);
        SDL_FreeSurface(surface);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        report_once(key, "cannot load picture " + path + " (" + SDL_GetError() +
                             "); drawing a magenta box");
    }
    pictures_.emplace(key, texture);
    return texture;
}

void Renderer::draw_sprite(const engine::SpriteDraw& d) {
    const engine::Sprite* sprite = d.sprite;
    if (!sprite) {
        report_once("<null>", "a sprite draw without a sprite is skipped");
        return;
    }
    if (d.alpha <= 0 || d.sx == 0 || d.sy == 0) return;
    const int frames = std::max(1, sprite->frames);
    const int frame = ((d.frame % frames) + frames) % frames;

    SDL_Texture* texture = nullptr;
    double width = sprite->width, height = sprite->height;
    if (static_cast<std::size_t>(frame) < sprite->files.size()) {
        const std::string& file = sprite->files[static_cast<std::size_t>(frame)];
        const int rw = std::max(1, static_cast<int>(std::lround(width * oversample_)));
        const int rh = std::max(1, static_cast<int>(std::lround(height * oversample_)));
        texture = picture(file, rw, rh);
        if (texture && (width <= 0 || height <= 0)) {
            // No design size in the table: the picture's own size stands in.
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            if (width <= 0) width = tw / static_cast<double>(oversample_);
            if (height <= 0) height = th / static_cast<double>(oversample_);
        }
    } else {
        report_once("frame:" + sprite->name + ':' + std::to_string(frame),
                    "sprite " + sprite->name + " has no picture for frame " +
                        std::to_string(frame) + "; drawing a magenta box");
    }
    if (!texture) {
        texture = blank_;
        if (width <= 0) width = 32;
        if (height <= 0) height = 32;
    }
    if (!texture) return;

    // Local point u lands at (x, y) + rotate(angle, u * scale); a mirrored axis puts the
    // rectangle on the other side of the origin, and SDL mirrors inside it before turning.
    const double left = std::min(-sprite->origin_x * d.sx, (width - sprite->origin_x) * d.sx);
    const double top = std::min(-sprite->origin_y * d.sy, (height - sprite->origin_y) * d.sy);
    const SDL_FRect dst{static_cast<float>(d.x + left), static_cast<float>(d.y + top),
                        static_cast<float>(width * std::abs(d.sx)),
                        static_cast<float>(height * std::abs(d.sy))};
    const SDL_FPoint centre{static_cast<float>(-left), static_cast<float>(-top)};
    int flip = SDL_FLIP_NONE;
    if (d.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (d.sy < 0) flip |= SDL_FLIP_VERTICAL;

    if (texture != blank_) SDL_SetTextureColorMod(texture, d.tint.r, d.tint.g, d.tint.b);
    SDL_SetTextureAlphaMod(texture, to_byte(d.alpha));
    // The engine turns counter-clockwise on screen, SDL clockwise.
    SDL_RenderCopyExF(sdl_, texture, nullptr, &dst, -d.angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::draw_text(const engine::TextDraw& d) {
    const TextCache::Block b = text_->block(d.text, d.style);
    if (!b.texture) return;
    const double w = b.w / static_cast<double>(oversample_);
    const double h = b.h / static_cast<double>(oversample_);
    const SDL_FRect dst{static_cast<float>(d.x - w * align_fraction(d.style.halign)),
                        static_cast<float>(d.y - h * align_fraction(d.style.valign)),
                        static_cast<float>(w), static_cast<float>(h)};
    SDL_SetTextureColorMod(b.texture, d.style.color.r, d.style.color.g, d.style.color.b);
    SDL_SetTextureAlphaMod(b.texture, to_byte(d.style.alpha));
    SDL_RenderCopyF(sdl_, b.texture, nullptr, &dst);
}

void Renderer::draw_rect(const engine::RectDraw& d) {
    if (d.alpha <= 0) return;
    const double l = std::min(d.left, d.right), r = std::max(d.left, d.right);
    const double t = std::min(d.top, d.bottom), b = std::max(d.top, d.bottom);
    const SDL_FRect rect{static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l),
                         static_cast<float>(b - t)};
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, d.color.r, d.color.g, d.color.b, to_byte(d.alpha));
    SDL_RenderFillRectF(sdl_, &rect);
}

}  // namespace platform
