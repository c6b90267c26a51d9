#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/render/renderer.h"
#include "platform/sdl/dialog_loop.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/partial_present.h"
#include "platform/sdl/touch.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_loop.h"
#include "platform/web/streamed_file.h"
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

}  // namespace

// Owns every SDL handle the platform takes, so that a constructor that throws half-way lets
// go of what it took before.
struct SdlPlatform::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    std::string asset_dir;
    std::string audio_dir;
    bool video = false;  // the video and events subsystems are ours to quit
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl_renderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<PartialPresent> partial;  // where only changed parts are shown
    // Whole frames still to show before parts may be: a driver grows its back buffer to a
    // resized window only after a swap, at the next frame's first draw, losing what it held.
    int whole_frames = 0;
    int shown_w = 0, shown_h = 0;  // the output the last frame was drawn at
    TouchGestures touch;
    engine::DrawList shown;      // the frame on screen, for a dialog to stand over
    bool release_input = false;  // a dialog took the releases of what was held before it
    bool first_shown = false;
    bool software = false;
    bool redraw = true;  // the window needs the frame drawn even if the list is unchanged

    // The audio device opens on a thread of its own, so the first frame does not wait for it;
    // until it is settled, music asked for waits and sounds are dropped.
    // An SDL thread, so that what SDL keeps per thread (its error text) goes with it.
    SDL_Thread* audio_opener = nullptr;
    std::atomic<bool> audio_opened{false};
    bool audio_settled = false;
    std::optional<std::pair<std::string, bool>> pending_music;
    bool audio = false;
    std::map<std::string, Mix_Music*, std::less<>> music;   // nullptr: missing
    std::map<std::string, Mix_Chunk*, std::less<>> sounds;  // nullptr: missing
    std::string track;                                      // what play_music last started
    bool track_loops = false;
    // Music asked for whose file has not arrived yet (the browser fetches each track when it
    // is first played), with the game time it has been waited for.
    struct Streaming {
        std::string track;
        bool loop = false;
        double waited_s = 0;
    };
    std::optional<Streaming> streaming;

    std::optional<std::string> save_dir;

    // The window, its renderer and the drawing on it; the error, empty when all is well.
    std::string open_window();
    void open_audio();
    void close_audio();
    // True once the audio thread is done; joins it the first time.
    bool settle_audio();
};

std::string SdlPlatform::State::open_window() {
    int w = 0, h = 0;
    initial_size(w, h);
    window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) {
        sdl_renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_renderer) sdl_renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!sdl_renderer) {
        const std::string error = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        return error.empty() ? "no renderer" : error;
    }
    SDL_SetWindowMinimumSize(window, field_width / 4, field_height / 4);

    SDL_RendererInfo info;
    software =
        SDL_GetRendererInfo(sdl_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // A software renderer draws into the window's own surface: the kept layer takes its format.
    const Uint32 format = software ? SDL_GetWindowPixelFormat(window) : 0;
    renderer = std::make_unique<Renderer>(sdl_renderer, asset_dir, 1,
                                          format == SDL_PIXELFORMAT_UNKNOWN ? 0 : format);
    // A piece drawn for the first time mid-room would cost its frame the rasterising.
    renderer->set_ahead(true);
    partial = PartialPresent::open(window, sdl_renderer);
    return "";
}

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

bool SdlPlatform::State::settle_audio() {
    if (audio_settled) return true;
    if (!audio_opened.load(std::memory_order_acquire)) return false;
    if (audio_opener) SDL_WaitThread(audio_opener, nullptr);
    audio_opener = nullptr;
    audio_settled = true;
    return true;
}

void SdlPlatform::State::close_audio() {
    if (audio_opener) SDL_WaitThread(audio_opener, nullptr);
    audio_opener = nullptr;
    audio_settled = true;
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

SdlPlatform::State::~State() {
    close_audio();
    renderer.reset();
    if (sdl_renderer) SDL_DestroyRenderer(sdl_renderer);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL also lets go of what SDL holds beyond its subsystems (D-Bus).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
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
    s_->video = true;
    // A software renderer draws into the window's surface. On X11 that surface goes to the
    // server as it is; through SDL's default, a GL texture, showing it would cost a GL driver's
    // memory and a full-window upload every frame. A value set in the environment wins.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s_->asset_dir = std::move(asset_dir);
    // The state lets go of the video subsystem when this throws.
    if (const std::string error = s_->open_window(); !error.empty())
        throw std::runtime_error("cannot open the window: " + error);
#ifndef __EMSCRIPTEN__
    s_->audio_opener = SDL_CreateThread(
        [](void* data) {
            auto* state = static_cast<State*>(data);
            state->open_audio();
            state->audio_opened.store(true, std::memory_order_release);
            return 0;
        },
        "audio", s_.get());
#endif
    // Without a thread (a browser has none here) the device opens now, before the first frame.
    if (!s_->audio_opener) {
        s_->open_audio();
        s_->audio_opened.store(true, std::memory_order_release);
    }
}

SdlPlatform::~SdlPlatform() = default;

namespace {

void release_everything(engine::Input& in) {
    for (std::size_t i = 0; i < engine::key_count; ++i) in.key_up(static_cast<engine::Key>(i));
    in.release_left();
}

}  // namespace

void SdlPlatform::start_pending_music() {
    if (!s_->audio_settled && s_->settle_audio() && s_->pending_music) {
        const auto [track, loop] = *s_->pending_music;
        s_->pending_music.reset();
        play_music(track, loop);
    }
}

void SdlPlatform::wait_for_audio() {
    if (s_->audio_opener) {
        SDL_WaitThread(s_->audio_opener, nullptr);
        s_->audio_opener = nullptr;
    }
    s_->audio_opened.store(true, std::memory_order_release);
    start_pending_music();
}

#ifdef __EMSCRIPTEN__
// A track that arrives late starts where it would be had it been there when asked for, so
// music timed to the game stays with it.
void SdlPlatform::start_streamed_music() {
    if (!s_->streaming) return;
    auto& waiting = *s_->streaming;
    waiting.waited_s += 1.0 / std::max(1, rate_);
    if (fetch_file(s_->audio_dir + "/" + waiting.track + ".ogg") != Arrival::here) return;
    const State::Streaming arrived = waiting;
    s_->streaming.reset();
    play_music(arrived.track, arrived.loop);
    if (s_->track != arrived.track) return;
    Mix_Music* m = s_->music.at(arrived.track);
    double at = arrived.waited_s;
    if (const double length = Mix_MusicDuration(m); length > 0) {
        if (!arrived.loop && at >= length) {
            Mix_HaltMusic();
            s_->track.clear();
            return;
        }
        at = std::fmod(at, length);
    }
    if (Mix_SetMusicPosition(at) != 0)
        std::fprintf(stderr, "audio: cannot start %s at %.1f s (%s)\n", arrived.track.c_str(), at,
                     Mix_GetError());
}

// The page's WebGL context came back after it was lost: everything made on the old one is gone,
// so the window is opened again from the start (a renderer alone cannot be: letting go of its
// context lets go of the page's input handlers with it), and every picture is drawn anew.
void SdlPlatform::reopen_window() {
    s_->partial.reset();
    s_->renderer.reset();
    SDL_DestroyRenderer(s_->sdl_renderer);
    s_->sdl_renderer = nullptr;
    SDL_DestroyWindow(s_->window);
    s_->window = nullptr;
    if (const std::string error = s_->open_window(); !error.empty())
        throw std::runtime_error("cannot open the window again: " + error);
    s_->first_shown = false;
    s_->redraw = true;
}
#endif

bool SdlPlatform::poll(engine::Input& in) {
    bool open = true;
    start_pending_music();
#ifdef __EMSCRIPTEN__
    start_streamed_music();
    if (context_restored()) reopen_window();
#endif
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
#ifdef __EMSCRIPTEN__
                // The page's back gesture leaves the game from anywhere, once the player says
                // so, as closing a window does; a keyboard's Backspace is the game's own key.
                if (code == SDL_SCANCODE_AC_BACK) {
                    if (question("你确定要离开游戏吗？")) open = false;
                    break;
                }
#endif
                if (auto k = key_for(code)) in.key_down(*k);
                break;
            }
            case SDL_KEYUP:
                if (auto k = key_for(e.key.keysym.scancode)) in.key_up(*k);
                break;
            case SDL_WINDOWEVENT:
                // Releases that happen in another window never reach us; let nothing stick.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_everything(in);
                // Whatever the window showed may be gone: the next frame is drawn in full.
                if (e.window.event != SDL_WINDOWEVENT_MOVED) s_->redraw = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                s_->renderer->targets_lost();
                s_->redraw = true;
                break;
            default:
                break;
        }
    }
    return open;
}

namespace {

// Raster pixels per field pixel for a field shown at `scale` window pixels per field pixel:
// the next of a few steps, so that resizing a window rasterises again only now and then.
double raster_scale_for(double scale) {
    for (double step : {1.0, 1.5, 2.0, 3.0})
        if (scale <= step + 0.02) return step;
    return 4.0;
}

}  // namespace

void SdlPlatform::present(const engine::DrawList& list) {
    // Pictures are rasterised at the pixels the field has now; a software renderer draws them
    // at their design size, where a larger raster only costs time.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(s_->sdl_renderer, &sx, &sy);
    const double raster = s_->software ? 1.0 : raster_scale_for(std::min(sx, sy));
    if (raster != s_->renderer->raster_scale()) {
        s_->renderer->set_raster_scale(raster);
        s_->redraw = true;
    }
    // A frame like the one on screen is not drawn again: the window keeps showing it.
    if (!s_->redraw && s_->first_shown && list.background == s_->shown.background &&
        list.commands == s_->shown.commands)
        return;
    if (s_->partial) {
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(s_->sdl_renderer, &out_w, &out_h);
        if (s_->redraw || !s_->first_shown || out_w != s_->shown_w || out_h != s_->shown_h)
            s_->whole_frames = 3;
        s_->shown_w = out_w;
        s_->shown_h = out_h;
        // The back buffer holds the last frame unless the window changed or a dialog drew.
        if (s_->whole_frames > 0 || !s_->partial->holds_last_frame()) {
            s_->renderer->forget_drawn();
            if (s_->whole_frames > 0) --s_->whole_frames;
        }
        const auto& parts = s_->renderer->draw_changes(list);
        const bool whole =
            parts.size() == 1 && parts.front() == FieldRect{0, 0, field_width, field_height};
        s_->redraw = !parts.empty() && !s_->partial->show(parts, whole);
    } else {
        s_->renderer->draw(list);
        SDL_RenderPresent(s_->sdl_renderer);
        s_->redraw = false;
    }
    s_->shown = list;
    if (!s_->first_shown) {
        s_->first_shown = true;
        // For measuring start-up from outside: the moment on the clock every process shares.
        if (std::getenv("CRYSTAL_REPORT_FIRST_FRAME")) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::fprintf(stderr, "first frame shown: %lld\n", static_cast<long long>(ns.count()));
        }
    }
}

void SdlPlatform::set_pictures_ahead(bool on) {
    s_->renderer->set_ahead(on);
}

std::size_t SdlPlatform::pixel_bytes() const {
    return s_->renderer->pixel_bytes();
}

std::size_t SdlPlatform::texture_bytes() const {
    return s_->renderer->texture_bytes();
}

void SdlPlatform::run(const std::function<bool()>& frame,
                      [[maybe_unused]] const std::function<void()>& hidden) {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame itself and never gives the caller back.
    run_browser_loop(
        frame_rate,
        [this, frame, rate = frame_rate]() mutable {
            if (quit_ || !frame() || quit_) return false;
            if (rate_ != rate) set_browser_rate(rate = rate_);
            return true;
        },
        hidden);
#endif
    FrameClock clock(frame_rate, max_catch_up);
    clock.start(now_ns());
    while (!quit_ && frame() && !quit_) {
        clock.set_rate(rate_);
        const std::int64_t wait = clock.frame_done(now_ns());
        if (wait > 0) SDL_Delay(static_cast<Uint32>((wait + 999'999) / 1'000'000));
    }
}

void SdlPlatform::toggle_fullscreen() {
    SDL_SetWindowFullscreen(s_->window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::pair<int, int> SdlPlatform::output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s_->sdl_renderer, &w, &h);
    return {w, h};
}

bool SdlPlatform::save_frame(const std::string& png_path) const {
    const auto [w, h] = output_size();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(s_->sdl_renderer, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, png_path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "window: cannot save %s (%s)\n", png_path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

bool SdlPlatform::fullscreen() const {
    return (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::play_music(std::string_view track, bool loop) {
    if (!s_->settle_audio()) {
        s_->pending_music.emplace(std::string(track), loop);
        return;
    }
    if (!s_->audio) return;
    // A room that asks again for the loop already playing keeps it going without a restart.
    if (loop && s_->track_loops && track == s_->track && Mix_PlayingMusic()) return;
    auto it = s_->music.find(track);
#ifdef __EMSCRIPTEN__
    if (it == s_->music.end()) {
        if (s_->streaming && s_->streaming->track == track) {
            // Asked again while on its way: a loop goes on from where it would be, a single
            // play starts over.
            if (!loop || !s_->streaming->loop) s_->streaming->waited_s = 0;
            s_->streaming->loop = loop;
            return;
        }
        if (fetch_file(s_->audio_dir + "/" + std::string(track) + ".ogg") != Arrival::here) {
            Mix_HaltMusic();
            s_->track.clear();
            s_->streaming = State::Streaming{std::string(track), loop, 0};
            return;
        }
    }
    s_->streaming.reset();
#endif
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
    // Before the device is there, there is nothing to hear a sound with.
    if (!s_->settle_audio() || !s_->audio) return;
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
    s_->streaming.reset();
    if (!s_->settle_audio()) {
        s_->pending_music.reset();
        return;
    }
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
    s_->redraw = true;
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
