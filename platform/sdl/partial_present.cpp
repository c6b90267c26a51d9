#include "platform/sdl/partial_present.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/render/renderer.h"

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)

namespace {

// Reached through SDL's GL loader: the game links no GL or X library of its own.
using GetString = const unsigned char* (*)(unsigned int name);
using QueryExtensions = const char* (*)(Display* display, int screen);
using CopySubBuffer = void (*)(Display* display, unsigned long drawable, int x, int y, int w,
                               int h);
constexpr unsigned int gl_renderer = 0x1F01;

bool draws_in_software(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool has_extension(const char* list, std::string_view name) {
    for (std::string_view rest = list ? list : ""; !rest.empty();) {
        const auto end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

struct PartialPresent::Glx {
    Display* display = nullptr;
    unsigned long window = 0;
    CopySubBuffer copy = nullptr;
};

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window* window, SDL_Renderer* sdl) {
    if (const char* v = std::getenv("CRYSTAL_WHOLE_FRAMES"); v && std::strcmp(v, "1") == 0)
        return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
        return nullptr;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto query =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!get_string || !query || !copy) return nullptr;
    // SDL's GL renderer keeps its context current on this thread.
    const auto* name = reinterpret_cast<const char*>(get_string(gl_renderer));
    if (!name || !draws_in_software(name)) return nullptr;
    Display* display = wm.info.x11.display;
    if (!has_extension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    auto glx = std::make_unique<Glx>();
    glx->display = display;
    glx->window = wm.info.x11.window;
    glx->copy = copy;
    return std::unique_ptr<PartialPresent>(new PartialPresent(sdl, std::move(glx)));
}

void PartialPresent::show(const std::vector<FieldRect>& parts, bool whole) {
    SDL_RenderFlush(sdl_);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    if (whole) {
        glx_->copy(glx_->display, glx_->window, 0, 0, out_w, out_h);
        return;
    }
    // Field pixels to window pixels: the letterboxed field's scale and offset, rounded outwards
    // by a pixel more than SDL's own rounding of its viewport could move them.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(sdl_, &view);
    const double ox = view.x * double{sx}, oy = view.y * double{sy};
    for (const FieldRect& p : parts) {
        const int x0 = std::max(0, static_cast<int>(std::floor(ox + p.x * double{sx})) - 2);
        const int y0 = std::max(0, static_cast<int>(std::floor(oy + p.y * double{sy})) - 2);
        const int x1 =
            std::min(out_w, static_cast<int>(std::ceil(ox + (p.x + p.w) * double{sx})) + 2);
        const int y1 =
            std::min(out_h, static_cast<int>(std::ceil(oy + (p.y + p.h) * double{sy})) + 2);
        // GLX counts rows from the window's bottom.
        if (x1 > x0 && y1 > y0)
            glx_->copy(glx_->display, glx_->window, x0, out_h - y1, x1 - x0, y1 - y0);
    }
}

#else

struct PartialPresent::Glx {};

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window*, SDL_Renderer*) {
    return nullptr;
}

void PartialPresent::show(const std::vector<FieldRect>&, bool) {}

#endif

PartialPresent::PartialPresent(SDL_Renderer* sdl, std::unique_ptr<Glx> glx)
    : sdl_(sdl), glx_(std::move(glx)) {}

PartialPresent::~PartialPresent() = default;

}  // namespace platform
