#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/render/renderer.h"
#include "platform/sdl/dialog_loop.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/touch.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_loop.h"
#endif

namespace platform {
namespace {

constexpr const char* window_title = "水晶之路";

std::optional<engine::Key> key_for(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return engine::Key::left;
        case SDL_SCANCODE_RIGHT:
            return engine::Key::right;
        case SDL_SCANCODE_UP:
            return engine::Key::up;
        case SDL_SCANCODE_DOWN:
            return engine::Key::down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return engine::Key::enter;
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_AC_BACK:  // the phone's back button
            return engine::Key::backspace;
        default:
            return std::nullopt;
    }
}

std::int64_t now_ns() {
    const Uint64 count = SDL_GetPerformanceCounter();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    return static_cast<std::int64_t>(count / freq * 1'000'000'000 +
                                     count % freq * 1'000'000'000 / freq);
}

// The largest 16:9 window up to 1280x720 that fits the desktop with room for its frame.
void initial_size(int& w, int& h) {
    w = field_width;
    h = field_height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const double fit =
        std::min({1.0, usable.w * 0.95 / field_width, usable.h * 0.9 / field_height});
    w = std::max(320, static_cast<int>(field_width * fit));
    h = std::max(180, static_cast<int>(field_height * fit));
}

// The tallest the letterboxed field gets on a w x h display, held either way up: a phone's
// screen turns, and its field is widest across the long side.
double largest_field_height(int w, int h) {
    const auto fitted = [](double across, double down) {
        return std::min(down, across * field_height / field_width);
    };
    return std::max(fitted(w, h), fitted(h, w));
}

}  // namespace

struct SdlPlatform::State {
    std::string audio_dir;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl_renderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    TouchGestures touch;
    engine::DrawList shown;      // the frame on screen, for a dialog to stand over
    bool release_input = false;  // a dialog took the releases of what was held before it

    bool audio = false;
    std::map<std::string, Mix_Music*, std::less<>> music;   // nullptr: missing
    std::map<std::string, Mix_Chunk*, std::less<>> sounds;  // nullptr: missing
    std::string track;                                      // what play_music last started
    bool track_loops = false;

    std::optional<std::string> save_dir;

    void open_audio();
    void close_audio();
};

void SdlPlatform::State::open_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no audio system (%s); playing silent\n", SDL_GetError());
        return;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        std::fprintf(stderr, "audio: Ogg Vorbis unsupported (%s)\n", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        std::fprintf(stderr, "audio: no audio device (%s); playing silent\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    audio = true;
}

void SdlPlatform::State::close_audio() {
    if (!audio) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, m] : music) {
        if (m) Mix_FreeMusic(m);
    }
    for (auto& [name, c] : sounds) {
        if (c) Mix_FreeChunk(c);
    }
    music.clear();
    sounds.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio = false;
}

SdlPlatform::SdlPlatform(std::string asset_dir, std::string audio_dir)
    : s_(std::make_unique<State>()) {
    s_->audio_dir = std::move(audio_dir);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Desktops match the window to the installed desktop entry by its class; SDL reads it from
    // the environment, where a value already set wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", CRYSTAL_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", CRYSTAL_APP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    int w = 0, h = 0;
    initial_size(w, h);
    s_->window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (s_->window) {
        s_->sdl_renderer = SDL_CreateRenderer(s_->window, -1,
                                              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!s_->sdl_renderer) s_->sdl_renderer = SDL_CreateRenderer(s_->window, -1, 0);
    }
    if (!s_->sdl_renderer) {
        const std::string error = SDL_GetError();
        if (s_->window) SDL_DestroyWindow(s_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + error);
    }
    SDL_SetWindowMinimumSize(s_->window, field_width / 4, field_height / 4);

    // Pictures are rasterised for the biggest the field can get: the desktop in fullscreen,
    // in device pixels on high-DPI screens.
    int oversample = 2;
    SDL_DisplayMode mode;
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(s_->window, &win_w, &win_h);
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 &&
        SDL_GetRendererOutputSize(s_->sdl_renderer, &out_w, &out_h) == 0 && win_h > 0) {
        const double device = largest_field_height(mode.w, mode.h) * out_h / win_h;
        oversample = std::clamp(static_cast<int>(std::ceil(device / field_height)), 1, 3);
    }
    s_->renderer = std::make_unique<Renderer>(s_->sdl_renderer, std::move(asset_dir), oversample);
    s_->open_audio();
}

SdlPlatform::~SdlPlatform() {
    s_->close_audio();
    s_->renderer.reset();
    SDL_DestroyRenderer(s_->sdl_renderer);
    SDL_DestroyWindow(s_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL also lets go of what SDL holds beyond its subsystems (D-Bus).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

namespace {

void release_everything(engine::Input& in) {
    for (std::size_t i = 0; i < engine::key_count; ++i) in.key_up(static_cast<engine::Key>(i));
    in.release_left();
}

}  // namespace

bool SdlPlatform::poll(engine::Input& in) {
    bool open = true;
    if (s_->release_input) {
        s_->release_input = false;
        release_everything(in);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            // Mouse positions arrive already in field coordinates (the logical size sees to it).
            // Touch makes its own mouse events; those are left to the gestures below.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) in.move(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                in.move(e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT) in.press_left();
                if (e.button.button == SDL_BUTTON_RIGHT) in.press_right();
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                in.move(e.button.x, e.button.y);
                in.release_left();
                break;
            // Finger positions arrive normalised over the letterboxed field.
            case SDL_FINGERDOWN:
                s_->touch.down(e.tfinger.fingerId, e.tfinger.x * field_width,
                               e.tfinger.y * field_height, e.tfinger.timestamp, in);
                break;
            case SDL_FINGERMOTION:
                s_->touch.move(e.tfinger.fingerId, e.tfinger.x * field_width,
                               e.tfinger.y * field_height, in);
                break;
            case SDL_FINGERUP:
                s_->touch.up(e.tfinger.fingerId, e.tfinger.x * field_width,
                             e.tfinger.y * field_height, e.tfinger.timestamp, in);
                break;
            case SDL_KEYDOWN: {
                const SDL_Scancode code = e.key.keysym.scancode;
                const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
                if (code == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                    if (!e.key.repeat) toggle_fullscreen();
                    break;
                }
                if (auto k = key_for(code)) in.key_down(*k);
                break;
            }
            case SDL_KEYUP:
                if (auto k = key_for(e.key.keysym.scancode)) in.key_up(*k);
                break;
            case SDL_WINDOWEVENT:
                // Releases that happen in another window never reach us; let nothing stick.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_everything(in);
                break;
            default:
                break;
        }
    }
    return open;
}

void SdlPlatform::present(const engine::DrawList& list) {
    s_->renderer->draw(list);
    SDL_RenderPresent(s_->sdl_renderer);
    s_->shown = list;
}

void SdlPlatform::run(const std::function<bool()>& frame,
                      [[maybe_unused]] const std::function<void()>& hidden) {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame itself and never gives the caller back.
    run_browser_loop(
        frame_rate, [this, frame] { return !quit_ && frame() && !quit_; }, hidden);
#endif
    FrameClock clock(frame_rate, max_catch_up);
    clock.start(now_ns());
    while (!quit_ && frame() && !quit_) {
        const std::int64_t wait = clock.frame_done(now_ns());
        if (wait > 0) SDL_Delay(static_cast<Uint32>((wait + 999'999) / 1'000'000));
    }
}

void SdlPlatform::toggle_fullscreen() {
    SDL_SetWindowFullscreen(s_->window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlPlatform::fullscreen() const {
    return (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::play_music(std::string_view track, bool loop) {
    if (!s_->audio) return;
    // A room that asks again for the loop already playing keeps it going without a restart.
    if (loop && s_->track_loops && track == s_->track && Mix_PlayingMusic()) return;
    auto it = s_->music.find(track);
    if (it == s_->music.end()) {
        const std::string path = s_->audio_dir + "/" + std::string(track) + ".ogg";
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m)
            std::fprintf(stderr, "audio: cannot load music %s (%s)\n", path.c_str(),
                         Mix_GetError());
        it = s_->music.emplace(std::string(track), m).first;
    }
    Mix_HaltMusic();
    s_->track.clear();
    if (!it->second) return;
    if (Mix_PlayMusic(it->second, loop ? -1 : 0) != 0) {
        std::fprintf(stderr, "audio: cannot play %s (%s)\n", it->first.c_str(), Mix_GetError());
        return;
    }
    s_->track = it->first;
    s_->track_loops = loop;
}

void SdlPlatform::play_sound(std::string_view name) {
    if (!s_->audio) return;
    auto it = s_->sounds.find(name);
    if (it == s_->sounds.end()) {
        const std::string path = s_->audio_dir + "/" + std::string(name) + ".ogg";
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c)
            std::fprintf(stderr, "audio: cannot load sound %s (%s)\n", path.c_str(),
                         Mix_GetError());
        it = s_->sounds.emplace(std::string(name), c).first;
    }
    // With every channel busy the sound is dropped: the others are as important.
    if (it->second) Mix_PlayChannel(-1, it->second, 0);
}

void SdlPlatform::stop_all() {
    if (!s_->audio) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    s_->track.clear();
}

void SdlPlatform::message(std::string_view text) {
    ask(DialogBox::Kind::message, text);
}

bool SdlPlatform::question(std::string_view text) {
    return ask(DialogBox::Kind::question, text);
}

bool SdlPlatform::ask(DialogBox::Kind kind, std::string_view text) {
    DialogBox box(kind, std::string(text));
#ifdef __EMSCRIPTEN__
    const PageWaits waits;
#endif
    run_dialog(s_->sdl_renderer, *s_->renderer, s_->shown, box, [this] { toggle_fullscreen(); });
    s_->release_input = true;
    return box.answer();
}

void SdlPlatform::show_cursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::open_url(std::string_view url) {
    const std::string u(url);
    if (SDL_OpenURL(u.c_str()) != 0) {
        std::fprintf(stderr, "system: cannot open %s (%s)\n", u.c_str(), SDL_GetError());
    }
}

std::string SdlPlatform::save_dir() {
    if (!s_->save_dir) {
        char* path = SDL_GetPrefPath("crystalroad", "crystal-road");
        if (path) {
            s_->save_dir = path;
            SDL_free(path);
        } else {
            std::fprintf(stderr, "system: no folder for saving progress (%s)\n", SDL_GetError());
            s_->save_dir = "";
        }
    }
    return *s_->save_dir;
}

void show_fatal_error(const std::string& text) {
    // Before any window there may be no video at all; then stderr has said it already.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, window_title, text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "dialog: cannot show (%s)\n", SDL_GetError());
}

}  // namespace platform
