#pragma once
// What the renderer's two halves share: a draw command prepared for SDL (prepare.cpp) and
// drawn (renderer.cpp). Private to platform/render.

#include <SDL.h>

#include <cstdint>

#include "platform/render/renderer.h"

namespace platform {

// The colour of the box drawn where a picture is missing.
inline constexpr SDL_Color missing_color{255, 0, 255, 255};

// One command as SDL will be asked to draw it.
struct Renderer::Prepared {
    enum class Kind { nothing, sprite, text, rect } kind = Kind::nothing;
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // the picture's pixels, where the renderer turns it itself
    std::uint64_t serial = 0;       // of the picture; 0 for the missing-picture box and texts
    SDL_FRect dst{};
    SDL_FPoint centre{};
    double angle = 0;  // SDL's: clockwise
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color mod{255, 255, 255, 255};
    bool covers = false;  // opaque over the whole field: nothing under it shows
    double area = 0;      // pixels of the field it touches
    std::uint64_t print = 0;
    // A software renderer draws a picture with a one-coloured rim as plain fills of that colour
    // around a copy of only its middle: `inner` (none when empty) from `src`, the fills over
    // the rest of `outer`, all in whole pixels where a copy would land.
    bool framed = false;
    SDL_Rect src{}, inner{}, outer{};
    SDL_Color rim{};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box of the field it can touch
};

}  // namespace platform
