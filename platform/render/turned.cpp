/*
 * Draws turned sprites from textures that are turned once per distinct key and then kept: rasters_
 * holds them, uses_ orders their keys by last draw and bytes_ totals their pixels. draw() looks
 * the key up, lets make() turn and store a raster on a miss, and copies the texture to the target.
 * draw_turned() takes the same path through turn_picture() but destroys its texture after one
 * copy. Removals all go through drop(), which keeps the map, the list and the total in step.
 */
#include "platform/render/turned.h"

#include "platform/render/turning.h"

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
    // Must run before the renderer is destroyed, since SDL frees a renderer's textures along with
    // it.
    clear();
}

void TurnedRasters::drop(std::map<Key, Raster>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    // The list iterator lives in the map entry, so the entry goes last.
    uses_.erase(it->second.use);
    rasters_.erase(it);
}

void TurnedRasters::forget(std::uint64_t serial) {
    // Kept sizes are at least 1, so a key of width 0 sorts before all of this picture's, even
    // those with negative steps.
    for (auto it = rasters_.lower_bound(Key{serial, 0, 0, 0, 0, 0, 0});
         it != rasters_.end() && std::get<0>(it->first) == serial;)
        drop(it++);
}

void TurnedRasters::clear() {
    while (!rasters_.empty()) drop(rasters_.begin());
}

TurnedRasters::Raster* TurnedRasters::make(SDL_Surface* pixels, const Key& key, int w, int h,
                                           double angle, const SDL_FPoint& centre,
                                           SDL_RendererFlip flip) {
    // Turned at the origin: the raster is the same wherever the copy lands in whole pixels.
    const Turned turned = turn_picture(pixels, SDL_Rect{0, 0, w, h}, angle, centre, flip);
    if (!turned.surface) return nullptr;
    Raster r;
    // A 10x10 picture turned 45 degrees about its middle reaches from -2.07 to 12.07, so turned.x
    // is -3, x0 is 3 and the raster is 16 wide.
    r.x0 = -turned.x;
    r.y0 = -turned.y;
    r.w = turned.surface->w;
    r.h = turned.surface->h;
    r.texture = SDL_CreateTextureFromSurface(sdl_, turned.surface);
    SDL_FreeSurface(turned.surface);
    if (!r.texture) return nullptr;
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);

    r.bytes = static_cast<std::size_t>(r.w) * r.h * 4;
    bytes_ += r.bytes;
    uses_.push_front(key);
    r.use = uses_.begin();
    // Map entries stay put while others are erased, and the newest key is at the front, so
    // trimming to the budget never drops the raster returned.
    Raster& kept = rasters_.emplace(key, r).first->second;
    while (bytes_ > budget && uses_.size() > 1) drop(rasters_.find(uses_.back()));
    return &kept;
}

bool TurnedRasters::draw_turned(SDL_Surface* pixels, const SDL_FRect& dst, double angle,
                                const SDL_FPoint& centre, SDL_RendererFlip flip, SDL_Color mod) {
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    const Turned turned = turn_picture(pixels, at, angle, centre, flip);
    if (!turned.surface) return false;
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, turned.surface);
    const SDL_Rect to{turned.x, turned.y, turned.surface->w, turned.surface->h};
    SDL_FreeSurface(turned.surface);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
    SDL_RenderCopy(sdl_, t, nullptr, &to);
    SDL_DestroyTexture(t);
    return true;
}

bool TurnedRasters::draw(SDL_Surface* pixels, std::uint64_t serial, const SDL_FRect& dst,
                         double angle, const SDL_FPoint& centre, SDL_RendererFlip flip,
                         SDL_Color mod, bool whole_steps_only) {
    // The software renderer places a copy at whole pixels, cutting the fractions off.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || w > max_side || h > max_side) return false;
    // Brings the angle within -180 to 180, so 350 and -10 share step -40.
    const double turns = std::remainder(angle, 360.0);
    const long steps = std::lround(turns / angle_step);
    // A step of 0.25 is exact in binary, so plain equality works: 10.25 is whole, while 10.1
    // rounds to step 40.
    const bool whole = static_cast<double>(steps) * angle_step == turns;
    if (whole_steps_only && !whole) return false;
    const Key key{serial, w, h, steps, bits(centre.x), bits(centre.y), static_cast<int>(flip)};
    Raster* r = nullptr;
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        r = &it->second;
        uses_.splice(uses_.begin(), uses_, r->use);
    } else {
        // At a whole step the raster turns by the very angle a turning copy would.
        r = make(pixels, key, w, h, whole ? angle : static_cast<double>(steps) * angle_step, centre,
                 flip);
        if (!r) return false;
    }
    // Set at each draw, because sprites of different colours share the texture and it keeps the
    // last mods.
    SDL_SetTextureColorMod(r->texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(r->texture, mod.a);
    const SDL_Rect at{x - r->x0, y - r->y0, r->w, r->h};
    SDL_RenderCopy(sdl_, r->texture, nullptr, &at);
    return true;
}

}  // namespace platform
