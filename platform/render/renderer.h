#pragma once
// Draws an engine draw list into the 1280x720 field of an SDL renderer; window and headless share
// it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "platform/render/changes.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

inline constexpr int field_width = 1280;
inline constexpr int field_height = 720;

class TextCache;
class Pictures;
class TurnedRasters;

class Renderer {
  public:
    // The textures belong to sdl, which must outlive this. Pictures are read from
    // asset_dir/sprites/ and rasterised at their design size times raster_scale (the window's
    // pixels per field pixel). A software renderer turns small sprites from kept rasters.
    // target_format is the pixel format of what sdl draws into (SDL_PixelFormatEnum), for the
    // kept layer to blend exactly as the output does; 0 for ARGB8888.
    Renderer(SDL_Renderer* sdl, std::string asset_dir, double raster_scale = 1,
             std::uint32_t target_format = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the list's background and commands in order; does not present. Layers that have
    // not changed for a few frames are drawn from one kept texture, everything under an opaque
    // picture that fills the field is left out, and so is whatever lies wholly off the field.
    void draw(const engine::DrawList& list);

    // Draws only the parts of the field where this frame differs from the last one drawn, onto
    // a target that still holds that frame (a surface, or a back buffer shown without a swap),
    // and gives those parts: none when nothing changed, the whole field when nothing was drawn
    // before, the background changed or the changes cover most of it. A software renderer
    // always draws the whole field.
    const std::vector<FieldRect>& draw_changes(const engine::DrawList& list);
    // The target no longer holds the last frame (resized, swapped, drawn over): the next
    // draw_changes draws everything.
    void forget_drawn();

    // A new raster scale lets go of every picture and text; they come back at the new size.
    void set_raster_scale(double scale);
    double raster_scale() const { return raster_scale_; }
    // Drawing from the kept layer is on by default; off, every command is drawn every frame
    // (what tests compare the kept layer against).
    void set_layer_cache(bool on);
    // Small turned sprites from kept rasters (software renderers only); on by default. Off,
    // a software renderer still turns each copy itself.
    void set_turned_rasters(bool on);
    // A software renderer whose field is scaled draws the field at its own pixels into a
    // texture and stretches that to the output once, so that every copy but one is at 1:1 (no
    // scaled copies, turned sprites from kept rasters); on by default.
    void set_field_target(bool on);
    // Prepares pictures ahead: the first time a sprite is drawn in a room visit, every other
    // sprite of its table (assets/sprites/*.table, one family of pictures) up to 640 pixels a
    // side is rasterised by a worker thread and held through the visit, so that the room's
    // later pieces cost their first frame nothing. Off by default (the headless runner
    // rasterises only what it draws); false where no worker thread can be had.
    bool set_ahead(bool on);
    // Waits until every picture asked for ahead is made: for tests, which count frames.
    void settle_ahead();
    // A software renderer draws a picture whose rim is all one colour as plain fills of it
    // around a copy of its middle; on by default.
    void set_rim_fills(bool on) { rim_fills_ = on; }
    // The renderer lost its target textures (a device reset): the kept layer is made again.
    void targets_lost();

    std::size_t cached_texts() const;
    // Bytes of every texture held now: pictures, text blocks, turned rasters, the kept layer,
    // the field texture.
    std::size_t texture_bytes() const;
    // Bytes of the pictures' pixels a software renderer keeps beside their textures.
    std::size_t pixel_bytes() const;
    const Pictures& pictures() const { return *pictures_; }

    // What the last draw did, for tests and benchmarks.
    struct FrameStats {
        int drawn = 0;          // commands sent to SDL
        int off_field = 0;      // left out: wholly outside the field
        int covered = 0;        // left out: under an opaque picture filling the field
        int kept = 0;           // stood for by the kept layer
        bool composed = false;  // the kept layer was made this frame
        int turned_from_rasters = 0;
        int rasterised = 0;  // pictures rasterised on the spot, when first drawn
        long changed = 0;    // field pixels drawn by draw_changes
    };
    const FrameStats& last_frame() const { return stats_; }

  private:
    struct Prepared;
    struct Layer;

    // A frame's drawing: prepared, the cover found and the kept layer settled; then drawn whole
    // or in parts; then remembered for the next draw_changes.
    void begin(const engine::DrawList& list);
    void draw_all(const engine::DrawList& list);
    void draw_part(const engine::DrawList& list, const FieldRect& part);
    void remember_drawn(const engine::DrawList& list);
    void prepare(const engine::DrawList& list);
    void prepare_sprite(const engine::SpriteDraw& d, Prepared& p);
    void prepare_text(const engine::TextDraw& d, Prepared& p);
    void prepare_rect(const engine::RectDraw& d, Prepared& p);
    void ask_family(const engine::Sprite& s);
    void rasterise_together(const engine::DrawList& list);
    template <class Picture>
    static void frame_rim(Prepared& p, const Picture& picture);
    void send(const Prepared& p);
    void send_framed(const Prepared& p);
    void fill_background(engine::Rgb bg);
    bool field_is_whole_pixels() const;
    void compose_layer(const engine::DrawList& list, std::size_t from, std::size_t count,
                       bool covered);
    void draw_layer();
    // Sends the frame to the field texture when it is to be stretched; true when it is.
    bool begin_field();
    // Stretches the field texture to the output, letterboxed.
    void end_field();
    double cost(std::size_t from, std::size_t to) const;
    void report_once(const std::string& key, const std::string& line);

    SDL_Renderer* sdl_;
    double raster_scale_;
    std::uint32_t target_format_;
    bool software_ = false;
    bool layer_cache_ = true;
    bool turned_rasters_ = true;
    bool field_target_ = true;
    bool ahead_ = false;
    std::string sprite_dir_;
    // The sprite tables, each one family of pictures asked for ahead together.
    std::vector<engine::SpriteTable> families_;
    std::unordered_map<std::string, std::size_t> family_of_;
    std::set<std::size_t> asked_;  // families asked for in this visit
    bool rim_fills_ = true;
    SDL_Texture* field_ = nullptr;  // the field at its own pixels, stretched to the output
    bool in_field_ = false;         // this frame is being drawn into field_
    bool turn_here_ = false;        // this frame: software, at the field's own pixels
    int turned_count_ = 0;          // turned sprites in this frame
    long pictures_visit_ = -1;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<TurnedRasters> turned_;
    SDL_Texture* blank_ = nullptr;  // one white pixel for the missing-picture box
    std::vector<Prepared> prepared_;
    std::unique_ptr<Layer> layer_;
    // The pictures of the sprites drawn in this room visit, found without building file names.
    struct Memo {
        const void* picture = nullptr;  // Pictures::Picture
        int w = 0, h = 0;
        long visit = -1;
    };
    std::unordered_map<std::uint64_t, Memo> memo_;
    std::vector<std::uint64_t> released_;
    std::set<std::string> reported_;
    FrameStats stats_;
    // This frame: the first command drawn (an opaque cover, or 0), the first drawn after the
    // kept layer.
    std::size_t from_ = 0, next_ = 0;
    bool covered_ = false;
    // The last frame drawn, for draw_changes.
    std::vector<DrawnBox> drawn_;
    engine::Rgb drawn_background_;
    bool has_drawn_ = false;
    std::vector<FieldRect> changed_;
};

}  // namespace platform
