#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/sprite.h"
#include "platform/render/changes.h"
#include "platform/render/pictures.h"
#include "platform/render/text.h"
#include "platform/render/turned.h"

namespace platform {
namespace {

Uint8 to_byte(double unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

constexpr SDL_Color missing_color{255, 0, 255, 255};
constexpr double field_area = double{field_width} * field_height;
// What sending one command costs beyond its pixels, in pixels: state changes, a batch entry.
constexpr double command_overhead = 4096;
// Margin around the field within which a command still counts as seen: the software renderer
// cuts fractions off towards zero and smooths turned edges a pixel or two outwards.
constexpr double seen_margin = 4;

// A mix of the command's fields, to find which leading commands last frame had the same.
std::uint64_t fingerprint(const engine::DrawCommand& c) {
    std::uint64_t h = 1469598103934665603ull ^ c.index();
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto num = [&mix](double v) { mix(&v, sizeof v); };
    auto rgb = [&mix](engine::Rgb v) { mix(&v, sizeof v); };
    if (const auto* s = std::get_if<engine::SpriteDraw>(&c)) {
        mix(&s->sprite, sizeof s->sprite);
        mix(&s->frame, sizeof s->frame);
        for (double v : {s->x, s->y, s->sx, s->sy, s->angle, s->alpha}) num(v);
        rgb(s->tint);
    } else if (const auto* t = std::get_if<engine::TextDraw>(&c)) {
        mix(t->text.data(), t->text.size());
        for (double v : {t->x, t->y, t->style.size, t->style.alpha, t->style.wrap_width}) num(v);
        rgb(t->style.color);
        const int align[] = {static_cast<int>(t->style.halign), static_cast<int>(t->style.valign)};
        mix(align, sizeof align);
    } else if (const auto* r = std::get_if<engine::RectDraw>(&c)) {
        for (double v : {r->left, r->top, r->right, r->bottom, r->alpha}) num(v);
        rgb(r->color);
    }
    return h;
}

}  // namespace

// One command as SDL will be asked to draw it.
struct Renderer::Prepared {
    enum class Kind { nothing, sprite, text, rect } kind = Kind::nothing;
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;  // of the picture; 0 for the missing-picture box and texts
    SDL_FRect dst{};
    SDL_FPoint centre{};
    double angle = 0;  // SDL's: clockwise
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color mod{255, 255, 255, 255};
    bool covers = false;  // opaque over the whole field: nothing under it shows
    double area = 0;      // pixels of the field it touches
    std::uint64_t print = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box of the field it can touch
};

// The kept layer: the background and the leading commands of recent frames, composed once.
struct Renderer::Layer {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float scale_x = 1, scale_y = 1;
    bool valid = false;
    engine::Rgb background;
    bool covered = false;  // it starts with an opaque cover rather than the background
    std::size_t from = 0;  // the first command it holds (the cover, or 0)
    std::vector<engine::DrawCommand> commands;
    double cost = 0;  // of drawing its commands afresh
    // Last frame's fingerprints, and how many leading ones had stayed the same then.
    std::vector<std::uint64_t> last_prints;
    std::size_t last_from = 0;
    bool last_covered = false;
    engine::Rgb last_background;
    std::size_t last_stable = 0;
};

Renderer::Renderer(SDL_Renderer* sdl, std::string asset_dir, double raster_scale,
                   std::uint32_t target_format)
    : sdl_(sdl),
      raster_scale_(std::clamp(raster_scale, 0.25, 8.0)),
      target_format_(target_format ? target_format : Uint32{SDL_PIXELFORMAT_ARGB8888}),
      pictures_(std::make_unique<Pictures>(sdl, std::move(asset_dir) + "/sprites/")),
      text_(std::make_unique<TextCache>(sdl, raster_scale_)),
      turned_(std::make_unique<TurnedRasters>(sdl)),
      layer_(std::make_unique<Layer>()) {
    SDL_RenderSetLogicalSize(sdl_, field_width, field_height);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(px, nullptr, 0xFFFFFFFF);
        blank_ = SDL_CreateTextureFromSurface(sdl_, px);
        SDL_FreeSurface(px);
    }
    if (blank_) {
        SDL_SetTextureBlendMode(blank_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(blank_, missing_color.r, missing_color.g, missing_color.b);
    }
}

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
    const std::size_t layer = layer_->texture ? std::size_t(layer_->w) * layer_->h * 4 : 0;
    return pictures_->bytes() + text_->bytes() + turned_->bytes() + layer;
}

void Renderer::report_once(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) std::fprintf(stderr, "render: %s\n", line.c_str());
}

void Renderer::set_raster_scale(double scale) {
    scale = std::clamp(scale, 0.25, 8.0);
    if (scale == raster_scale_) return;
    raster_scale_ = scale;
    turned_->clear();
    pictures_->clear();
    memo_.clear();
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

void Renderer::targets_lost() {
    if (layer_->texture) SDL_DestroyTexture(layer_->texture);
    layer_->texture = nullptr;
    layer_->valid = false;
    turned_->clear();
}

namespace {

// Where a sprite draw lands: its rectangle before turning, and the box it can reach turned.
struct Placed {
    SDL_FRect dst{};
    SDL_FPoint centre{};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool turned = false;
};

Placed place(const engine::SpriteDraw& d, const engine::Sprite& s, double width, double height) {
    // Local point u lands at (x, y) + rotate(angle, u * scale); a mirrored axis puts the
    // rectangle on the other side of the origin, and SDL mirrors inside it before turning.
    const double left = std::min(-s.origin_x * d.sx, (width - s.origin_x) * d.sx);
    const double top = std::min(-s.origin_y * d.sy, (height - s.origin_y) * d.sy);
    const double w = width * std::abs(d.sx), h = height * std::abs(d.sy);
    Placed p;
    p.dst = SDL_FRect{static_cast<float>(d.x + left), static_cast<float>(d.y + top),
                      static_cast<float>(w), static_cast<float>(h)};
    p.centre = SDL_FPoint{static_cast<float>(-left), static_cast<float>(-top)};
    p.x0 = p.dst.x, p.y0 = p.dst.y, p.x1 = p.dst.x + w, p.y1 = p.dst.y + h;
    p.turned = std::fmod(d.angle, 360.0) != 0;
    if (p.turned) {
        const double r = std::hypot(std::max(-left, w + left), std::max(-top, h + top));
        p.x0 = d.x - r, p.y0 = d.y - r, p.x1 = d.x + r, p.y1 = d.y + r;
    }
    return p;
}

bool off_field(const Placed& p) {
    return p.x1 < -seen_margin || p.y1 < -seen_margin || p.x0 > field_width + seen_margin ||
           p.y0 > field_height + seen_margin;
}

}  // namespace

void Renderer::prepare_sprite(const engine::SpriteDraw& d, Prepared& p) {
    const engine::Sprite* sprite = d.sprite;
    if (!sprite) {
        report_once("<null>", "a sprite draw without a sprite is skipped");
        return;
    }
    if (d.alpha <= 0 || d.sx == 0 || d.sy == 0) return;
    const int frames = std::max(1, sprite->frames);
    const int frame = ((d.frame % frames) + frames) % frames;
    double width = sprite->width, height = sprite->height;
    // With its size in the table, a sprite off the field is known before its picture is needed.
    if (width > 0 && height > 0 && off_field(place(d, *sprite, width, height))) {
        ++stats_.off_field;
        return;
    }

    const Pictures::Picture* picture = nullptr;
    if (static_cast<std::size_t>(frame) < sprite->files.size()) {
        const int rw = std::max(1, static_cast<int>(std::lround(width * raster_scale_)));
        const int rh = std::max(1, static_cast<int>(std::lround(height * raster_scale_)));
        Memo& m = memo_[reinterpret_cast<std::uintptr_t>(sprite) * 1024 + frame];
        if (m.picture && m.w == rw && m.h == rh && m.visit == pictures_visit_) {
            picture = static_cast<const Pictures::Picture*>(m.picture);
        } else {
            picture = &pictures_->get(sprite->files[static_cast<std::size_t>(frame)], rw, rh);
            m = Memo{picture, rw, rh, pictures_visit_};
        }
        if (picture->texture && (width <= 0 || height <= 0)) {
            // No design size in the table: the picture's own size stands in.
            if (width <= 0) width = picture->w / raster_scale_;
            if (height <= 0) height = picture->h / raster_scale_;
        }
    } else {
        report_once("frame:" + sprite->name + ':' + std::to_string(frame),
                    "sprite " + sprite->name + " has no picture for frame " +
                        std::to_string(frame) + "; drawing a magenta box");
    }
    p.texture = picture ? picture->texture : nullptr;
    if (p.texture) {
        p.serial = picture->serial;
        p.mod = SDL_Color{d.tint.r, d.tint.g, d.tint.b, to_byte(d.alpha)};
    } else {
        p.texture = blank_;
        if (width <= 0) width = 32;
        if (height <= 0) height = 32;
        p.mod = SDL_Color{missing_color.r, missing_color.g, missing_color.b, to_byte(d.alpha)};
    }
    if (!p.texture) return;

    const Placed at = place(d, *sprite, width, height);
    if (off_field(at)) {
        p.texture = nullptr;
        ++stats_.off_field;
        return;
    }
    p.dst = at.dst;
    p.centre = at.centre;
    int flip = SDL_FLIP_NONE;
    if (d.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (d.sy < 0) flip |= SDL_FLIP_VERTICAL;
    p.flip = static_cast<SDL_RendererFlip>(flip);
    // The engine turns counter-clockwise on screen, SDL clockwise.
    p.angle = -d.angle;
    p.kind = Prepared::Kind::sprite;
    p.x0 = at.x0, p.y0 = at.y0, p.x1 = at.x1, p.y1 = at.y1;
    p.area = (std::min<double>(at.x1, field_width) - std::max(at.x0, 0.0)) *
             (std::min<double>(at.y1, field_height) - std::max(at.y0, 0.0));
    if (at.turned) ++turned_count_;
    p.covers = picture && picture->opaque && p.texture != blank_ && p.mod.a == 255 && !at.turned &&
               at.x0 <= 0 && at.y0 <= 0 && at.x1 >= field_width && at.y1 >= field_height;
}

void Renderer::prepare_text(const engine::TextDraw& d, Prepared& p) {
    // Nothing shows of a text faded out; its block need not even be made.
    if (to_byte(d.style.alpha) == 0) return;
    const TextCache::Block b = text_->block(d.text, d.style);
    if (!b.texture) return;
    const double w = b.w / raster_scale_;
    const double h = b.h / raster_scale_;
    p.dst = SDL_FRect{static_cast<float>(d.x - w * align_fraction(d.style.halign)),
                      static_cast<float>(d.y - h * align_fraction(d.style.valign)),
                      static_cast<float>(w), static_cast<float>(h)};
    if (p.dst.x + w < -seen_margin || p.dst.y + h < -seen_margin ||
        p.dst.x > field_width + seen_margin || p.dst.y > field_height + seen_margin) {
        ++stats_.off_field;
        return;
    }
    p.kind = Prepared::Kind::text;
    p.x0 = p.dst.x, p.y0 = p.dst.y, p.x1 = p.dst.x + w, p.y1 = p.dst.y + h;
    p.texture = b.texture;
    p.mod = SDL_Color{d.style.color.r, d.style.color.g, d.style.color.b, to_byte(d.style.alpha)};
    p.area = w * h;
}

void Renderer::prepare_rect(const engine::RectDraw& d, Prepared& p) {
    if (d.alpha <= 0) return;
    const double l = std::min(d.left, d.right), r = std::max(d.left, d.right);
    const double t = std::min(d.top, d.bottom), b = std::max(d.top, d.bottom);
    p.dst = SDL_FRect{static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l),
                      static_cast<float>(b - t)};
    p.mod = SDL_Color{d.color.r, d.color.g, d.color.b, to_byte(d.alpha)};
    if (p.mod.a == 0) return;
    p.kind = Prepared::Kind::rect;
    p.x0 = l, p.y0 = t, p.x1 = r, p.y1 = b;
    p.area = (std::min<double>(r, field_width) - std::max(l, 0.0)) *
             (std::min<double>(b, field_height) - std::max(t, 0.0));
}

void Renderer::prepare(const engine::DrawList& list) {
    released_.clear();
    pictures_->begin_frame(list.room_visit, released_);
    pictures_visit_ = list.room_visit;
    if (!released_.empty()) {
        for (std::uint64_t serial : released_) turned_->forget(serial);
        memo_.clear();
    }
    prepared_.assign(list.commands.size(), Prepared{});
    turned_count_ = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const engine::DrawCommand& c = list.commands[i];
        Prepared& p = prepared_[i];
        if (const auto* s = std::get_if<engine::SpriteDraw>(&c)) {
            prepare_sprite(*s, p);
        } else if (const auto* t = std::get_if<engine::TextDraw>(&c)) {
            prepare_text(*t, p);
        } else if (const auto* r = std::get_if<engine::RectDraw>(&c)) {
            prepare_rect(*r, p);
        }
        if (p.kind == Prepared::Kind::nothing) p.area = 0;
        p.print = fingerprint(c);
    }
}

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
            if (p.covers) {
                // Opaque over everything: a plain copy, nothing of what is under it blended in.
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
                SDL_SetTextureAlphaMod(p.texture, 255);
                SDL_RenderCopyExF(sdl_, p.texture, nullptr, &p.dst, p.angle, &p.centre, p.flip);
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                break;
            }
            if (turn_from_rasters_ && p.serial && std::fmod(p.angle, 360.0) != 0 &&
                turned_->draw(p.texture, p.serial, p.dst, p.angle, p.centre, p.flip, p.mod,
                              turned_count_ < TurnedRasters::many)) {
                ++stats_.turned_from_rasters;
                break;
            }
            SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
            SDL_SetTextureAlphaMod(p.texture, p.mod.a);
            SDL_RenderCopyExF(sdl_, p.texture, nullptr, &p.dst, p.angle, &p.centre, p.flip);
            break;
    }
    ++stats_.drawn;
}

void Renderer::fill_background(engine::Rgb bg) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    const SDL_Rect field{0, 0, field_width, field_height};
    SDL_RenderFillRect(sdl_, &field);
}

double Renderer::cost(std::size_t from, std::size_t to) const {
    double c = 0;
    for (std::size_t i = from; i < to; ++i)
        if (prepared_[i].kind != Prepared::Kind::nothing)
            c += std::max(0.0, prepared_[i].area) + command_overhead;
    return c;
}

bool Renderer::field_is_whole_pixels() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    const double w = field_width * double{sx}, h = field_height * double{sy};
    return std::abs(w - std::round(w)) < 1e-3 && std::abs(h - std::round(h)) < 1e-3;
}

void Renderer::compose_layer(const engine::DrawList& list, std::size_t from, std::size_t count,
                             bool covered) {
    Layer& l = *layer_;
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
    if (SDL_SetRenderTarget(sdl_, l.texture) != 0) return;
    // The layer holds the field at the output's pixels, without the letterbox's offset.
    SDL_RenderSetScale(sdl_, sx, sy);
    if (!covered) {
        SDL_SetRenderDrawColor(sdl_, list.background.r, list.background.g, list.background.b, 255);
        SDL_RenderClear(sdl_);
    }
    for (std::size_t i = from; i < from + count; ++i) send(prepared_[i]);
    SDL_SetRenderTarget(sdl_, nullptr);
    l.valid = true;
    l.covered = covered;
    l.from = from;
    l.background = list.background;
    l.commands.assign(list.commands.begin() + static_cast<std::ptrdiff_t>(from),
                      list.commands.begin() + static_cast<std::ptrdiff_t>(from + count));
    l.cost = cost(from, from + count);
    stats_.composed = true;
}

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
    turn_from_rasters_ = software_ && turned_rasters_ && sx == 1 && sy == 1;

    // How many commands from `from` on are as they were the frame before, and the frame
    // before that: only a layer settled for two frames is worth composing.
    Layer& l = *layer_;
    std::size_t stable = 0;
    if (l.last_from == from && l.last_covered == covered && l.last_background == list.background)
        while (from + stable < n && from + stable < l.last_prints.size() &&
               l.last_prints[from + stable] == prepared_[from + stable].print)
            ++stable;
    const std::size_t settled = std::min(stable, l.last_stable);
    l.last_stable = stable;
    l.last_from = from;
    l.last_covered = covered;
    l.last_background = list.background;
    l.last_prints.resize(n);
    for (std::size_t i = 0; i < n; ++i) l.last_prints[i] = prepared_[i].print;

    const bool usable = layer_cache_ && field_is_whole_pixels();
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
    const bool bars = std::lround(field_width * double{sx}) != out_w ||
                      std::lround(field_height * double{sy}) != out_h;
    // Letterbox bars stay black; without them the field is the whole output.
    if (bars) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    if (layer_->valid) {
        draw_layer();
    } else if (!covered_) {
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

void Renderer::draw_part(const engine::DrawList& list, const FieldRect& part) {
    const SDL_Rect clip{part.x, part.y, part.w, part.h};
    SDL_RenderSetClipRect(sdl_, &clip);
    if (layer_->valid) {
        draw_layer();
    } else if (!covered_) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, list.background.r, list.background.g, list.background.b, 255);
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
        const bool shows = i >= from_ && p.kind != Prepared::Kind::nothing;
        // A command that draws is never key 0, which stands for drawing nothing.
        drawn_[i] = DrawnBox{shows ? (p.print | 1) : 0, p.x0, p.y0, p.x1, p.y1};
    }
    drawn_background_ = list.background;
    has_drawn_ = true;
}

void Renderer::draw(const engine::DrawList& list) {
    begin(list);
    draw_all(list);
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
    std::vector<DrawnBox> before;
    if (had) before.swap(drawn_);
    begin(list);
    remember_drawn(list);
    const auto parts = had ? changed_parts(before, drawn_) : std::nullopt;
    if (parts) {
        changed_ = *parts;
        for (const FieldRect& part : changed_) {
            draw_part(list, part);
            stats_.changed += part.w * part.h;
        }
    } else {
        draw_all(list);
        changed_.assign(1, FieldRect{0, 0, field_width, field_height});
        stats_.changed = field_width * field_height;
    }
    text_->trim();
    return changed_;
}

}  // namespace platform
