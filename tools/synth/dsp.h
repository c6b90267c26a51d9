#pragma once
// Small signal blocks of the synthesizer: oscillators, noise, filter, echo and room.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace synth::dsp {

// Seeded xorshift, so noise is the same on every render.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967296.0f) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// Sine of a phase in turns (0 .. 1) from a table; the library sine was the slowest part of a
// render, and the interpolated table stays within 1e-6 of it.
class SineTable {
  public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(2.0 * std::numbers::pi * i / kSize);
    }
    double operator()(double phase) const {
        double x = phase * kSize;
        int i = static_cast<int>(x);
        i = std::clamp(i, 0, kSize - 1);
        double frac = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

  private:
    double table_[kSize + 1];
};

inline const SineTable& sine_table() {
    static const SineTable table;
    return table;
}

// Band-limited step correction; removes most of the aliasing of saw and square.
inline double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline double saw(double phase, double dt) {
    return 2.0 * phase - 1.0 - poly_blep(phase, dt);
}

inline double square(double phase, double dt) {
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += poly_blep(phase, dt);
    double shifted = phase + 0.5;
    if (shifted >= 1.0) shifted -= 1.0;
    return v - poly_blep(shifted, dt);
}

inline double triangle(double phase) {
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

// State-variable filter in trapezoidal form: stable under fast cutoff changes.
class Svf {
  public:
    void set(double cutoff, double resonance, double rate) {
        cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
        g_ = std::tan(std::numbers::pi * cutoff / rate);
        k_ = 2.0 - 2.0 * resonance;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    }
    // Returns low, band and high outputs through the references.
    void process(double x, double& low, double& band, double& high) {
        double v3 = x - ic2_;
        double v1 = a1_ * (ic1_ + g_ * v3);
        double v2 = ic2_ + g_ * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = v1;
        high = x - k_ * v1 - v2;
    }

  private:
    double g_ = 0.0, k_ = 2.0, a1_ = 1.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Feedback comb with a one-pole lowpass in the loop, the building block of the room.
class Comb {
  public:
    explicit Comb(std::size_t length) : buffer_(length, 0.0f) {}
    float process(float x, float feedback, float damp) {
        float out = buffer_[pos_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buffer_[pos_] = x + store_ * feedback;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return out;
    }

  private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
    float store_ = 0.0f;
};

class Allpass {
  public:
    explicit Allpass(std::size_t length) : buffer_(length, 0.0f) {}
    float process(float x) {
        float delayed = buffer_[pos_];
        float out = delayed - x;
        buffer_[pos_] = x + delayed * 0.5f;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return out;
    }

  private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

// A plain room: parallel damped combs into series allpasses, one set per side with
// slightly longer lines on the right so the tail is wide.
class Room {
  public:
    Room(double rate, double size, double damp) {
        static constexpr int kCombs[] = {1087, 1171, 1259, 1327, 1409, 1481, 1553, 1613};
        static constexpr int kAllpasses[] = {547, 433, 337, 221};
        const double scale = rate / 44100.0;
        for (int side = 0; side < 2; ++side) {
            const int spread = side * 27;
            for (int c : kCombs) combs_[side].emplace_back(len(c + spread, scale));
            for (int a : kAllpasses) allpasses_[side].emplace_back(len(a + spread, scale));
        }
        feedback_ = static_cast<float>(0.70 + 0.28 * size);
        damp_ = static_cast<float>(0.05 + 0.6 * damp);
    }
    void process(float in, float& left, float& right) {
        float out[2] = {0.0f, 0.0f};
        for (int side = 0; side < 2; ++side) {
            for (Comb& c : combs_[side]) out[side] += c.process(in, feedback_, damp_);
            for (Allpass& a : allpasses_[side]) out[side] = a.process(out[side]);
        }
        left = out[0] * 0.12f;
        right = out[1] * 0.12f;
    }

  private:
    static std::size_t len(int samples, double scale) {
        return static_cast<std::size_t>(std::max(1.0, samples * scale));
    }
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    float feedback_ = 0.8f;
    float damp_ = 0.3f;
};

}  // namespace synth::dsp
