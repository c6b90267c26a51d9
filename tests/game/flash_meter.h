#pragma once
// Counts flashes in the frames a run shows, against the general and red flash thresholds of
// the usual photosensitivity guideline: no more than three flashes in any one second over a
// quarter of a 10 degree field (about 340 by 260 of the 1280 by 720 field).
//
// Frames are drawn by the game's own renderer at an eighth of the field's size and measured at
// a sixteenth (every pixel the mean of a 16 by 16 square), which keeps a frame cheap. Every pixel
// follows its relative luminance and its saturated red from frame to frame: a general transition is
// a change of at least 0.1 in relative luminance, against the last turn, with the darker state
// below 0.8; a red transition a change of at least 20 in (R - G - B) x 320, counted where red is at
// least 80 % of R + G + B. A window of a quarter 10 degree field, at every 32 px, takes a
// transition when a quarter of its pixels turned the same way within three frames, the other way
// from its last one (a picture moving across the window is not a flash). A flash is a pair of
// opposing transitions, so seven transitions of one kind within 30 frames fail.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/draw.h"
#include "platform/render/renderer.h"

namespace flashes {

struct Verdict {
    int most_general = 0;  // the most general transitions seen within any 30 frames
    int most_red = 0;
    long general_frame = -1, red_frame = -1;       // the frame that ends the worst second
    double general_x = 0, general_y = 0;           // the worst window's centre, field pixels
    std::vector<long> general_frames, red_frames;  // the transitions of the worst second
    bool passes() const { return most_general < 7 && most_red < 7; }
};

class Meter {
  public:
    static constexpr int scale = 16;  // field pixels a meter pixel stands for
    static constexpr int w = 1280 / scale, h = 720 / scale;
    static constexpr int win_w = 344 / scale, win_h = 264 / scale;  // a quarter 10 degree field
    static constexpr int stride = 32 / scale;
    static constexpr int second = 30;  // frames
    static constexpr double general_step = 0.1, darker_below = 0.8, red_step = 20;

    explicit Meter(const std::string& asset_dir) {
        // Drawn at an eighth of the field from pictures rasterised at a quarter of their size
        // (their edges smoothed), then averaged 2 by 2: every meter pixel is the mean of its
        // square rather than one point of it.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 2 * w, 2 * h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (sdl_) renderer_ = std::make_unique<platform::Renderer>(sdl_, asset_dir, 0.25);
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            linear_[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        for (int y = 0; y + win_h <= h; y += stride)
            for (int x = 0; x + win_w <= w; x += stride) windows_.push_back({x, y});
        lum_windows_.resize(windows_.size());
        red_windows_.resize(windows_.size());
        lum_pixels_.resize(w * h);
        red_pixels_.resize(w * h);
        sums_.resize(4 * recent * (w + 1) * (h + 1));
        codes_.resize(2 * w * h);
    }
    ~Meter() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    bool ready() const { return renderer_ != nullptr; }

    // One frame the game shows. Its pictures are drawn square to the field: a turned picture
    // covers as much of the field in the same colours, which is what the limits count, and
    // SDL's software turning costs thirty times the rest of the frame.
    void frame(const engine::DrawList& list) {
        unturned_ = list;
        for (auto& c : unturned_.commands)
            if (auto* s = std::get_if<engine::SpriteDraw>(&c)) s->angle = 0;
        renderer_->draw(unturned_);
        SDL_RenderPresent(sdl_);
        follow_pixels();
        const int quarter = win_w * win_h / 4;
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            const auto [x, y] = windows_[i];
            const long lum_since = lum_windows_[i].since(frame_);
            if (lum_windows_[i].take(turned(0, lum_since, x, y) >= quarter,
                                     turned(1, lum_since, x, y) >= quarter, frame_)) {
                note(lum_windows_[i], verdict_.most_general, verdict_.general_frame,
                     verdict_.general_frames);
                if (verdict_.general_frame == frame_) {
                    verdict_.general_x = (x + win_w / 2.0) * scale;
                    verdict_.general_y = (y + win_h / 2.0) * scale;
                }
            }
            const long red_since = red_windows_[i].since(frame_);
            if (red_windows_[i].take(turned(2, red_since, x, y) >= quarter,
                                     turned(3, red_since, x, y) >= quarter, frame_))
                note(red_windows_[i], verdict_.most_red, verdict_.red_frame, verdict_.red_frames);
        }
        ++frame_;
    }

    const Verdict& verdict() const { return verdict_; }
    long frames() const { return frame_; }

  private:
    static constexpr long recent =
        3;  // frames in which a window's pixels count as turning together

    // One pixel's signal: the extreme since its last turn, and the direction it turned.
    struct Pixel {
        bool started = false;
        signed char dir = 0;  // +1 after a rise, -1 after a fall, 0 before the first turn
        float lo = 0, hi = 0, ext = 0;
        long turned = -100;  // the frame of its last turn

        void add(double v, double step, double darker_below, long f) {
            const float x = static_cast<float>(v);
            if (!started) {
                started = true;
                lo = hi = ext = x;
                return;
            }
            bool turn = false;
            if (dir == 0) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
                if (hi - lo >= step && lo < darker_below) {
                    dir = x >= hi ? 1 : -1;
                    turn = true;
                }
            } else if (dir > 0) {
                if (x > ext) {
                    ext = x;
                } else if (ext - x >= step && x < darker_below) {
                    dir = -1;
                    turn = true;
                }
            } else if (x < ext) {
                ext = x;
            } else if (x - ext >= step && ext < darker_below) {
                dir = 1;
                turn = true;
            }
            if (turn) {
                ext = x;
                turned = f;
            }
        }
    };

    // One window's transitions, those of the last second: a quarter of its pixels rose
    // together, or fell together, the other way from its last transition.
    struct Window {
        int dir = 0;
        long last = -100;
        std::deque<long> transitions;
        // How many frames back pixels that turned count: never back to the window's own last
        // transition, so one change is not counted twice.
        long since(long f) const { return std::min<long>(recent, f - last); }
        bool take(bool rose, bool fell, long f) {
            while (!transitions.empty() && transitions.front() <= f - second)
                transitions.pop_front();
            int now = 0;
            if (rose && dir != 1) now = 1;
            if (fell && dir != -1) now = -1;
            if (now == 0) return false;
            dir = now;
            last = f;
            transitions.push_back(f);
            return true;
        }
    };

    void note(const Window& win, int& most, long& at, std::vector<long>& frames) {
        const int n = static_cast<int>(win.transitions.size());
        if (n <= most) return;
        most = n;
        at = frame_;
        frames.assign(win.transitions.begin(), win.transitions.end());
    }

    // Follows every pixel and sums, for the windows, the pixels that turned of late.
    // Written with plain pointers: the suite's sanitized debug build runs this for every frame
    // of every route. Most frames few pixels turn, so only the tables of kinds and ages that
    // some pixel has are summed.
    void follow_pixels() {
        constexpr int plane = (w + 1) * (h + 1);
        const double* lin = linear_.data();
        Pixel* lum_px = lum_pixels_.data();
        Pixel* red_px = red_pixels_.data();
        signed char* codes = codes_.data();  // per pixel: its luminance plane, its red plane
        used_.fill(false);
        SDL_LockSurface(surface_);
        const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
        for (int y = 0; y < h; ++y) {
            const auto* top =
                reinterpret_cast<const std::uint32_t*>(pixels + 2 * y * surface_->pitch);
            const auto* under =
                reinterpret_cast<const std::uint32_t*>(pixels + (2 * y + 1) * surface_->pitch);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t square[4] = {top[2 * x], top[2 * x + 1], under[2 * x],
                                                 under[2 * x + 1]};
                double lum = 0, red = 0;
                for (const std::uint32_t p : square) {
                    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                    lum += 0.2126 * lin[r] + 0.7152 * lin[g] + 0.0722 * lin[b];
                    if (r + g + b > 0 && r >= 0.8 * (r + g + b) && r > g + b)
                        red += (r - g - b) / 255.0 * 320;
                }
                const int i = y * w + x;
                Pixel& pl = lum_px[i];
                Pixel& pr = red_px[i];
                pl.add(lum / 4, general_step, darker_below, frame_);
                pr.add(red / 4, red_step, 1e9, frame_);
                // The plane of a recent turn: luminance up, down, red up, down, by age.
                const long lum_age = frame_ - pl.turned, red_age = frame_ - pr.turned;
                const int lum_code = lum_age < recent
                                         ? (pl.dir > 0 ? 0 : 1) * recent + static_cast<int>(lum_age)
                                         : -1;
                const int red_code = red_age < recent
                                         ? (pr.dir > 0 ? 2 : 3) * recent + static_cast<int>(red_age)
                                         : -1;
                codes[2 * i] = static_cast<signed char>(lum_code);
                codes[2 * i + 1] = static_cast<signed char>(red_code);
                if (lum_code >= 0) used_[lum_code] = true;
                if (red_code >= 0) used_[red_code] = true;
            }
        }
        SDL_UnlockSurface(surface_);
        for (int k = 0; k < 4 * recent; ++k) {
            if (!used_[k]) continue;
            int* sum = sums_.data() + k * plane;
            const int of = k < 2 * recent ? 0 : 1;
            for (int x = 0; x <= w; ++x) sum[x] = 0;
            for (int y = 0; y < h; ++y) {
                int row = 0;
                sum[(y + 1) * (w + 1)] = 0;
                for (int x = 0; x < w; ++x) {
                    row += codes[2 * (y * w + x) + of] == k;
                    sum[(y + 1) * (w + 1) + x + 1] = sum[y * (w + 1) + x + 1] + row;
                }
            }
        }
    }

    // Pixels of the window at (x, y) that turned the way `kind` says within the last `ages`
    // frames.
    int turned(int kind, long ages, int x, int y) const {
        constexpr int plane = (w + 1) * (h + 1);
        const int x2 = x + win_w, y2 = y + win_h;
        int n = 0;
        for (long a = 0; a < ages; ++a) {
            if (!used_[kind * recent + a]) continue;
            const int* sum = sums_.data() + (kind * recent + a) * plane;
            n += sum[y2 * (w + 1) + x2] - sum[y * (w + 1) + x2] - sum[y2 * (w + 1) + x] +
                 sum[y * (w + 1) + x];
        }
        return n;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<platform::Renderer> renderer_;
    std::array<double, 256> linear_{};
    engine::DrawList unturned_;
    std::vector<std::pair<int, int>> windows_;
    std::vector<Window> lum_windows_, red_windows_;
    std::vector<Pixel> lum_pixels_, red_pixels_;
    std::vector<int> sums_;  // summed-area tables, one plane for each kind and age
    std::array<bool, 4 * recent> used_{};
    std::vector<signed char> codes_;
    long frame_ = 0;
    Verdict verdict_;
};

}  // namespace flashes
