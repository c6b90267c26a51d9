#pragma once
// Turning a picture in software, for SDL's software renderer, whose own turning copy reads
// pixels it never wrote and draws streaks across large turned pictures.

#include <SDL.h>

namespace platform {

// A turned picture: straight-alpha ARGB8888 pixels covering [x, x + w) x [y, y + h) of the
// target.
struct Turned {
    SDL_Surface* surface = nullptr;  // owned by the caller
    int x = 0, y = 0;
};

// `source` (ARGB8888, premultiplied: prepare it with premultiplied()) drawn into the whole-pixel
// rectangle `dst`, mirrored by `flip` inside it, then turned by `angle` degrees clockwise about
// `centre` (relative to dst's corner), as SDL's turning copy places it; sampled bilinearly. Nothing
// when there is nothing to draw. A premultiplied ARGB8888 copy of a picture, for turn_picture;
// nullptr when it cannot be made.
SDL_Surface* premultiplied(SDL_Surface* picture);

Turned turn_picture(SDL_Surface* source, const SDL_Rect& dst, double angle, SDL_FPoint centre,
                    SDL_RendererFlip flip);

}  // namespace platform
