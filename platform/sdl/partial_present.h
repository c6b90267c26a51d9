#pragma once
// Shows only the changed parts of a frame where GL draws in software on X11 (a machine without a
// GPU driver). There a swap sends every pixel of the window to the server and costs the
// rasteriser a whole frame's work even when a button moved a fraction of a pixel. Instead the
// back buffer is never swapped: it keeps the last frame, the renderer draws only the changed
// parts into it, and GLX copies those parts to the window.

#include <memory>
#include <vector>

#include "platform/render/changes.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class PartialPresent {
  public:
    // None unless `sdl` is SDL's GL renderer on X11, GL draws in software there and GLX can copy
    // part of a back buffer to the window. CRYSTAL_WHOLE_FRAMES=1 asks for none.
    static std::unique_ptr<PartialPresent> open(SDL_Window* window, SDL_Renderer* sdl);
    ~PartialPresent();
    PartialPresent(const PartialPresent&) = delete;
    PartialPresent& operator=(const PartialPresent&) = delete;

    // Whether the back buffer still holds the frame shown last, so that only changes need
    // drawing into it.
    bool holds_last_frame() const;
    // Sends what was drawn to the window: the given parts of the field, or the whole frame
    // (swapped in). False when the parts could not be shown: the next frame must be whole.
    bool show(const std::vector<FieldRect>& parts, bool whole);

  private:
    struct Glx;
    PartialPresent(SDL_Renderer* sdl, std::unique_ptr<Glx> glx);
    SDL_Renderer* sdl_;
    std::unique_ptr<Glx> glx_;
};

}  // namespace platform
