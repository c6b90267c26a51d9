// Rendering: bit-exact repeatability, exact loop lengths, seamless seams and clean endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tools/synth/ogg_writer.h"
#include "tools/synth/score.h"
#include "tools/synth/synth.h"

namespace {

// Long releases, echo and a big room ring well past the last bar: the hard case for a seam.
const char* kLoopScore =
    "tempo 100\n"
    "loop on\n"
    "reverb 0.8 0.3\n"
    "voice pad\n  osc saw 0 0.5 7\n  osc noise 0 0.2\n  env 0.01 0.2 0.8 1.5\n"
    "  filter lowpass 1500 0.3 2000 0.2\n  echo 0.75 0.6 0.5\n  reverb 0.8\n  gate 1\nend\n"
    "voice kick\n  osc sine\n  note A1\n  sweep 24 0.05\n  env 0.001 0.3 0 0.01\nend\n"
    "pattern chords pad 2\n  C4+E4+G4 A3+C4+E4\nend\n"
    "pattern beat kick 1\n  x x x x\nend\n"
    "section a 2\n  chords\n  beat\nend\n"
    "song a\n";

synth::Score parse(const std::string& text) {
    synth::ParseResult r = synth::parse_score(text, "test.score");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.score;
}

TEST(Render, SameScoreGivesTheSameSamplesAndBytes) {
    synth::Score score = parse(kLoopScore);
    synth::Audio a = synth::render(score);
    synth::Audio b = synth::render(score);
    ASSERT_EQ(a.samples.size(), b.samples.size());
    EXPECT_TRUE(std::equal(a.samples.begin(), a.samples.end(), b.samples.begin(),
                           [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }));
    EXPECT_EQ(synth::encode_vorbis(a), synth::encode_vorbis(b));

    // A score with noise voices too: the noise must be seeded, not drawn from the clock.
    synth::ParseResult real =
        synth::load_score(std::string(CRYSTAL_ASSET_DIR) + "/scores/snd_diamond.score");
    ASSERT_TRUE(real.ok()) << real.error;
    EXPECT_EQ(synth::render(real.score).samples, synth::render(real.score).samples);
}

TEST(Render, LoopIsExactlyItsBarsAndTheSeamIsSmooth) {
    synth::Score score = parse(kLoopScore);
    synth::Audio audio = synth::render(score);
    // Two bars of 4 beats at 100 BPM: 4.8 s.
    EXPECT_EQ(audio.frames(), static_cast<std::size_t>(4.8 * 44100));

    // The step from the last frame to the first must look like any other step of the file.
    std::vector<float> steps;
    const std::size_t n = audio.frames();
    for (std::size_t k = 1; k < n; ++k) {
        steps.push_back(std::abs(audio.samples[2 * k] - audio.samples[2 * k - 2]));
    }
    std::sort(steps.begin(), steps.end());
    const float typical = steps[steps.size() * 99 / 100];
    for (int c = 0; c < 2; ++c) {
        const float seam = std::abs(audio.samples[c] - audio.samples[2 * (n - 1) + c]);
        EXPECT_LE(seam, typical) << "channel " << c;
    }
    // And the tail really was folded in: the file does not open in silence under the pad.
    EXPECT_GT(std::abs(audio.samples[0]) + std::abs(audio.samples[1]), 1e-3f);
}

TEST(Render, OnceTracksEndAtZero) {
    std::string faded = kLoopScore;
    faded.replace(faded.find("loop on"), 7, "loop off\nfade 1");
    std::string ringing = kLoopScore;
    ringing.replace(ringing.find("loop on"), 7, "loop off\ntail 2");
    for (const std::string& text : {faded, ringing}) {
        synth::Audio audio = synth::render(parse(text));
        ASSERT_GT(audio.frames(), 100u);
        EXPECT_LT(std::abs(audio.samples[audio.samples.size() - 1]), 1e-4f);
        EXPECT_LT(std::abs(audio.samples[audio.samples.size() - 2]), 1e-4f);
        EXPECT_LE(audio.seconds(), 4.8 + 2.0 + 1e-9);
    }
}

TEST(Render, PeakMatchesMaster) {
    synth::Score score = parse(kLoopScore);
    score.master = 0.5;
    synth::Audio audio = synth::render(score);
    float peak = 0.0f;
    for (float s : audio.samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-4f);
}

}  // namespace
