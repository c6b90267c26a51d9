#pragma once
// A platform without window or sound device that records what the game asks, for tests and scripts.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "engine/host.h"
#include "platform/render/dialog.h"

namespace platform {

class HeadlessPlatform final : public engine::Audio, public engine::Dialogs, public engine::System {
  public:
    // Screenshots read pictures from asset_dir/sprites/; save_dir is what save_dir() answers
    // (a '/' is added when missing).
    HeadlessPlatform(std::string asset_dir, std::string save_dir);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Host host() { return {*this, *this, *this}; }

    // The track last started and not stopped since, or empty. A track played once counts as
    // playing until stop_all or the next track: there is no clock here to end it.
    const std::string& music() const { return music_; }
    bool music_loops() const { return music_loops_; }
    // Sounds started since the last call, in order.
    std::vector<std::string> take_sounds();
    // Texts of messages and questions since the last call, in order.
    std::vector<std::string> take_dialogs();
    // The answer to a coming question; with none queued a question is answered no.
    void queue_answer(bool yes) { answers_.push_back(yes); }
    // A frame begins: a dialog of the frame before is no longer on screen.
    void begin_frame() { on_screen_.reset(); }
    // The dialog asked during the current frame, as a screenshot of the frame shows it.
    const DialogBox* dialog_on_screen() const { return on_screen_ ? &*on_screen_ : nullptr; }
    bool cursor_shown() const { return cursor_shown_; }
    const std::vector<std::string>& opened_urls() const { return urls_; }
    bool quit_requested() const { return quit_; }

    // Renders the list, and over it the dialog of the current frame, offscreen at 1280x720 and
    // writes it as a PNG; false (and a line on stderr) on failure. Needs no display.
    bool screenshot(const engine::DrawList& list, const std::string& png_path);
    // Renders the list offscreen without writing it anywhere (benchmarks); false on failure.
    bool render(const engine::DrawList& list);
    // Bytes of the textures the offscreen renderer holds now (0 before the first render).
    std::size_t texture_bytes() const;

    void play_music(std::string_view track, bool loop) override;
    void play_sound(std::string_view name) override;
    void stop_all() override;

    void message(std::string_view text) override;
    bool question(std::string_view text) override;

    void show_cursor(bool shown) override { cursor_shown_ = shown; }
    void open_url(std::string_view url) override { urls_.emplace_back(url); }
    void quit() override { quit_ = true; }
    std::string save_dir() override { return save_dir_; }

  private:
    struct Canvas;

    std::string asset_dir_;
    std::string save_dir_;
    std::string music_;
    bool music_loops_ = false;
    std::vector<std::string> sounds_;
    std::vector<std::string> dialogs_;
    std::deque<bool> answers_;
    std::optional<DialogBox> on_screen_;
    bool cursor_shown_ = true;
    std::vector<std::string> urls_;
    bool quit_ = false;
    std::unique_ptr<Canvas> canvas_;  // made at the first screenshot
};

}  // namespace platform
