#pragma once
// Renders a parsed score to interleaved stereo samples.

#include <cstddef>
#include <vector>

#include "tools/synth/score.h"

namespace synth {

struct Audio {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;  // interleaved, -1 .. 1
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
};

// Seconds of one bar of the score.
double bar_seconds(const Score& score);

// A looping score renders to exactly its bars, with the ringing tail folded onto the start so
// the end runs into the beginning; a score played once keeps its tail or fades out at the end.
Audio render(const Score& score, int rate = 44100);

}  // namespace synth
