#pragma once
// The real platform: an SDL window with letterboxed 1280x720 field, input, audio and dialogs.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/draw.h"
#include "engine/host.h"
#include "engine/input.h"
#include "platform/render/dialog.h"

namespace platform {

class SdlPlatform final : public engine::Audio, public engine::Dialogs, public engine::System {
  public:
    static constexpr int frame_rate = 30;  // until set_frame_rate says otherwise
    // After a stall (a dialog, a dragged window) at most this many frames run back to back.
    static constexpr int max_catch_up = 3;

    // Opens the window; pictures come from asset_dir/sprites/, tracks and sounds from
    // audio_dir/<name>.ogg. Throws std::runtime_error when no window can be had; without an
    // audio device the game runs silent.
    SdlPlatform(std::string asset_dir, std::string audio_dir);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    engine::Host host() { return {*this, *this, *this}; }

    // Feeds the pending events into input; false once the window's close button was pressed.
    bool poll(engine::Input& input);
    // Draws the list and shows it.
    void present(const engine::DrawList& list);
    // Calls frame at the frame rate, sleeping in between, until it returns false or quit()
    // was asked. In the browser, hidden is called each time the page is put away: a phone may
    // drop such a tab without anything closing it.
    void run(const std::function<bool()>& frame, const std::function<void()>& hidden = {});
    // The rate for the frame that has just run and the frames after it (a room of its own
    // pace has come).
    void set_frame_rate(int hz) { rate_ = hz; }

    // Pictures of a room's pieces prepared ahead by a worker thread (on by default), or
    // rasterised when first drawn.
    void set_pictures_ahead(bool on);

    // Bytes of the pictures and texts held as textures now.
    std::size_t texture_bytes() const;
    // Bytes of the pictures' pixels kept beside their textures (a software renderer's).
    std::size_t pixel_bytes() const;

    void toggle_fullscreen();
    bool fullscreen() const;
    // The window's drawable pixels now.
    std::pair<int, int> output_size() const;
    // Writes what the last present drew to a PNG file, at the window's pixels; false when
    // the pixels cannot be read back (a GL window that swapped them away) or written.
    bool save_frame(const std::string& png_path) const;
    bool quit_requested() const { return quit_; }

    // The audio device opens beside the first frames; until it is open (or known missing),
    // music asked for waits and starts then, and sounds are dropped. This waits for it.
    void wait_for_audio();

    void play_music(std::string_view track, bool loop) override;
    void play_sound(std::string_view name) override;
    void stop_all() override;

    // The game's own dialogs, drawn over the last frame shown; the game waits for the answer.
    void message(std::string_view text) override;
    bool question(std::string_view text) override;

    void show_cursor(bool shown) override;
    void open_url(std::string_view url) override;
    void quit() override { quit_ = true; }
    std::string save_dir() override;

  private:
    bool ask(DialogBox::Kind kind, std::string_view text);
    void start_pending_music();
    // In the browser: starts the music asked for once its file has arrived.
    void start_streamed_music();
    // In the browser: after the page's lost WebGL context came back.
    void reopen_window();

    struct State;
    std::unique_ptr<State> s_;
    int rate_ = frame_rate;
    bool quit_ = false;
};

// The system's own message box, for an error that stops the game before it can draw anything.
void show_fatal_error(const std::string& text);

}  // namespace platform
