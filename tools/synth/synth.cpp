// The synthesizer: notes of each voice, then echo, room, fade and loop folding.
#include "tools/synth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/dsp.h"

namespace synth {
namespace {

// Turns a score into finished stereo samples, one voice at a time. voice_notes lays the song out
// as timed notes, render_note adds each of them into a mono buffer, and pump, pan and echo shape
// that buffer before it joins the left, right and send mixes. One reverb then runs over the shared
// send. Last, the end is folded, faded or trimmed and the peak is scaled to the master level,
// which has to come after everything that changes the samples.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// At 44100 Hz this is about every 0.18 ms. Sample 0 counts as a multiple, so pitch and filter are
// set before the first sample needs them.
constexpr int kControlEvery = 8;  // samples between pitch and filter updates

struct Timed {
    double start = 0.0;  // seconds
    // Written length in seconds, cut at the section end; render multiplies it by the voice's gate
    // to get the time the key is held.
    double length = 0.0;
    int midi = 60;
    double velocity = 0.8;
};

// Every note of one voice, in seconds, as the song lays the sections out.
std::vector<Timed> voice_notes(const Score& score, int voice, double song_seconds) {
    const double beat = 60.0 / score.tempo;
    const double bar_beats = score.beats_per_bar;
    std::vector<Timed> out;
    double section_start = 0.0;  // beats
    const int total_bars = song_bars(score);
    int bars_done = 0;
    std::size_t song_index = 0;
    // The song list repeats from its start until total_bars is filled, and the last section is
    // shortened to fit: sections of 4 and 8 bars with a total of 14 give 4, 8 and 2. This needs a
    // non-empty song and sections of at least one bar, or bars_done would not advance.
    while (bars_done < total_bars) {
        const Section& sec =
            score.sections[static_cast<std::size_t>(score.song[song_index % score.song.size()])];
        ++song_index;
        const int bars = std::min(sec.bars, total_bars - bars_done);
        const double sec_end = section_start + bars * bar_beats;
        for (const auto& lane : sec.lanes) {
            double at = section_start;
            // Lanes start together and each repeats its items until the section is full, so in 8
            // beats a 3-beat pattern starts at 0, 3 and 6. The tolerance keeps rounding in the
            // summed lengths from starting one more round a hair before the end.
            for (std::size_t i = 0; at < sec_end - 1e-9; ++i) {
                const LaneItem& item = lane[i % lane.size()];
                if (item.pattern < 0) {
                    at += bar_beats;
                    continue;
                }
                const Pattern& p = score.patterns[static_cast<std::size_t>(item.pattern)];
                if (p.voice == voice) {
                    for (const Note& n : p.notes) {
                        double s = at + n.start_beat;
                        // Stopping here relies on the notes being ordered by start; an earlier
                        // note stored after this one would be lost.
                        if (s >= sec_end - 1e-9) break;
                        // In the round at beat 6, a note at 1.5 lasting 1 beat starts at 7.5 and
                        // keeps 0.5 beats, or 0.25 s at tempo 120.
                        double len = std::min(n.length_beats, sec_end - s);
                        int midi = std::clamp(n.midi + item.transpose, 0, 127);
                        out.push_back({s * beat, len * beat, midi, n.velocity});
                    }
                }
                // Moves on for patterns of other voices too, so that later items in the lane keep
                // their place in time.
                at += p.length_beats;
            }
        }
        section_start = sec_end;
        bars_done += bars;
    }
    std::erase_if(out, [&](const Timed& t) { return t.start >= song_seconds; });
    return out;
}

// The rise is linear and the decay follows a square, steep first and then flattening. With the
// default envelope, t = 0.055 is halfway through the decay: 0.8 + 0.2 * 0.25 = 0.85. An attack or
// decay of 0 skips its branch, so neither divides by zero.
double envelope_at(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) {
        double r = 1.0 - t / e.decay;
        return e.sustain + (1.0 - e.sustain) * r * r;
    }
    return e.sustain;
}

// Seconds the note sounds, release included.
double note_span(const Voice& v, double gate) {
    const Envelope& e = v.envelope;
    if (e.sustain <= 0.0) return e.attack + e.decay;
    return gate + e.release;
}

void render_note(const Voice& v, const Timed& n, double gate, int rate, std::uint32_t seed,
                 std::vector<float>& out) {
    const Envelope& e = v.envelope;
    const bool one_shot = e.sustain <= 0.0;
    const double span = note_span(v, gate);
    const auto first = static_cast<std::size_t>(std::llround(n.start * rate));
    if (first >= out.size()) return;
    // The extra sample covers the fraction lost in truncation, and the second bound clips a note
    // that would ring past the buffer.
    const std::size_t count =
        std::min(static_cast<std::size_t>(span * rate) + 1, out.size() - first);
    // The release starts from the level reached when the key goes up, so a note let go during its
    // attack does not jump to the sustain level.
    const double release_level = envelope_at(e, gate);

    struct OscState {
        double phase = 0.0;
        double ratio = 1.0;
    };
    std::vector<OscState> osc(v.oscillators.size());
    for (std::size_t i = 0; i < osc.size(); ++i) {
        const Oscillator& o = v.oscillators[i];
        osc[i].ratio = std::exp2((o.semitones + o.detune_cents / 100.0) / 12.0);
        // Spread start phases so stacked saws do not open with one hard edge.
        osc[i].phase = std::fmod(0.137 * static_cast<double>(i), 1.0);
    }
    const dsp::SineTable& sine = dsp::sine_table();
    dsp::Noise noise(seed);
    dsp::Svf filter;
    const Filter& f = v.filter;
    const double base_hz = 440.0 * std::exp2((n.midi - 69) / 12.0);
    const double amp = v.gain * n.velocity;
    double hz = base_hz;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / rate;
        if (k % kControlEvery == 0) {
            double shift = 0.0;
            if (v.sweep_semitones != 0.0 && t < v.sweep_time) {
                // Halfway through the sweep a quarter of the offset is left: 12 semitones have
                // become 3.
                double r = 1.0 - t / v.sweep_time;
                shift += v.sweep_semitones * r * r;
            }
            if (v.vibrato_cents > 0.0) {
                // Vibrato grows in over the first 0.3 s; 50 cents reach 0.25 semitones at 0.15 s.
                double depth = std::min(t / 0.3, 1.0) * v.vibrato_cents / 100.0;
                shift += depth * std::sin(kTwoPi * v.vibrato_rate * t);
            }
            hz = base_hz * std::exp2(shift / 12.0);
            if (f.type != FilterType::None) {
                // Velocity scales the sweep of the cutoff as well as the loudness. At env_time
                // about 37% of the added Hz is still there, since the fall is exponential.
                double cut = f.cutoff + f.env_amount * n.velocity * std::exp(-t / f.env_time);
                filter.set(cut, f.resonance, rate);
            }
        }
        double level;
        if (one_shot || t < gate) {
            level = envelope_at(e, t);
        } else {
            double r = e.release > 0.0 ? std::max(0.0, 1.0 - (t - gate) / e.release) : 0.0;
            level = release_level * r * r;
        }
        double s = 0.0;
        for (std::size_t i = 0; i < osc.size(); ++i) {
            const Oscillator& o = v.oscillators[i];
            OscState& st = osc[i];
            // Cycles per sample. The cap keeps the pitch below half the sample rate, and a step
            // under 1 means the single subtraction below is enough to wrap the phase.
            const double dt = std::min(hz * st.ratio / rate, 0.49);
            double value = 0.0;
            switch (o.wave) {
                case Wave::Sine:
                    value = sine(st.phase);
                    break;
                case Wave::Square:
                    value = dsp::square(st.phase, dt);
                    break;
                case Wave::Saw:
                    value = dsp::saw(st.phase, dt);
                    break;
                case Wave::Triangle:
                    value = dsp::triangle(st.phase);
                    break;
                case Wave::Noise:
                    value = noise.next();
                    break;
            }
            s += value * o.level;
            st.phase += dt;
            if (st.phase >= 1.0) st.phase -= 1.0;
        }
        if (f.type != FilterType::None) {
            double low, band, high;
            filter.process(s, low, band, high);
            s = f.type == FilterType::Lowpass ? low : f.type == FilterType::Highpass ? high : band;
        }
        // Adds rather than assigns, so overlapping notes of the voice sum.
        out[first + k] += static_cast<float>(s * level * amp);
    }
}

// Dip on every beat with a few milliseconds of onset so the gain never steps.
void apply_pump(const Score& score, double depth, int rate, std::vector<float>& buf) {
    const double beat = 60.0 / score.tempo;
    for (std::size_t k = 0; k < buf.size(); ++k) {
        double t = static_cast<double>(k) / rate;
        double in_beat = std::fmod(t, beat);
        double onset = std::min(in_beat / 0.008, 1.0);
        // The gain recovers over the first 60% of the beat. At tempo 120 that is 0.3 s, so at 0.15
        // s the dip is 0.25 and a depth of 0.8 gives a gain of 0.8.
        double recover = std::min(in_beat / (beat * 0.6), 1.0);
        double dip = onset * (1.0 - recover) * (1.0 - recover);
        if (in_beat < 0.008) dip = onset;
        buf[k] *= static_cast<float>(1.0 - depth * dip);
    }
}

}  // namespace

double bar_seconds(const Score& score) {
    return score.beats_per_bar * 60.0 / score.tempo;
}

Audio render(const Score& score, int rate) {
    Audio audio;
    audio.rate = rate;
    const double song_seconds = song_bars(score) * bar_seconds(score);
    const auto song_frames = static_cast<std::size_t>(std::llround(song_seconds * rate));
    // A loop folds its whole ringing tail back in, so it renders long enough for the room to die.
    const double tail = score.loop ? std::max(score.tail_seconds, 8.0) : score.tail_seconds;
    const bool faded = !score.loop && score.fade_bars > 0.0;
    const auto total = song_frames + static_cast<std::size_t>(tail * rate);

    std::vector<float> left(total, 0.0f), right(total, 0.0f), send(total, 0.0f);
    std::vector<float> voice_buf(total);
    const double beat = 60.0 / score.tempo;
    std::uint32_t seed = 0x5eed1234u;

    for (std::size_t vi = 0; vi < score.voices.size(); ++vi) {
        const Voice& v = score.voices[vi];
        std::fill(voice_buf.begin(), voice_buf.end(), 0.0f);
        for (const Timed& n : voice_notes(score, static_cast<int>(vi), song_seconds)) {
            // Each note gets a new noise seed, while the fixed starting value makes the sequence
            // of seeds the same on every render.
            seed = seed * 1664525u + 1013904223u;
            render_note(v, n, n.length * v.gate, rate, seed, voice_buf);
        }
        // Runs before the echo, so the dip shapes what enters the delay lines and not the repeats
        // coming out.
        if (v.pump > 0.0) apply_pump(score, v.pump, rate, voice_buf);

        // Equal-power pan, then a ping-pong echo that starts on the panned side.
        const double angle = (v.pan + 1.0) * std::numbers::pi / 4.0;
        // Pan -1 gives gains 1 and 0, pan 0 gives about 0.707 on both sides; the squares sum to 1.
        const auto gl = static_cast<float>(std::cos(angle)),
                   gr = static_cast<float>(std::sin(angle));
        const auto delay = static_cast<std::size_t>(std::llround(v.echo_beats * beat * rate));
        const bool echo = v.echo_mix > 0.0 && delay > 0;
        std::vector<float> dl(echo ? delay : 0, 0.0f), dr(echo ? delay : 0, 0.0f);
        std::size_t dpos = 0;
        float damp_l = 0.0f, damp_r = 0.0f;
        const auto fb = static_cast<float>(v.echo_feedback), mix = static_cast<float>(v.echo_mix);
        const auto rsend = static_cast<float>(v.reverb_send);
        for (std::size_t k = 0; k < total; ++k) {
            const float x = voice_buf[k];
            float l = x * gl, r = x * gr;
            if (echo) {
                // Each line is exactly one delay long, so the slot about to be overwritten holds
                // the value from one delay ago.
                const float el = dl[dpos], er = dr[dpos];
                damp_l += 0.45f * (el - damp_l);
                damp_r += 0.45f * (er - damp_r);
                // Each line is fed from the other side, which makes the repeats alternate; a
                // centred voice starts on the left. The smoothing sits only in the feedback, so
                // the first repeat is unfiltered and later ones get duller.
                dl[dpos] = (v.pan <= 0.0 ? x : 0.0f) + damp_r * fb;
                dr[dpos] = (v.pan <= 0.0 ? 0.0f : x) + damp_l * fb;
                if (++dpos == delay) dpos = 0;
                l += el * mix;
                r += er * mix;
            }
            left[k] += l;
            right[k] += r;
            // Taken after the echo is mixed in, so the repeats reach the reverb too.
            send[k] += (l + r) * 0.5f * rsend;
        }
    }

    dsp::Room room(rate, score.reverb_size, score.reverb_damp);
    for (std::size_t k = 0; k < total; ++k) {
        float wl, wr;
        room.process(send[k], wl, wr);
        left[k] += wl;
        right[k] += wr;
    }

    std::size_t frames = total;
    if (score.loop) {
        // Fold what rings past the last bar onto the first bars: the file then plays on
        // into its own beginning, so the seam is as smooth as any other moment.
        for (std::size_t k = song_frames; k < total; ++k) {
            // The modulo lets a tail longer than the song wrap several times: a 2 s loop with an 8
            // s tail gets four layers. Reads stay at or past song_frames and writes below it, so
            // nothing is folded twice.
            left[k % song_frames] += left[k];
            right[k % song_frames] += right[k];
        }
        frames = song_frames;
    } else if (faded) {
        const double fade = score.fade_bars * bar_seconds(score);
        // Capped at the song's length and rounded down, so the start index below cannot go under
        // 0.
        const auto fade_frames = static_cast<std::size_t>(std::min(fade, song_seconds) * rate);
        for (std::size_t k = song_frames - fade_frames; fade_frames > 0 && k < song_frames; ++k) {
            double x = static_cast<double>(song_frames - k) / static_cast<double>(fade_frames);
            float g = static_cast<float>(std::sin(x * std::numbers::pi / 2.0));
            // The squared sine passes 0.5 halfway through the fade.
            left[k] *= g * g;
            right[k] *= g * g;
        }
        frames = song_frames;
    } else {
        // The tail after the last bar dies away by its end, whatever still rings in it.
        for (std::size_t k = song_frames; k < total; ++k) {
            double x = 1.0 - static_cast<double>(k - song_frames) /
                                 static_cast<double>(total - song_frames);
            left[k] *= static_cast<float>(x * x);
            right[k] *= static_cast<float>(x * x);
        }
        // Drop what is 60 dB below the peak at the end, then close with a short ramp so the
        // last sample is 0.
        float loudest = 0.0f;
        for (std::size_t k = 0; k < total; ++k) {
            loudest = std::max({loudest, std::abs(left[k]), std::abs(right[k])});
        }
        const float quiet = loudest * 1e-3f;
        std::size_t last = 0;
        // Counts down to index 0 without wrapping the unsigned index. In a silent score nothing
        // exceeds the threshold, last stays 0 and about 10 ms of silence remain.
        for (std::size_t k = total; k-- > 0;) {
            if (std::abs(left[k]) > quiet || std::abs(right[k]) > quiet) {
                last = k + 1;
                break;
            }
        }
        frames = std::min(total, last + static_cast<std::size_t>(0.01 * rate));
        // Normally covers just the 10 ms kept after the last audible sample; the limit to frames
        // keeps the subtraction below from wrapping.
        const auto ramp = std::min(frames, static_cast<std::size_t>(0.01 * rate));
        for (std::size_t k = frames - ramp; k < frames; ++k) {
            float g = static_cast<float>(frames - k) / static_cast<float>(ramp);
            left[k] *= g;
            right[k] *= g;
        }
    }

    float peak = 0.0f;
    for (std::size_t k = 0; k < frames; ++k) {
        peak = std::max({peak, std::abs(left[k]), std::abs(right[k])});
    }
    // Lifts quiet mixes as well as lowering loud ones: a peak of 1.7 with master 0.85 gives a
    // factor of 0.5. Silence gets 0 instead of a division by zero.
    const float norm = peak > 0.0f ? static_cast<float>(score.master) / peak : 0.0f;
    audio.samples.resize(frames * 2);
    for (std::size_t k = 0; k < frames; ++k) {
        audio.samples[2 * k] = left[k] * norm;
        audio.samples[2 * k + 1] = right[k] * norm;
    }
    return audio;
}

}  // namespace synth
