#pragma once
// Draws an engine draw list into the 1280x720 field of an SDL renderer; window and headless share
// it.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/draw.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

inline constexpr int field_width = 1280;
inline constexpr int field_height = 720;

class TextCache;

class Renderer {
  public:
    // The textures belong to sdl, which must outlive this. Pictures are read from
    // asset_dir/sprites/ and rasterised at their design size times oversample.
    Renderer(SDL_Renderer* sdl, std::string asset_dir, int oversample = 1);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the list's background and draws its commands in order; does not present.
    void draw(const engine::DrawList& list);

    std::size_t cached_texts() const;

  private:
    void draw_sprite(const engine::SpriteDraw& d);
    void draw_text(const engine::TextDraw& d);
    void draw_rect(const engine::RectDraw& d);
    // The picture at its raster size, or nullptr (reported once) when it cannot be loaded.
    SDL_Texture* picture(const std::string& file, int width, int height);
    void report_once(const std::string& key, const std::string& line);

    SDL_Renderer* sdl_;
    std::string sprite_dir_;
    int oversample_;
    std::map<std::string, SDL_Texture*> pictures_;  // nullptr: known missing
    SDL_Texture* blank_ = nullptr;                  // one white pixel for the missing-picture box
    std::set<std::string> reported_;
    std::unique_ptr<TextCache> text_;
};

}  // namespace platform
