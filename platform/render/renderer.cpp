/*
 * Draws a list of engine commands into the field through SDL, skipping work that would not show.
 * begin_field first picks the render target, because begin reads the scale that target has; begin
 * then prepares the commands, finds the last cover and decides whether the kept layer stands for
 * the leading ones. draw_all or draw_part paints the layer or the background and passes the
 * remaining commands to send, in list order. prepared_ runs parallel to the list's commands, so
 * from_, next_ and the layer's counts index both. remember_drawn leaves a record of the frame that
 * the next draw_changes compares against.
 */
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/sprite.h"
#include "platform/render/changes.h"
#include "platform/render/pictures.h"
#include "platform/render/prepared.h"
#include "platform/render/text.h"
#include "platform/render/turned.h"

namespace platform {
namespace {

// 1280 x 720 = 921600 pixels, the unit in which begin weighs a kept layer against drawing its
// commands one by one.
constexpr double field_area = double{field_width} * field_height;
// Sprites larger than this a side are not asked for ahead.
constexpr double ahead_side = 640;
// What sending one command costs beyond its pixels, in pixels: state changes, a batch entry.
constexpr double command_overhead = 4096;

}  // namespace

// The kept layer: the background and the leading commands of recent frames, composed once.
struct Renderer::Layer {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float scale_x = 1, scale_y = 1;
    // Cleared before each attempt to compose and set again only once every command is in the
    // texture, so the drawing methods need no other test before using it.
    bool valid = false;
    engine::Rgb background;
    bool covered = false;  // it starts with an opaque cover rather than the background
    std::size_t from = 0;  // the first command it holds (the cover, or 0)
    // Copies rather than pointers into the list, since they are compared by value with the lists
    // of later frames.
    std::vector<engine::DrawCommand> commands;
    double cost = 0;  // of drawing its commands afresh
    // Last frame's fingerprints, and how many leading ones had stayed the same then.
    std::vector<std::uint64_t> last_prints;
    // These describe the previous frame, whether or not a layer was composed for it; if any of the
    // three differs from this frame, the count of unchanged commands starts again from none.
    std::size_t last_from = 0;
    bool last_covered = false;
    engine::Rgb last_background;
    std::size_t last_stable = 0;
};

// Members are initialised in the order the class declares them, not the order written here:
// sprite_dir_ copies asset_dir before pictures_ moves from it, and raster_scale_ is already
// clamped when the text cache receives it. Reordering the declarations in the header could break
// either.
Renderer::Renderer(SDL_Renderer* sdl, std::string asset_dir, double raster_scale,
                   std::uint32_t target_format)
    : sdl_(sdl),
      raster_scale_(std::clamp(raster_scale, 0.25, 8.0)),
      target_format_(target_format ? target_format : Uint32{SDL_PIXELFORMAT_ARGB8888}),
      sprite_dir_(asset_dir + "/sprites/"),
      pictures_(std::make_unique<Pictures>(sdl, std::move(asset_dir) + "/sprites/")),
      text_(std::make_unique<TextCache>(sdl, raster_scale_)),
      turned_(std::make_unique<TurnedRasters>(sdl)),
      layer_(std::make_unique<Layer>()) {
    SDL_RenderSetLogicalSize(sdl_, field_width, field_height);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
        // The pixel is white because a colour mod multiplies the texture's colour: white times the
        // mod gives exactly the missing-picture colour.
        SDL_FillRect(px, nullptr, 0xFFFFFFFF);
        blank_ = SDL_CreateTextureFromSurface(sdl_, px);
        SDL_FreeSurface(px);
    }
    if (blank_) {
        SDL_SetTextureBlendMode(blank_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(blank_, missing_color.r, missing_color.g, missing_color.b);
    }
}

// Everything made from sdl_ has to go while sdl_ still exists. targets_lost comes first because it
// also clears turned_, which must not be reset yet; it frees the layer's texture too, which Layer
// has no destructor for.
Renderer::~Renderer() {
    targets_lost();
    turned_.reset();
    text_.reset();
    pictures_.reset();
    if (blank_) SDL_DestroyTexture(blank_);
}

std::size_t Renderer::cached_texts() const {
    return text_->size();
}

std::size_t Renderer::texture_bytes() const {
    // Counts four bytes a pixel, so a layer at scale 1 comes to 1280 x 720 x 4 = 3686400 bytes.
    const std::size_t layer = layer_->texture ? std::size_t(layer_->w) * layer_->h * 4 : 0;
    const std::size_t field = field_ ? std::size_t{field_width} * field_height * 4 : 0;
    return pictures_->bytes() + text_->bytes() + turned_->bytes() + layer + field;
}

std::size_t Renderer::pixel_bytes() const {
    return pictures_->pixel_bytes();
}

void Renderer::report_once(const std::string& key, const std::string& line) {
    // insert reports true only the first time a key is seen, so a fault that recurs every frame is
    // printed once; the key, not the text of the line, decides what counts as the same.
    if (reported_.insert(key).second) std::fprintf(stderr, "render: %s\n", line.c_str());
}

void Renderer::set_raster_scale(double scale) {
    scale = std::clamp(scale, 0.25, 8.0);
    // Compared after clamping, so asking for 10 when the scale is already 8 keeps every cache.
    if (scale == raster_scale_) return;
    raster_scale_ = scale;
    turned_->clear();
    pictures_->clear();
    // The memo holds bare pointers to pictures that were just cleared, so it must be emptied with
    // them. Forgetting the asked families lets them be requested again at the new size.
    memo_.clear();
    asked_.clear();
    text_->set_scale(scale);
    layer_->valid = false;
}

void Renderer::set_layer_cache(bool on) {
    layer_cache_ = on;
    layer_->valid = false;
}

void Renderer::set_turned_rasters(bool on) {
    turned_rasters_ = on;
    if (!on) turned_->clear();
}

// Leaves null pointers behind, from which begin_field and compose_layer make new textures when
// next needed. Calling it twice in a row is therefore harmless, and the destructor relies on it as
// well.
void Renderer::targets_lost() {
    if (field_) SDL_DestroyTexture(field_);
    field_ = nullptr;
    if (layer_->texture) SDL_DestroyTexture(layer_->texture);
    layer_->texture = nullptr;
    layer_->valid = false;
    turned_->clear();
}

// Draws one prepared command on whatever target is current, so the same code serves the output,
// the field texture and the kept layer. Each call that draws counts in stats_.drawn, including
// those made while composing; a command may thus be counted as both drawn and kept in one frame.
void Renderer::send(const Prepared& p) {
    switch (p.kind) {
        case Prepared::Kind::nothing:
            return;
        case Prepared::Kind::rect:
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, p.mod.r, p.mod.g, p.mod.b, p.mod.a);
            SDL_RenderFillRectF(sdl_, &p.dst);
            break;
        case Prepared::Kind::text:
            SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
            SDL_SetTextureAlphaMod(p.texture, p.mod.a);
            SDL_RenderCopyF(sdl_, p.texture, nullptr, &p.dst);
            break;
        case Prepared::Kind::sprite:
            if (p.framed) {
                send_framed(p);
                break;
            }
            if (p.covers) {
                // Opaque over everything: a plain copy, nothing of what is under it blended in.
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
                SDL_SetTextureAlphaMod(p.texture, 255);
                SDL_RenderCopyExF(sdl_, p.texture, nullptr, &p.dst, p.angle, &p.centre, p.flip);
                // The other branches set only colour and alpha on a texture and rely on its blend
                // mode being BLEND. Left at NONE, the next use of this picture would paint its
                // transparent parts as solid.
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                break;
            }
            // SDL's own turning copy reads pixels it never wrote: streaks across large
            // pictures. At the field's own pixels the software renderer turns them here.
            if (turn_here_ && p.pixels && p.serial && std::fmod(p.angle, 360.0) != 0) {
                // Three ways are tried in turn: a kept raster, a direct turn of the pixels, and
                // finally SDL's copy below. Whole turns such as 360 or -720 leave a remainder of 0
                // and never come here, nor does the missing-picture box, whose serial is 0.
                if (turned_rasters_ &&
                    turned_->draw(p.pixels, p.serial, p.dst, p.angle, p.centre, p.flip, p.mod,
                                  turned_count_ < TurnedRasters::many)) {
                    ++stats_.turned_from_rasters;
                    break;
                }
                if (turned_->draw_turned(p.pixels, p.dst, p.angle, p.centre, p.flip, p.mod)) break;
            }
            SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
            SDL_SetTextureAlphaMod(p.texture, p.mod.a);
            SDL_RenderCopyExF(sdl_, p.texture, nullptr, &p.dst, p.angle, &p.centre, p.flip);
            break;
    }
    ++stats_.drawn;
}

void Renderer::send_framed(const Prepared& p) {
    const SDL_Rect& o = p.outer;
    const SDL_Rect& in = p.inner;
    // A fully transparent rim needs no fills at all; only the middle is then copied.
    if (p.rim.a > 0) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, p.rim.r, p.rim.g, p.rim.b, p.rim.a);
        if (in.w <= 0 || in.h <= 0) {
            SDL_RenderFillRect(sdl_, &o);
        } else {
            // Top and bottom bands take the full width, left and right only the height of the
            // middle, so no pixel is filled twice and a translucent rim blends once. With outer
            // {10,10,100,50} and inner {14,13,90,40} the bands are 100x3, 100x7, 4x40 and 6x40:
            // 1400 pixels, which with the middle's 3600 make the full 5000.
            const SDL_Rect bands[] = {{o.x, o.y, o.w, in.y - o.y},
                                      {o.x, in.y + in.h, o.w, o.y + o.h - in.y - in.h},
                                      {o.x, in.y, in.x - o.x, in.h},
                                      {in.x + in.w, in.y, o.x + o.w - in.x - in.w, in.h}};
            for (const SDL_Rect& b : bands)
                if (b.w > 0 && b.h > 0) SDL_RenderFillRect(sdl_, &b);
        }
    }
    if (in.w <= 0 || in.h <= 0) return;
    SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
    SDL_SetTextureAlphaMod(p.texture, p.mod.a);
    SDL_RenderCopyEx(sdl_, p.texture, &p.src, &in, 0, nullptr, p.flip);
}

// Used where letterbox bars are present: SDL_RenderClear would ignore the field's bounds and paint
// the bars too. Blending is off so the colour replaces what was there.
void Renderer::fill_background(engine::Rgb bg) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    const SDL_Rect field{0, 0, field_width, field_height};
    SDL_RenderFillRect(sdl_, &field);
}

// Estimates the work of commands from up to but not including to, in pixels. A sprite touching 100
// x 100 pixels costs 10000 + 4096 = 14096; commands that draw nothing cost nothing.
double Renderer::cost(std::size_t from, std::size_t to) const {
    double c = 0;
    for (std::size_t i = from; i < to; ++i)
        if (prepared_[i].kind != Prepared::Kind::nothing)
            c += std::max(0.0, prepared_[i].area) + command_overhead;
    return c;
}

// The kept layer can match the output pixel for pixel only if the field ends on whole pixels both
// ways. Scale 1.5 gives 1920 x 1080 and passes; 1.0671875 gives 1366 x 768.375 and fails. The
// small tolerance absorbs float rounding in the scale.
bool Renderer::field_is_whole_pixels() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    const double w = field_width * double{sx}, h = field_height * double{sy};
    return std::abs(w - std::round(w)) < 1e-3 && std::abs(h - std::round(h)) < 1e-3;
}

void Renderer::compose_layer(const engine::DrawList& list, std::size_t from, std::size_t count,
                             bool covered) {
    Layer& l = *layer_;
    // Cleared up front so that both early returns below leave a layer nobody will draw; begin then
    // falls back to sending every command.
    l.valid = false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    const int w = static_cast<int>(std::lround(field_width * double{sx}));
    const int h = static_cast<int>(std::lround(field_height * double{sy}));
    if (!l.texture || l.w != w || l.h != h) {
        if (l.texture) SDL_DestroyTexture(l.texture);
        l.texture = SDL_CreateTexture(sdl_, target_format_, SDL_TEXTUREACCESS_TARGET, w, h);
        l.w = w;
        l.h = h;
        if (!l.texture) return;
        // Copied pixel for pixel: the nearest texel is the one smoothing would give, sooner.
        SDL_SetTextureScaleMode(l.texture, SDL_ScaleModeNearest);
    }
    // May be the field texture rather than the output, since begin_field runs earlier, so the
    // target found here is put back instead of assuming null.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, l.texture) != 0) return;
    // The layer holds the field at the output's pixels, without the letterbox's offset.
    SDL_RenderSetScale(sdl_, sx, sy);
    // A cover overwrites every pixel of the field, so clearing under it would be wasted.
    if (!covered) {
        SDL_SetRenderDrawColor(sdl_, list.background.r, list.background.g, list.background.b, 255);
        SDL_RenderClear(sdl_);
    }
    for (std::size_t i = from; i < from + count; ++i) send(prepared_[i]);
    SDL_SetRenderTarget(sdl_, previous);
    l.valid = true;
    l.covered = covered;
    l.from = from;
    l.background = list.background;
    l.commands.assign(list.commands.begin() + static_cast<std::ptrdiff_t>(from),
                      list.commands.begin() + static_cast<std::ptrdiff_t>(from + count));
    l.cost = cost(from, from + count);
    stats_.composed = true;
}

// Blending is off because the layer already contains the background or a cover and replaces the
// whole field. The rectangle is in field units: at scale 1.5 it lands on 1920 x 1080 pixels, the
// texture's own size.
void Renderer::draw_layer() {
    SDL_SetTextureBlendMode(layer_->texture, SDL_BLENDMODE_NONE);
    const SDL_Rect field{0, 0, field_width, field_height};
    SDL_RenderCopy(sdl_, layer_->texture, nullptr, &field);
}

void Renderer::begin(const engine::DrawList& list) {
    stats_ = {};
    prepare(list);
    const std::size_t n = prepared_.size();
    // The last opaque picture over the whole field hides everything before it.
    from_ = 0;
    covered_ = false;
    // Searches from the back, so with covers at 2 and 5 the frame starts at 5 and commands 0 to 4
    // are hidden.
    for (std::size_t i = n; i-- > 0;) {
        if (prepared_[i].covers) {
            from_ = i;
            covered_ = true;
            break;
        }
    }
    const std::size_t from = from_;
    const bool covered = covered_;
    for (std::size_t i = 0; i < from; ++i)
        if (prepared_[i].kind != Prepared::Kind::nothing) ++stats_.covered;

    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    // send reads this, so it has to be set before compose_layer below sends anything. While
    // drawing into the field texture the scale is 1, which makes it true there for a software
    // renderer even if the window is larger.
    turn_here_ = software_ && sx == 1 && sy == 1;

    // How many commands from `from` on are as they were the frame before, and the frame
    // before that: only a layer settled for two frames is worth composing.
    Layer& l = *layer_;
    // Counts an unbroken run from the start: the first differing command ends it, since a layer
    // can only hold what lies beneath everything else.
    std::size_t stable = 0;
    if (l.last_from == from && l.last_covered == covered && l.last_background == list.background)
        while (from + stable < n && from + stable < l.last_prints.size() &&
               l.last_prints[from + stable] == prepared_[from + stable].print)
            ++stable;
    // If 12 leading commands match the last frame but only 9 matched the time before, 9 are
    // settled. last_stable must be read here before the next line replaces it.
    const std::size_t settled = std::min(stable, l.last_stable);
    l.last_stable = stable;
    l.last_from = from;
    l.last_covered = covered;
    l.last_background = list.background;
    l.last_prints.resize(n);
    for (std::size_t i = 0; i < n; ++i) l.last_prints[i] = prepared_[i].print;

    const bool usable = layer_cache_ && field_is_whole_pixels();
    // The size test has to precede std::equal, which would otherwise read past the end of a list
    // that has grown shorter. The commands themselves are compared here, not their fingerprints.
    bool hit = usable && l.valid && l.from == from && l.covered == covered &&
               l.background == list.background && from + l.commands.size() <= n &&
               std::equal(l.commands.begin(), l.commands.end(),
                          list.commands.begin() + static_cast<std::ptrdiff_t>(from));
    // A layer that has since settled further is composed again when that saves enough.
    if (hit && settled > l.commands.size() &&
        cost(from + l.commands.size(), from + settled) >= 0.25 * field_area)
        hit = false;
    if (!hit) {
        l.valid = false;
        // Worth it when drawing the settled layers costs well over one copy of the field.
        const double settled_cost = cost(from, from + settled) + (covered ? 0 : field_area);
        if (usable && settled > 0 && settled_cost >= 1.5 * field_area)
            compose_layer(list, from, settled, covered);
    }
    // What the kept layer stands for is drawn from it; the rest command by command.
    next_ = from;
    // Tested again rather than assumed, because compose_layer can fail; next_ then stays at from
    // and everything is sent.
    if (l.valid) {
        next_ = from + l.commands.size();
        for (std::size_t i = from; i < next_; ++i)
            if (prepared_[i].kind != Prepared::Kind::nothing) ++stats_.kept;
    }
}

void Renderer::draw_all(const engine::DrawList& list) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    // At scale 1.5 on a 1920 x 1200 output the field is 1080 high, so there are bars. While
    // in_field_ holds, the target is the field texture and end_field sees to the bars instead.
    const bool bars = !in_field_ && (std::lround(field_width * double{sx}) != out_w ||
                                     std::lround(field_height * double{sy}) != out_h);
    // Letterbox bars stay black; without them the field is the whole output.
    if (bars) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    if (layer_->valid) {
        draw_layer();
    } else if (!covered_) {
        // With a valid layer or a cover the background is skipped, as either one hides it
        // entirely.
        if (bars) {
            fill_background(list.background);
        } else {
            SDL_SetRenderDrawColor(sdl_, list.background.r, list.background.g, list.background.b,
                                   255);
            SDL_RenderClear(sdl_);
        }
    }
    for (std::size_t i = next_; i < prepared_.size(); ++i) send(prepared_[i]);
}

// Repaints one changed rectangle from the bottom up: the layer or background first, then every
// later command reaching it, in order. Unchanged commands must be sent too, since the repaint has
// just wiped them from the part.
void Renderer::draw_part(const engine::DrawList& list, const FieldRect& part) {
    const SDL_Rect clip{part.x, part.y, part.w, part.h};
    SDL_RenderSetClipRect(sdl_, &clip);
    if (layer_->valid) {
        draw_layer();
    } else if (!covered_) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, list.background.r, list.background.g, list.background.b, 255);
        // Fills the part instead of clearing, because SDL_RenderClear ignores the clip and would
        // erase the rest of the kept frame.
        SDL_RenderFillRect(sdl_, &clip);
    }
    // Only what reaches the part: the clip keeps the rest out anyway, at a cost per command.
    for (std::size_t i = next_; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        if (p.kind != Prepared::Kind::nothing && p.x1 >= part.x - change_margin &&
            p.x0 <= part.x + part.w + change_margin && p.y1 >= part.y - change_margin &&
            p.y0 <= part.y + part.h + change_margin)
            send(p);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::remember_drawn(const engine::DrawList& list) {
    drawn_.resize(prepared_.size());
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        // Commands beneath the cover get key 0 like those that draw nothing, so a change hidden by
        // the cover does not alter any key.
        const bool shows = i >= from_ && p.kind != Prepared::Kind::nothing;
        // A command that draws is never key 0, which stands for drawing nothing.
        drawn_[i] = DrawnBox{shows ? (p.print | 1) : 0, p.x0, p.y0, p.x1, p.y1};
    }
    drawn_background_ = list.background;
    has_drawn_ = true;
}

// Must run before begin, which measures the target's scale. A false result means the frame goes
// straight to the output and end_field must not be called; that covers GPU renderers, a scale
// already at 1 and a failure to make or select the texture.
bool Renderer::begin_field() {
    if (!software_ || !field_target_) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    if (sx == 1 && sy == 1) return false;
    if (!field_) {
        field_ = SDL_CreateTexture(sdl_, target_format_, SDL_TEXTUREACCESS_TARGET, field_width,
                                   field_height);
        if (!field_) {
            report_once("field", std::string("no texture for the field (") + SDL_GetError() +
                                     "); drawing at the window's size");
            // Switches the feature off so that a failing allocation is not retried every frame;
            // set_field_target(true) allows another attempt.
            field_target_ = false;
            return false;
        }
        SDL_SetTextureBlendMode(field_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(field_, SDL_ScaleModeLinear);
    }
    in_field_ = SDL_SetRenderTarget(sdl_, field_) == 0;
    return in_field_;
}

void Renderer::end_field() {
    in_field_ = false;
    // Returning to the output brings back its own scale, so this has to come before the scale is
    // read for the bars and before the stretched copy.
    SDL_SetRenderTarget(sdl_, nullptr);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    if (std::lround(field_width * double{sx}) != out_w ||
        std::lround(field_height * double{sy}) != out_h) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    const SDL_Rect field{0, 0, field_width, field_height};
    SDL_RenderCopy(sdl_, field_, nullptr, &field);
}

bool Renderer::set_ahead(bool on) {
    ahead_ = on && pictures_->start_ahead();
    // The tables are read only once; turning the feature off and on again reuses them.
    if (!ahead_ || !families_.empty()) return ahead_;
    std::error_code ec;
    std::vector<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(sprite_dir_, ec))
        if (entry.path().extension() == ".table") tables.push_back(entry.path().string());
    // Directory order is unspecified, and emplace below keeps the first family that claims a
    // sprite name, so sorting makes the choice the same on every run.
    std::sort(tables.begin(), tables.end());
    for (const std::string& path : tables) {
        engine::SpriteTable t;
        try {
            t.load_file(path);
        } catch (const std::exception& e) {
            report_once("table:" + path, std::string("not asked ahead: ") + e.what());
            continue;
        }
        // families_.size() is the index this table is about to get, so the names must be entered
        // before the push_back.
        for (const auto& [name, sprite] : t.all()) family_of_.emplace(name, families_.size());
        families_.push_back(std::move(t));
    }
    return ahead_;
}

void Renderer::settle_ahead() {
    pictures_->wait_ahead();
}

void Renderer::ask_family(const engine::Sprite& s) {
    const auto it = family_of_.find(s.name);
    // A sprite found in no table is ignored, and a family already in asked_ is not requested again
    // until that set is cleared.
    if (it == family_of_.end() || !asked_.insert(it->second).second) return;
    for (const auto& [name, sprite] : families_[it->second].all()) {
        // Backdrops are drawn from a room's first frame: only pieces are worth holding ahead.
        if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > ahead_side ||
            sprite.height > ahead_side)
            continue;
        // At raster scale 1.5 a 300 x 200 sprite is asked for at 450 x 300. The floor of 1 matters
        // for tiny ones: 1 pixel at 0.25 would round to 0.
        const int w = std::max(1, static_cast<int>(std::lround(sprite.width * raster_scale_)));
        const int h = std::max(1, static_cast<int>(std::lround(sprite.height * raster_scale_)));
        for (const std::string& file : sprite.files) pictures_->ask_ahead(file, w, h);
    }
}

void Renderer::set_field_target(bool on) {
    field_target_ = on;
    if (!on && field_) {
        SDL_DestroyTexture(field_);
        field_ = nullptr;
    }
}

void Renderer::draw(const engine::DrawList& list) {
    const bool field = begin_field();
    begin(list);
    draw_all(list);
    if (field) end_field();
    remember_drawn(list);
    // Only now: a block let go of earlier would have left this frame's copies without one.
    text_->trim();
}

void Renderer::forget_drawn() {
    has_drawn_ = false;
}

const std::vector<FieldRect>& Renderer::draw_changes(const engine::DrawList& list) {
    // A scissor only masks what a GPU renderer draws; SDL's software renderer starts a clipped,
    // scaled copy from another texel, so there a part would not match the whole frame.
    const bool had = has_drawn_ && !software_ && drawn_background_ == list.background;
    // The old record is swapped out first because remember_drawn overwrites drawn_ before the two
    // are compared.
    std::vector<DrawnBox> before;
    if (had) before.swap(drawn_);
    const bool field = begin_field();
    begin(list);
    remember_drawn(list);
    const auto parts = had ? changed_parts(before, drawn_) : std::nullopt;
    // An empty list of parts still counts as a result here: nothing changed, so nothing is drawn.
    // Only a missing one leads to the full redraw. Parts require a non-software renderer, for
    // which begin_field returns false, so this branch has no field texture to finish.
    if (parts) {
        changed_ = *parts;
        for (const FieldRect& part : changed_) {
            draw_part(list, part);
            stats_.changed += part.w * part.h;
        }
    } else {
        draw_all(list);
        if (field) end_field();
        changed_.assign(1, FieldRect{0, 0, field_width, field_height});
        stats_.changed = field_width * field_height;
    }
    text_->trim();
    return changed_;
}

}  // namespace platform
