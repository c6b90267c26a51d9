#pragma once
// Score model of the synthesizer and the parser of its text format.

#include <string>
#include <string_view>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Oscillator {
    Wave wave = Wave::Sine;
    double semitones = 0.0;  // offset from the played note
    double level = 1.0;
    double detune_cents = 0.0;
};

// Seconds for attack, decay and release; sustain is a level. A sustain of 0 makes the
// voice one-shot: the note rings through attack and decay whatever its written length.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.8;
    double release = 0.1;
};

struct Filter {
    FilterType type = FilterType::None;
    double cutoff = 20000.0;  // Hz
    double resonance = 0.0;   // 0 .. 0.95
    double env_amount = 0.0;  // Hz added at note start, falling to 0 over env_time
    double env_time = 0.1;
};

struct Voice {
    std::string name;
    std::vector<Oscillator> oscillators;
    Envelope envelope;
    Filter filter;
    double sweep_semitones = 0.0;  // pitch starts this far off and settles on the note
    double sweep_time = 0.05;
    double vibrato_rate = 0.0;
    double vibrato_cents = 0.0;
    double gain = 0.5;
    double pan = 0.0;   // -1 left .. 1 right
    double gate = 0.9;  // share of the written length that the key is held
    double echo_beats = 0.0;
    double echo_feedback = 0.0;
    double echo_mix = 0.0;
    double reverb_send = 0.0;
    double pump = 0.0;      // depth of the dip on every beat, for a dance feel
    int default_note = -1;  // MIDI note played by 'x' steps
};

struct Note {
    double start_beat = 0.0;
    double length_beats = 0.0;
    int midi = 60;
    double velocity = 0.8;
};

struct Pattern {
    std::string name;
    int voice = 0;
    double length_beats = 0.0;
    std::vector<Note> notes;
};

struct LaneItem {
    int pattern = -1;  // -1 is a bar of silence
    int transpose = 0;
};

struct Section {
    std::string name;
    int bars = 1;
    std::vector<std::vector<LaneItem>> lanes;
};

struct Score {
    double tempo = 120.0;
    int beats_per_bar = 4;
    bool loop = false;
    double fade_bars = 0.0;
    double master = 0.85;  // peak level of the rendered file
    double reverb_size = 0.5;
    double reverb_damp = 0.5;
    double tail_seconds = 3.0;
    int length_bars = 0;  // 0: the song as written
    std::vector<Voice> voices;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
    std::vector<int> song;  // section indices in play order
};

struct ParseResult {
    Score score;
    std::string error;  // "file:line: what is wrong"; empty on success
    bool ok() const { return error.empty(); }
};

ParseResult parse_score(std::string_view text, std::string_view file_name);

// Reads and parses a score file; a file that cannot be read is reported as an error too.
ParseResult load_score(const std::string& path);

// Bars the song covers once 'length' has been applied.
int song_bars(const Score& score);

}  // namespace synth
