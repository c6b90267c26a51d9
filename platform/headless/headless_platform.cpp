/*
 * Answers the game's sound, dialog and system calls by storing them in plain members, which the
 * caller reads or drains later. Questions take their answers from a queue filled beforehand, so
 * nothing waits for a person. Drawing goes through a canvas built on first use, whose surface
 * keeps the pixels that a screenshot saves.
 */
#include "platform/headless/headless_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/render/renderer.h"

namespace platform {

// A software renderer over a plain surface: no video subsystem, no display.
struct HeadlessPlatform::Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;

    // Tears down in reverse order of creation: the Renderer uses the SDL renderer, which in turn
    // draws into the surface.
    ~Canvas() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

// "saves" becomes "saves/", but an empty directory stays empty, since a lone '/' would mean the
// root.
HeadlessPlatform::HeadlessPlatform(std::string asset_dir, std::string save_dir)
    : asset_dir_(std::move(asset_dir)), save_dir_(std::move(save_dir)) {
    if (!save_dir_.empty() && save_dir_.back() != '/') save_dir_ += '/';
}

// Defined here because destroying the canvas pointer needs the complete Canvas type.
HeadlessPlatform::~HeadlessPlatform() = default;

// The swap leaves the stored list empty, so the next call returns only newer sounds.
std::vector<std::string> HeadlessPlatform::take_sounds() {
    std::vector<std::string> out;
    out.swap(sounds_);
    return out;
}

std::vector<std::string> HeadlessPlatform::take_dialogs() {
    std::vector<std::string> out;
    out.swap(dialogs_);
    return out;
}

void HeadlessPlatform::play_music(std::string_view track, bool loop) {
    music_ = track;
    music_loops_ = loop;
}

void HeadlessPlatform::play_sound(std::string_view name) {
    sounds_.emplace_back(name);
}

// Only the music is cleared; sounds already recorded stay until they are taken.
void HeadlessPlatform::stop_all() {
    music_.clear();
    music_loops_ = false;
}

void HeadlessPlatform::message(std::string_view text) {
    dialogs_.emplace_back(text);
    // Replaces a dialog asked earlier in the same frame, so the latest one is shown.
    on_screen_.emplace(DialogBox::Kind::message, std::string(text));
}

bool HeadlessPlatform::question(std::string_view text) {
    dialogs_.emplace_back(text);
    on_screen_.emplace(DialogBox::Kind::question, std::string(text));
    if (answers_.empty()) {
        // A string_view need not end in a null character, hence the explicit length.
        std::fprintf(stderr, "headless: no answer queued, answering no to: %.*s\n",
                     static_cast<int>(text.size()), text.data());
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

bool HeadlessPlatform::render(const engine::DrawList& list) {
    if (!canvas_) {
        // Built in a local pointer and kept only when complete, so after a failure the next call
        // tries again.
        auto c = std::make_unique<Canvas>();
        c->surface = SDL_CreateRGBSurfaceWithFormat(0, field_width, field_height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (c->surface) c->sdl = SDL_CreateSoftwareRenderer(c->surface);
        if (!c->sdl) {
            std::fprintf(stderr, "headless: no offscreen renderer (%s)\n", SDL_GetError());
            return false;
        }
        c->renderer = std::make_unique<Renderer>(c->sdl, asset_dir_);
        canvas_ = std::move(c);
    }
    canvas_->renderer->draw(list);
    // Presenting flushes SDL's queued drawing into the surface, which the screenshot reads.
    SDL_RenderPresent(canvas_->sdl);
    return true;
}

std::size_t HeadlessPlatform::texture_bytes() const {
    return canvas_ ? canvas_->renderer->texture_bytes() : 0;
}

bool HeadlessPlatform::screenshot(const engine::DrawList& list, const std::string& png_path) {
    bool drawn = false;
    if (on_screen_) {
        // The dialog is added to a copy, leaving the caller's list unchanged.
        engine::DrawList with_dialog = list;
        on_screen_->draw(with_dialog);
        drawn = render(with_dialog);
    } else {
        drawn = render(list);
    }
    if (!drawn) return false;
    if (IMG_SavePNG(canvas_->surface, png_path.c_str()) != 0) {
        std::fprintf(stderr, "headless: cannot write %s (%s)\n", png_path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
