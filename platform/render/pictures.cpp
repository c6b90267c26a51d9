#include "platform/render/pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/text.h"

namespace platform {
namespace {

bool ends_with(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// True when no pixel lets anything behind it show through.
bool fully_opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = s->format->BytesPerPixel == 4;
    const Uint32 amask = s->format->Amask;
    for (int y = 0; opaque && y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Pixels of the picture's one colour kept around the inner box, so that smoothing at the box's
// edge samples only that colour.
constexpr int rim_margin = 2;

// The one colour around the picture's middle, if its edge is all one colour.
Pictures::Picture::Rim find_rim(SDL_Surface* s) {
    Pictures::Picture::Rim rim;
    if (s->format->BytesPerPixel != 4 || s->w < 1 || s->h < 1) return rim;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return rim;
    auto row = [s](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    };
    const Uint32 c = row(0)[0];
    // A fully transparent pixel is one colour whatever its channels say.
    const Uint32 amask = s->format->Amask;
    auto same = [c, amask](Uint32 p) {
        return p == c || (amask && (p & amask) == 0 && (c & amask) == 0);
    };
    bool edge = true;
    for (int x = 0; edge && x < s->w; ++x) edge = same(row(0)[x]) && same(row(s->h - 1)[x]);
    for (int y = 0; edge && y < s->h; ++y) edge = same(row(y)[0]) && same(row(y)[s->w - 1]);
    if (edge) {
        int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* r = row(y);
            int first = 0;
            while (first < s->w && same(r[first])) ++first;
            if (first == s->w) continue;
            int last = s->w - 1;
            while (same(r[last])) --last;
            x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
            y0 = std::min(y0, y), y1 = y + 1;
        }
        rim.uniform = true;
        if (x0 < x1) {
            rim.x0 = std::max(0, x0 - rim_margin), rim.x1 = std::min(s->w, x1 + rim_margin);
            rim.y0 = std::max(0, y0 - rim_margin), rim.y1 = std::min(s->h, y1 + rim_margin);
        }
        SDL_GetRGBA(c, s->format, &rim.r, &rim.g, &rim.b, &rim.a);
        if (amask && (c & amask) == 0) rim.r = rim.g = rim.b = 0;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return rim;
}

}  // namespace

Pictures::Pictures(SDL_Renderer* sdl, std::string sprite_dir)
    : sdl_(sdl), sprite_dir_(std::move(sprite_dir)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Pictures::~Pictures() {
    clear();
}

std::size_t Pictures::count() const {
    return static_cast<std::size_t>(std::count_if(
        held_.begin(), held_.end(), [](const auto& kv) { return kv.second.picture.texture; }));
}

bool Pictures::holds(const std::string& file) const {
    const std::string prefix = file + '@';
    for (auto it = held_.lower_bound(prefix); it != held_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->second.picture.texture) return true;
    }
    return false;
}

void Pictures::release(Entry& e) {
    if (!e.picture.texture) return;
    SDL_DestroyTexture(e.picture.texture);
    e.picture.texture = nullptr;
    if (e.picture.pixels) {
        pixel_bytes_ -= e.bytes;
        SDL_FreeSurface(e.picture.pixels);
    }
    e.picture.pixels = nullptr;
    bytes_ -= e.bytes;
    e.bytes = 0;
}

void Pictures::clear() {
    for (auto& [key, e] : held_) release(e);
    held_.clear();
}

void Pictures::begin_frame(long visit, std::vector<std::uint64_t>& released) {
    if (visit != visit_) {
        visit_ = visit;
        visit_frames_ = 1;
        swept_ = false;
        return;
    }
    ++visit_frames_;
    if (swept_ || visit_frames_ < keep_frames) return;
    swept_ = true;
    for (auto it = held_.begin(); it != held_.end();) {
        Entry& e = it->second;
        // A picture that cannot be loaded stays known, so it is not tried and reported again.
        if (e.last_visit == visit_ || !e.picture.texture) {
            ++it;
            continue;
        }
        released.push_back(e.picture.serial);
        release(e);
        it = held_.erase(it);
    }
}

const Pictures::Picture& Pictures::get(const std::string& file, int width, int height) {
    const std::string key = file + '@' + std::to_string(width) + 'x' + std::to_string(height);
    auto [it, fresh] = held_.try_emplace(key);
    Entry& e = it->second;
    e.last_visit = visit_;
    if (!fresh) return e.picture;

    const std::string path = sprite_dir_ + file;
    SDL_Surface* surface = nullptr;
    // The bytes are read here, from regular files only: SDL would block on a FIFO, and its SVG
    // loader crashes when handed a directory.
    const std::optional<std::string> bytes = engine::read_file(path);
    if (!bytes) {
        SDL_SetError("not a readable file");
    } else if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        SDL_SetError("too large");
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
        surface =
            ends_with(file, ".svg") ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    SDL_Texture* texture = nullptr;
    if (surface) {
        e.picture.opaque = fully_opaque(surface);
        e.picture.rim = find_rim(surface);
        texture = SDL_CreateTextureFromSurface(sdl_, surface);
        if (texture && software_ && surface->w <= kept_pixels_side &&
            surface->h <= kept_pixels_side)
            e.picture.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    }
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &e.picture.w, &e.picture.h);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        e.picture.texture = texture;
        e.picture.serial = next_serial_++;
        e.bytes = static_cast<std::size_t>(e.picture.w) * e.picture.h * 4;
        if (e.picture.pixels) pixel_bytes_ += e.bytes;
        bytes_ += e.bytes;
    } else {
        std::fprintf(stderr, "render: cannot load picture %s (%s); drawing a magenta box\n",
                     path.c_str(), SDL_GetError());
    }
    return e.picture;
}

}  // namespace platform
