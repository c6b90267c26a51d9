#include "platform/render/turned.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// The float's exact bits, for a key that tells apart what compares equal (0 and -0 aside).
std::uint32_t bits(float f) {
    std::uint32_t u = 0;
    static_assert(sizeof u == sizeof f);
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

TurnedRasters::~TurnedRasters() {
    clear();
}

void TurnedRasters::drop(std::map<Key, Raster>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    uses_.erase(it->second.use);
    rasters_.erase(it);
}

void TurnedRasters::forget(std::uint64_t serial) {
    for (auto it = rasters_.lower_bound(Key{serial, 0, 0, 0, 0, 0, 0});
         it != rasters_.end() && std::get<0>(it->first) == serial;)
        drop(it++);
}

void TurnedRasters::clear() {
    while (!rasters_.empty()) drop(rasters_.begin());
}

TurnedRasters::Raster* TurnedRasters::make(SDL_Texture* texture, const Key& key, int w, int h,
                                           double angle, const SDL_FPoint& centre,
                                           SDL_RendererFlip flip) {
    // Room for the rectangle turned about the centre, as SDL bounds it, and a margin.
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double sn = std::sin(rad), cs = std::cos(rad);
    double lo_x = 1e9, lo_y = 1e9, hi_x = -1e9, hi_y = -1e9;
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, std::pair{double(w), 0.0},
                                 std::pair{0.0, double(h)}, std::pair{double(w), double(h)}}) {
        const double dx = px - centre.x, dy = py - centre.y;
        const double rx = cs * dx - sn * dy + centre.x, ry = sn * dx + cs * dy + centre.y;
        lo_x = std::min(lo_x, rx), hi_x = std::max(hi_x, rx);
        lo_y = std::min(lo_y, ry), hi_y = std::max(hi_y, ry);
    }
    const int left = static_cast<int>(std::floor(lo_x)) - 2;
    const int top = static_cast<int>(std::floor(lo_y)) - 2;
    const int right = static_cast<int>(std::ceil(hi_x)) + 2;
    const int bottom = static_cast<int>(std::ceil(hi_y)) + 2;

    // SDL turns in the picture's own format when it needs no scaling, else in ARGB8888; the
    // raster keeps that format so that drawing it blends exactly as a turning copy does.
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
    if (tw != w || th != h) format = SDL_PIXELFORMAT_ARGB8888;

    Raster r;
    r.x0 = -left;
    r.y0 = -top;
    r.w = right - left;
    r.h = bottom - top;
    r.texture = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, r.w, r.h);
    if (!r.texture) return nullptr;
    // A target resets the scale; a layer being composed gets its own back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    if (SDL_SetRenderTarget(sdl_, r.texture) != 0) {
        SDL_DestroyTexture(r.texture);
        return nullptr;
    }
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    // Copied as it is: no tint, no fade, no blending with the cleared raster.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_FRect at{static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(w),
                       static_cast<float>(h)};
    SDL_RenderCopyExF(sdl_, texture, nullptr, &at, angle, &centre, flip);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(sdl_, previous);
    if (previous) SDL_RenderSetScale(sdl_, sx, sy);
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);

    r.bytes = static_cast<std::size_t>(r.w) * r.h * 4;
    bytes_ += r.bytes;
    uses_.push_front(key);
    r.use = uses_.begin();
    Raster& kept = rasters_.emplace(key, r).first->second;
    while (bytes_ > budget && uses_.size() > 1) drop(rasters_.find(uses_.back()));
    return &kept;
}

bool TurnedRasters::draw(SDL_Texture* texture, std::uint64_t serial, const SDL_FRect& dst,
                         double angle, const SDL_FPoint& centre, SDL_RendererFlip flip,
                         SDL_Color mod, bool whole_steps_only) {
    // The software renderer places a copy at whole pixels, cutting the fractions off.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || w > max_side || h > max_side) return false;
    const double turns = std::remainder(angle, 360.0);
    const long steps = std::lround(turns / angle_step);
    const bool whole = static_cast<double>(steps) * angle_step == turns;
    if (whole_steps_only && !whole) return false;
    const Key key{serial, w, h, steps, bits(centre.x), bits(centre.y), static_cast<int>(flip)};
    Raster* r = nullptr;
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        r = &it->second;
        uses_.splice(uses_.begin(), uses_, r->use);
    } else {
        // At a whole step the raster turns by the very angle a turning copy would.
        r = make(texture, key, w, h, whole ? angle : static_cast<double>(steps) * angle_step,
                 centre, flip);
        if (!r) return false;
    }
    SDL_SetTextureColorMod(r->texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(r->texture, mod.a);
    const SDL_Rect at{x - r->x0, y - r->y0, r->w, r->h};
    SDL_RenderCopy(sdl_, r->texture, nullptr, &at);
    return true;
}

}  // namespace platform
