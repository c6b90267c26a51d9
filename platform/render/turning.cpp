#include "platform/render/turning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Mixes two premultiplied pixels, f/256 of the way from a to b, two channels at a time.
std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0xFF00FF) * g + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    const std::uint32_t ag =
        ((((a >> 8) & 0xFF00FF) * g + ((b >> 8) & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    return rb | ag << 8;
}

// 65536 * 255 / alpha: a channel times this, shifted down, is its straight value.
const auto unpremultiply = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536 + a / 2) / a;
    return t;
}();

}  // namespace

SDL_Surface* premultiplied(SDL_Surface* picture) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s && SDL_PremultiplyAlpha(s->w, s->h, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

Turned turn_picture(SDL_Surface* source, const SDL_Rect& dst, double angle, SDL_FPoint centre,
                    SDL_RendererFlip flip) {
    Turned out;
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || dst.w <= 0 || dst.h <= 0 ||
        source->w <= 0 || source->h <= 0)
        return out;
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double cs = std::cos(rad), sn = std::sin(rad);
    // Worked out with dst's corner at the origin, so that a picture turns to the same pixels
    // wherever it lands (kept rasters rely on it). A point p of dst lands at pivot + R (p -
    // pivot).
    const double px = centre.x, py = centre.y;
    double lo_x = 1e18, lo_y = 1e18, hi_x = -1e18, hi_y = -1e18;
    for (const double cx : {0.0, double(dst.w)})
        for (const double cy : {0.0, double(dst.h)}) {
            const double dx = cx - px, dy = cy - py;
            const double rx = px + cs * dx - sn * dy, ry = py + sn * dx + cs * dy;
            lo_x = std::min(lo_x, rx), hi_x = std::max(hi_x, rx);
            lo_y = std::min(lo_y, ry), hi_y = std::max(hi_y, ry);
        }
    out.x = static_cast<int>(std::floor(lo_x));
    out.y = static_cast<int>(std::floor(lo_y));
    const int w = static_cast<int>(std::ceil(hi_x)) - out.x;
    const int h = static_cast<int>(std::ceil(hi_y)) - out.y;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return out;
    out.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out.surface) return out;
    if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) != 0) {
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
        return out;
    }
    const int sw = source->w, sh = source->h;
    // Source pixels per target pixel along each axis of dst.
    const double kx = double(sw) / dst.w, ky = double(sh) / dst.h;
    const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
    auto texel = [source, sw, sh](int u, int v) -> std::uint32_t {
        if (u < 0 || v < 0 || u >= sw || v >= sh) return 0;
        return reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(source->pixels) +
            static_cast<std::ptrdiff_t>(v) * source->pitch)[u];
    };
    const auto* base = static_cast<const std::uint8_t*>(source->pixels);
    const std::ptrdiff_t pitch = source->pitch;
    // Along a target row the source point moves by (du, dv) a pixel.
    const double du = (fx ? -1 : 1) * cs * kx, dv = (fy ? -1 : 1) * -sn * ky;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out.surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * out.surface->pitch);
        std::fill(row, row + w, 0u);
        // Back from the centre of the row's first pixel to dst, then to the source.
        const double tx = out.x + 0.5 - px, ty = out.y + y + 0.5 - py;
        const double lx = px + cs * tx + sn * ty, ly = py - sn * tx + cs * ty;
        double u0 = lx * kx, v0 = ly * ky;
        if (fx) u0 = sw - u0;
        if (fy) v0 = sh - v0;
        u0 -= 0.5, v0 -= 0.5;
        // The pixels of the row whose source point lies within (-1, sw) x (-1, sh).
        double lo = 0, hi = w;
        auto within = [&lo, &hi](double start, double step, double a, double b) {
            if (std::abs(step) < 1e-12) {
                if (start <= a || start >= b) hi = lo;
                return;
            }
            double x0 = (a - start) / step, x1 = (b - start) / step;
            if (x0 > x1) std::swap(x0, x1);
            lo = std::max(lo, std::floor(x0)), hi = std::min(hi, std::ceil(x1) + 1);
        };
        within(u0, du, -1, sw);
        within(v0, dv, -1, sh);
        // Along the row in 16.16 fixed point: whole texel above, the fraction below.
        const int first = static_cast<int>(std::max(0.0, lo));
        const int last = std::min(w, static_cast<int>(std::min<double>(hi, w)));
        std::int64_t fu_at = std::llround((u0 + du * first) * 65536);
        std::int64_t fv_at = std::llround((v0 + dv * first) * 65536);
        const std::int64_t fu_step = std::llround(du * 65536), fv_step = std::llround(dv * 65536);
        const std::int64_t u_lo = -65536, u_hi = std::int64_t{sw} << 16;
        const std::int64_t v_lo = -65536, v_hi = std::int64_t{sh} << 16;
        for (int x = first; x < last; ++x, fu_at += fu_step, fv_at += fv_step) {
            if (fu_at <= u_lo || fv_at <= v_lo || fu_at >= u_hi || fv_at >= v_hi) continue;
            const int iu = static_cast<int>(fu_at >> 16), iv = static_cast<int>(fv_at >> 16);
            const auto fu = static_cast<std::uint32_t>((fu_at >> 8) & 255);
            const auto fv = static_cast<std::uint32_t>((fv_at >> 8) & 255);
            std::uint32_t c00, c10, c01, c11;
            if (iu >= 0 && iv >= 0 && iu + 1 < sw && iv + 1 < sh) {
                const auto* p = reinterpret_cast<const std::uint32_t*>(base + iv * pitch) + iu;
                const auto* q =
                    reinterpret_cast<const std::uint32_t*>(base + (iv + 1) * pitch) + iu;
                c00 = p[0], c10 = p[1], c01 = q[0], c11 = q[1];
            } else {
                c00 = texel(iu, iv), c10 = texel(iu + 1, iv);
                c01 = texel(iu, iv + 1), c11 = texel(iu + 1, iv + 1);
            }
            const std::uint32_t c = lerp(lerp(c00, c10, fu), lerp(c01, c11, fu), fv);
            const std::uint32_t alpha = c >> 24;
            if (alpha == 0) continue;
            // Back to straight alpha, as SDL blends.
            const std::uint32_t k = unpremultiply[alpha];
            auto straight = [k](std::uint32_t v) { return std::min(255u, (v * k + 32768) >> 16); };
            row[x] = alpha << 24 | straight((c >> 16) & 255) << 16 | straight((c >> 8) & 255) << 8 |
                     straight(c & 255);
        }
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    out.x += dst.x;
    out.y += dst.y;
    return out;
}

}  // namespace platform
