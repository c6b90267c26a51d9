// Preparing draw commands for SDL: where each lands, whether it shows at all, its picture or
// text block, and a mix of its fields to tell it from last frame's.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/sprite.h"
#include "platform/render/pictures.h"
#include "platform/render/prepared.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/render/turned.h"

namespace platform {
namespace {

Uint8 to_byte(double unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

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

// A picture with a one-coloured rim, drawn unturned, as its middle and fills around it, where
// that leaves out a good part of its pixels.
template <class Picture>
void Renderer::frame_rim(Prepared& p, const Picture& picture) {
    const Pictures::Picture::Rim& r = picture.rim;
    const double inner_area = double(r.x1 - r.x0) * (r.y1 - r.y0);
    if (picture.w <= 0 || picture.h <= 0 || inner_area > 0.75 * picture.w * picture.h) return;
    // The software renderer places a copy at the fractions cut off its corner and size.
    const int left = static_cast<int>(p.dst.x), top = static_cast<int>(p.dst.y);
    const int right = left + static_cast<int>(p.dst.w), bottom = top + static_cast<int>(p.dst.h);
    const double kx = double{p.dst.w} / picture.w, ky = double{p.dst.h} / picture.h;
    const bool fx = p.flip & SDL_FLIP_HORIZONTAL, fy = p.flip & SDL_FLIP_VERTICAL;
    const int u0 = fx ? picture.w - r.x1 : r.x0, u1 = fx ? picture.w - r.x0 : r.x1;
    const int v0 = fy ? picture.h - r.y1 : r.y0, v1 = fy ? picture.h - r.y0 : r.y1;
    auto at = [](int origin, double offset, int lo, int hi) {
        return std::clamp(origin + static_cast<int>(std::lround(offset)), lo, hi);
    };
    p.framed = true;
    p.outer = SDL_Rect{left, top, right - left, bottom - top};
    p.src = SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    if (r.x0 < r.x1) {
        const int l = at(left, u0 * kx, left, right), rr = at(left, u1 * kx, left, right);
        const int t = at(top, v0 * ky, top, bottom), b = at(top, v1 * ky, top, bottom);
        p.inner = SDL_Rect{l, t, rr - l, b - t};
    } else {
        p.inner = SDL_Rect{left, top, 0, 0};
    }
    auto times = [](int a, int b) { return static_cast<Uint8>((a * b + 127) / 255); };
    p.rim = SDL_Color{times(r.r, p.mod.r), times(r.g, p.mod.g), times(r.b, p.mod.b),
                      times(r.a, p.mod.a)};
}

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
            if (ahead_) ask_family(*sprite);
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
        p.pixels = picture->pixels;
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
    // Turning each copy costs a software renderer the whole picture, its rim included.
    if (software_ && rim_fills_ && picture && p.texture != blank_ && picture->rim.uniform &&
        !at.turned && !p.covers)
        frame_rim(p, *picture);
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

void Renderer::rasterise_together(const engine::DrawList& list) {
    // A room's first frame needs many new pictures at once: rasterised side by side, they cost
    // that frame a fraction of one after the other.
    std::vector<Pictures::Wanted> wanted;
    for (const engine::DrawCommand& c : list.commands) {
        const auto* d = std::get_if<engine::SpriteDraw>(&c);
        if (!d || !d->sprite || d->alpha <= 0 || d->sx == 0 || d->sy == 0) continue;
        const engine::Sprite& sprite = *d->sprite;
        if (sprite.width <= 0 || sprite.height <= 0) continue;
        if (off_field(place(*d, sprite, sprite.width, sprite.height))) continue;
        const int frames = std::max(1, sprite.frames);
        const auto frame = static_cast<std::size_t>(((d->frame % frames) + frames) % frames);
        if (frame >= sprite.files.size()) continue;
        const int rw = std::max(1, static_cast<int>(std::lround(sprite.width * raster_scale_)));
        const int rh = std::max(1, static_cast<int>(std::lround(sprite.height * raster_scale_)));
        // Drawn already in this visit: held.
        const auto m = memo_.find(reinterpret_cast<std::uintptr_t>(&sprite) * 1024 + frame);
        if (m != memo_.end() && m->second.picture && m->second.w == rw && m->second.h == rh &&
            m->second.visit == list.room_visit)
            continue;
        wanted.push_back({sprite.files[frame], rw, rh});
    }
    pictures_->rasterise_together(wanted);
}

void Renderer::prepare(const engine::DrawList& list) {
    released_.clear();
    if (list.room_visit != pictures_visit_) asked_.clear();
    pictures_->begin_frame(list.room_visit, released_);
    pictures_visit_ = list.room_visit;
    if (!released_.empty()) {
        for (std::uint64_t serial : released_) turned_->forget(serial);
        memo_.clear();
    }
    if (ahead_) rasterise_together(list);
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
    stats_.rasterised = pictures_->rasterised();
}

}  // namespace platform
