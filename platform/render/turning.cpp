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
        for (int x = static_cast<int>(std::max(0.0, lo)); x < static_cast<int>(hi) && x < w; ++x) {
            const double u = u0 + du * x, v = v0 + dv * x;
            if (u <= -1 || v <= -1 || u >= sw || v >= sh) continue;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const int fu = static_cast<int>((u - iu) * 256), fv = static_cast<int>((v - iv) * 256);
            const std::uint32_t c[4] = {texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1),
                                        texel(iu + 1, iv + 1)};
            const std::int64_t wt[4] = {(256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv,
                                        fu * fv};
            // Smoothed with the colours weighed by their alpha, so that a clear pixel's colour
            // never bleeds into its neighbours.
            std::int64_t a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const std::int64_t ak = std::int64_t(c[k] >> 24) * wt[k];
                a += ak;
                r += ak * ((c[k] >> 16) & 255);
                g += ak * ((c[k] >> 8) & 255);
                b += ak * (c[k] & 255);
            }
            if (a < 32768) continue;  // under half a step of alpha
            const auto half = a / 2;
            row[x] = std::uint32_t((a + 32768) >> 16) << 24 | std::uint32_t((r + half) / a) << 16 |
                     std::uint32_t((g + half) / a) << 8 | std::uint32_t((b + half) / a);
        }
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    out.x += dst.x;
    out.y += dst.y;
    return out;
}

}  // namespace platform
