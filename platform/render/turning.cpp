#include "platform/render/turning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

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
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out.surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * out.surface->pitch);
        for (int x = 0; x < w; ++x) {
            // Back from the target pixel's centre to dst, then to the source.
            const double tx = out.x + x + 0.5 - px, ty = out.y + y + 0.5 - py;
            const double lx = px + cs * tx + sn * ty, ly = py - sn * tx + cs * ty;
            double u = lx * kx, v = ly * ky;
            if (fx) u = sw - u;
            if (fy) v = sh - v;
            u -= 0.5, v -= 0.5;
            if (u <= -1 || v <= -1 || u >= sw || v >= sh) {
                row[x] = 0;
                continue;
            }
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const double au = u - u0, av = v - v0;
            const std::uint32_t c[4] = {texel(u0, v0), texel(u0 + 1, v0), texel(u0, v0 + 1),
                                        texel(u0 + 1, v0 + 1)};
            const double wt[4] = {(1 - au) * (1 - av), au * (1 - av), (1 - au) * av, au * av};
            // Smoothed with the colours weighed by their alpha, so that a clear pixel's colour
            // never bleeds into its neighbours.
            double a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const double ak = double(c[k] >> 24) * wt[k];
                a += ak;
                r += ak * ((c[k] >> 16) & 255);
                g += ak * ((c[k] >> 8) & 255);
                b += ak * (c[k] & 255);
            }
            if (a < 0.5) {
                row[x] = 0;
                continue;
            }
            auto byte = [](double v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            row[x] = byte(a) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
        }
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    out.x += dst.x;
    out.y += dst.y;
    return out;
}

}  // namespace platform
