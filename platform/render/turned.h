#pragma once
// Turned pictures for the software renderer. Turning costs the whole picture at every copy;
// small turned sprites are drawn instead from rasters turned once per angle step and kept, by
// the same code that turns a copy (turning.h), so a sprite at a whole step shows exactly what a
// turning copy shows. Angles between steps are rounded to the nearest step only where many
// sprites turn at once; a few are turned exactly.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <vector>

namespace platform {

class TurnedRasters {
  public:
    static constexpr double angle_step = 0.25;  // degrees
    static constexpr int max_side = 192;        // drawn pixels; larger pictures turn per copy
    static constexpr std::size_t budget = 16u << 20;
    // Turned sprites in one frame from which angles are rounded to steps.
    static constexpr int many = 64;

    explicit TurnedRasters(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~TurnedRasters();
    TurnedRasters(const TurnedRasters&) = delete;
    TurnedRasters& operator=(const TurnedRasters&) = delete;

    // Draws `pixels` (of picture `serial`) into dst turned by angle (SDL's degrees, clockwise)
    // about centre, as draw_turned does, with the colour and alpha mods given; an angle
    // between steps is rounded unless whole_steps_only. False when the copy is not one for a
    // kept raster: the caller turns it as a copy.
    bool draw(SDL_Surface* pixels, std::uint64_t serial, const SDL_FRect& dst, double angle,
              const SDL_FPoint& centre, SDL_RendererFlip flip, SDL_Color mod,
              bool whole_steps_only);
    // Draws `pixels` turned as one copy, kept nowhere: placed at whole pixels as SDL's
    // software renderer places a copy (the fractions cut off). False when it cannot.
    bool draw_turned(SDL_Surface* pixels, const SDL_FRect& dst, double angle,
                     const SDL_FPoint& centre, SDL_RendererFlip flip, SDL_Color mod);

    void forget(std::uint64_t serial);
    void clear();
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return rasters_.size(); }

  private:
    // Picture, drawn size, angle in steps, centre (bits of the floats), flip.
    using Key = std::tuple<std::uint64_t, int, int, long, std::uint32_t, std::uint32_t, int>;
    struct Raster {
        SDL_Texture* texture = nullptr;
        int x0 = 0, y0 = 0;  // where the drawn rectangle's corner sits in the raster
        int w = 0, h = 0;
        std::size_t bytes = 0;
        std::list<Key>::iterator use;
    };
    Raster* make(SDL_Surface* pixels, const Key& key, int w, int h, double angle,
                 const SDL_FPoint& centre, SDL_RendererFlip flip);
    void drop(std::map<Key, Raster>::iterator it);

    SDL_Renderer* sdl_;
    std::map<Key, Raster> rasters_;
    std::list<Key> uses_;  // most recently drawn first
    std::size_t bytes_ = 0;
};

}  // namespace platform
