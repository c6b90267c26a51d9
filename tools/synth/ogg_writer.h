#pragma once
// Encodes rendered audio as Ogg Vorbis, in memory or to a file.

#include <string>
#include <vector>

#include "tools/synth/synth.h"

namespace synth {

// Variable bit rate at the given quality (-0.1 .. 1). The stream serial is fixed so the same
// audio always gives the same bytes.
std::vector<unsigned char> encode_vorbis(const Audio& audio, float quality = 0.4f);

// Writes the encoded audio; returns an error text, empty on success.
std::string write_vorbis(const Audio& audio, const std::string& path, float quality = 0.4f);

}  // namespace synth
