#include "platform/sdl/partial_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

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
using QueryDrawable = void (*)(Display* display, unsigned long drawable, int attribute,
                               unsigned int* value);
// Xlib's own, from the library SDL already loaded.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, int discard);
constexpr int glx_back_buffer_age = 0x20F4;

// Whether the copy now being made drew an X error. A copy that reaches past a back buffer not
// yet grown to a resized window is refused by the server, which would otherwise end the game.
bool copy_failed = false;
int note_error(Display*, XErrorEvent*) {
    copy_failed = true;
    return 0;
}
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
    QueryDrawable query_drawable = nullptr;  // where GLX tells a back buffer's age
    SetErrorHandler set_error_handler = nullptr;
    Sync sync = nullptr;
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
    const char* extensions = query(display, DefaultScreen(display));
    if (!has_extension(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return nullptr;
    auto glx = std::make_unique<Glx>();
    glx->set_error_handler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    glx->sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
    dlclose(xlib);  // SDL keeps it loaded
    if (!glx->set_error_handler || !glx->sync) return nullptr;
    if (has_extension(extensions, "GLX_EXT_buffer_age"))
        glx->query_drawable =
            reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    glx->display = display;
    glx->window = wm.info.x11.window;
    glx->copy = copy;
    return std::unique_ptr<PartialPresent>(new PartialPresent(sdl, std::move(glx)));
}

bool PartialPresent::holds_last_frame() const {
    // Without the age extension the back buffer is the driver's own, which a swap copies from
    // and leaves as it was; with it, anything but the frame before is stale.
    if (!glx_->query_drawable) return true;
    unsigned int age = 0;
    glx_->query_drawable(glx_->display, glx_->window, glx_back_buffer_age, &age);
    return age == 1;
}

bool PartialPresent::show(const std::vector<FieldRect>& parts, bool whole) {
    // A whole frame is swapped in: a swap also lets the driver grow the back buffer to a
    // resized window, which copying parts never does.
    if (whole) {
        SDL_RenderPresent(sdl_);
        return true;
    }
    SDL_RenderFlush(sdl_);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    // Field pixels to window pixels: the letterboxed field's scale and offset, rounded outwards
    // by a pixel more than SDL's own rounding of its viewport could move them.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(sdl_, &view);
    const double ox = view.x * double{sx}, oy = view.y * double{sy};
    copy_failed = false;
    const ErrorHandler previous = glx_->set_error_handler(note_error);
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
    // The server's answer, while the handler that notes errors is in place.
    glx_->sync(glx_->display, 0);
    glx_->set_error_handler(previous);
    return !copy_failed;
}

#else

struct PartialPresent::Glx {};

std::unique_ptr<PartialPresent> PartialPresent::open(SDL_Window*, SDL_Renderer*) {
    return nullptr;
}

bool PartialPresent::holds_last_frame() const {
    return false;
}

bool PartialPresent::show(const std::vector<FieldRect>&, bool) {
    return false;
}

#endif

PartialPresent::PartialPresent(SDL_Renderer* sdl, std::unique_ptr<Glx> glx)
    : sdl_(sdl), glx_(std::move(glx)) {}

PartialPresent::~PartialPresent() = default;

}  // namespace platform
