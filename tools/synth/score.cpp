// Parser of the score text format described in assets/scores/README.md.
#include "tools/synth/score.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

// Limits keep a hostile or mistyped score from asking for unbounded memory.
constexpr int kMaxRepeat = 1024;
// Counts steps after repeats are expanded. A chord is one step, whatever its number of notes.
constexpr int kMaxPatternSteps = 4096;
// Bounds both the 'length' value and the summed bars of the song.
constexpr int kMaxSongBars = 2000;
constexpr int kMaxOscillators = 8;

// Carries the line number beside the message. parse_score catches it and builds the 'file:line:
// text' form.
struct ParseError : std::runtime_error {
    int line;
    ParseError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

// Counts '\r' as white space, so files with CRLF line ends parse the same. A blank line gives an
// empty list.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// '#' opens a comment only at the start of a word, since it also marks sharps (C#4).
std::string_view strip_comment(std::string_view line) {
    // In 'C#4 # soft' the first '#' follows a letter and stays, and the second follows a space and
    // cuts the line there.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

// from_chars takes no leading '+', so one is removed first. The whole word must be consumed, which
// rejects '12x', and the finite check is needed because from_chars accepts 'nan' and 'inf'.
bool to_double(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Strict in the same way: '1.5' fails because reading stops at the dot, and a value too large for
// int fails through the error code.
bool to_int(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Allows ASCII letters, digits and '_' only. This keeps '+', '-', '*' and '~' out of names, so
// section and song lines can use them as operators.
bool valid_name(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s) {
        bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Note names such as C4, F#3, Bb2; C4 is MIDI 60.
bool parse_note_name(std::string_view s, int& midi) {
    // A letter and an octave are the minimum, and this makes reading s[1] below valid.
    if (s.size() < 2) return false;
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = s[0];
    if (letter < 'A' || letter > 'G') return false;
    // Offsets count from C because octave numbers change at C, although the table is indexed from
    // A.
    int semitone = kOffsets[letter - 'A'];
    std::size_t i = 1;
    if (s[i] == '#') {
        ++semitone;
        ++i;
    } else if (s[i] == 'b') {
        --semitone;
        ++i;
    }
    int octave = 0;
    // The first test rejects a name that ends after its accidental, such as 'C#'.
    if (i >= s.size() || !to_int(s.substr(i), octave) || octave < 0 || octave > 9) return false;
    midi = (octave + 1) * 12 + semitone;
    // Octave 9 does not fit completely: G9 is 120 + 7 = 127, but G#9 would be 128 and is refused.
    return midi >= 0 && midi <= 127;
}

// Reads the text once, line by line, with block_ as its state. An opening line appends a voice,
// pattern or section to score_, and the lines up to 'end' fill in the last entry of that list.
// Names are resolved to indexes as they are read, so a voice must come before its patterns, a
// pattern before the sections that use it and a section before the song. The first error throws
// and stops the parse.
class Parser {
  public:
    // Keeps only a view, so the text must outlive the parser.
    explicit Parser(std::string_view text) : text_(text) {}

    Score run() {
        std::size_t pos = 0;
        while (pos < text_.size()) {
            std::size_t nl = text_.find('\n', pos);
            // A last line without a newline is handled like the others.
            if (nl == std::string_view::npos) nl = text_.size();
            // Counted before blank lines and comments are dropped, so error lines match what an
            // editor shows.
            ++line_;
            std::string_view line = text_.substr(pos, nl - pos);
            line = strip_comment(line);
            auto words = split_words(line);
            if (!words.empty()) handle(words);
            pos = nl + 1;
        }
        finish();
        // score_ is a member and would be copied without the explicit move. It also means a parser
        // is good for one run.
        return std::move(score_);
    }

  private:
    enum class Block { None, Voice, Pattern, Section };

    // Blames the current line. finish() changes line_ first when the cause lies further up.
    [[noreturn]] void fail(const std::string& what) const { throw ParseError(line_, what); }

    // Both bounds are inclusive. 'what' is the label that opens the error text.
    double number(const std::string& word, const char* what, double lo, double hi) const {
        double v = 0.0;
        if (!to_double(word, v)) fail(std::string(what) + " must be a number, got '" + word + "'");
        if (v < lo || v > hi) {
            // A stream prints the bounds briefly, as 0.01 or 20, where to_string would add six
            // decimals.
            std::ostringstream msg;
            msg << what << " must be between " << lo << " and " << hi << ", got " << word;
            fail(msg.str());
        }
        return v;
    }

    int integer(const std::string& word, const char* what, int lo, int hi) const {
        int v = 0;
        if (!to_int(word, v))
            fail(std::string(what) + " must be a whole number, got '" + word + "'");
        if (v < lo || v > hi) {
            fail(std::string(what) + " must be between " + std::to_string(lo) + " and " +
                 std::to_string(hi) + ", got " + word);
        }
        return v;
    }

    // Counts the words after the directive. Callers run it before they index into w, so the reads
    // that follow are in range.
    void arity(const std::vector<std::string>& w, std::size_t lo, std::size_t hi) const {
        std::size_t n = w.size() - 1;
        if (n < lo || n > hi) {
            std::string expect =
                lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
            fail("'" + w[0] + "' takes " + expect + " values, got " + std::to_string(n));
        }
    }

    // The open block decides what a word means: 'reverb' takes two values at top level and one
    // inside a voice.
    void handle(const std::vector<std::string>& w) {
        if (w[0] == "end") {
            if (block_ == Block::None) fail("'end' without an open voice, pattern or section");
            arity(w, 0, 0);
            close_block();
            return;
        }
        // Without this check a forgotten 'end' would show up as a bad note or an unknown pattern
        // on the next block's first line.
        if (block_ != Block::None &&
            (w[0] == "voice" || w[0] == "pattern" || w[0] == "section" || w[0] == "song")) {
            fail("'" + w[0] + "' inside an open block: missing 'end'?");
        }
        switch (block_) {
            case Block::None:
                top_level(w);
                break;
            case Block::Voice:
                voice_line(w);
                break;
            case Block::Pattern:
                pattern_line(w);
                break;
            case Block::Section:
                section_line(w);
                break;
        }
    }

    // Returns the index of the first match, or -1. Indexes stay valid because entries are only
    // appended, while pointers would break when a vector grows.
    template <class T>
    int find(const std::vector<T>& items, const std::string& name) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // The caller looks the name up in its own list, so a voice and a pattern may share a name but
    // two voices may not.
    void new_name(const std::string& kind, const std::string& name, bool taken) {
        if (!valid_name(name)) fail("bad " + kind + " name '" + name + "'");
        if (taken) fail(kind + " '" + name + "' is already defined");
    }

    // Remembers the opening line, which finish() blames if the block is still open at the end.
    void open(Block b) {
        block_ = b;
        block_line_ = line_;
    }

    // Handles lines outside any block. A setting given twice keeps its last value, while 'song'
    // lines add to each other.
    void top_level(const std::vector<std::string>& w) {
        const std::string& d = w[0];
        if (d == "tempo") {
            arity(w, 1, 1);
            score_.tempo = number(w[1], "tempo", 20, 400);
        } else if (d == "meter") {
            arity(w, 1, 1);
            score_.beats_per_bar = integer(w[1], "meter", 1, 16);
        } else if (d == "loop") {
            arity(w, 1, 1);
            if (w[1] != "on" && w[1] != "off")
                fail("loop must be 'on' or 'off', got '" + w[1] + "'");
            score_.loop = w[1] == "on";
        } else if (d == "fade") {
            arity(w, 1, 1);
            score_.fade_bars = number(w[1], "fade", 0, 64);
        } else if (d == "master") {
            arity(w, 1, 1);
            score_.master = number(w[1], "master", 0.01, 1.0);
        } else if (d == "reverb") {
            arity(w, 2, 2);
            score_.reverb_size = number(w[1], "reverb size", 0, 1);
            score_.reverb_damp = number(w[2], "reverb damping", 0, 1);
        } else if (d == "tail") {
            arity(w, 1, 1);
            score_.tail_seconds = number(w[1], "tail", 0, 30);
        } else if (d == "length") {
            arity(w, 1, 1);
            score_.length_bars = integer(w[1], "length", 1, kMaxSongBars);
        } else if (d == "voice") {
            arity(w, 1, 1);
            // The lookup has to come before the push, or the new voice would find itself and count
            // as taken.
            new_name("voice", w[1], find(score_.voices, w[1]) >= 0);
            score_.voices.push_back(Voice{});
            score_.voices.back().name = w[1];
            open(Block::Voice);
        } else if (d == "pattern") {
            start_pattern(w);
        } else if (d == "section") {
            arity(w, 2, 2);
            new_name("section", w[1], find(score_.sections, w[1]) >= 0);
            Section s;
            s.name = w[1];
            s.bars = integer(w[2], "section bars", 1, 512);
            score_.sections.push_back(std::move(s));
            open(Block::Section);
        } else if (d == "song") {
            if (w.size() < 2) fail("'song' needs at least one section");
            song_line(w);
        } else {
            fail("unknown directive '" + d + "'");
        }
    }

    static bool wave_of(const std::string& s, Wave& wave) {
        static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"triangle", Wave::Triangle},
                                                              {"noise", Wave::Noise}};
        for (const auto& [name, value] : kWaves) {
            if (s == name) {
                wave = value;
                return true;
            }
        }
        return false;
    }

    // Fills the voice opened last, in any order of lines. Repeated 'osc' lines add oscillators,
    // while other settings overwrite. Optional values left out of an 'osc' keep the defaults of
    // the struct.
    void voice_line(const std::vector<std::string>& w) {
        Voice& v = score_.voices.back();
        const std::string& d = w[0];
        if (d == "osc") {
            arity(w, 1, 4);
            Oscillator o;
            if (!wave_of(w[1], o.wave)) fail("unknown wave '" + w[1] + "'");
            // w includes the directive itself, so a size above 2 means the first optional value is
            // present.
            if (w.size() > 2) o.semitones = number(w[2], "osc semitones", -48, 48);
            if (w.size() > 3) o.level = number(w[3], "osc level", 0, 4);
            if (w.size() > 4) o.detune_cents = number(w[4], "osc detune", -100, 100);
            // Checked before the push: the eighth oscillator is accepted and the ninth fails.
            if (static_cast<int>(v.oscillators.size()) >= kMaxOscillators) {
                fail("a voice has at most " + std::to_string(kMaxOscillators) + " oscillators");
            }
            v.oscillators.push_back(o);
        } else if (d == "env") {
            arity(w, 4, 4);
            v.envelope.attack = number(w[1], "attack", 0, 10);
            v.envelope.decay = number(w[2], "decay", 0, 20);
            v.envelope.sustain = number(w[3], "sustain", 0, 1);
            v.envelope.release = number(w[4], "release", 0, 10);
        } else if (d == "filter") {
            arity(w, 2, 5);
            if (w[1] == "lowpass") {
                v.filter.type = FilterType::Lowpass;
            } else if (w[1] == "highpass") {
                v.filter.type = FilterType::Highpass;
            } else if (w[1] == "bandpass") {
                v.filter.type = FilterType::Bandpass;
            } else {
                fail("unknown filter '" + w[1] + "'");
            }
            v.filter.cutoff = number(w[2], "filter cutoff", 20, 20000);
            // Optional values left out keep what the voice already has, which may come from an
            // earlier 'filter' line.
            if (w.size() > 3) v.filter.resonance = number(w[3], "filter resonance", 0, 0.95);
            if (w.size() > 4) v.filter.env_amount = number(w[4], "filter envelope", -20000, 20000);
            if (w.size() > 5) v.filter.env_time = number(w[5], "filter envelope time", 0.001, 10);
        } else if (d == "sweep") {
            arity(w, 2, 2);
            v.sweep_semitones = number(w[1], "sweep semitones", -60, 60);
            v.sweep_time = number(w[2], "sweep time", 0.001, 10);
        } else if (d == "vibrato") {
            arity(w, 2, 2);
            v.vibrato_rate = number(w[1], "vibrato rate", 0, 20);
            v.vibrato_cents = number(w[2], "vibrato depth", 0, 200);
        } else if (d == "gain") {
            arity(w, 1, 1);
            v.gain = number(w[1], "gain", 0, 4);
        } else if (d == "pan") {
            arity(w, 1, 1);
            v.pan = number(w[1], "pan", -1, 1);
        } else if (d == "gate") {
            arity(w, 1, 1);
            v.gate = number(w[1], "gate", 0.05, 1);
        } else if (d == "echo") {
            arity(w, 3, 3);
            v.echo_beats = number(w[1], "echo time", 0.0625, 8);
            v.echo_feedback = number(w[2], "echo feedback", 0, 0.9);
            v.echo_mix = number(w[3], "echo mix", 0, 1);
        } else if (d == "reverb") {
            arity(w, 1, 1);
            v.reverb_send = number(w[1], "reverb send", 0, 1);
        } else if (d == "pump") {
            arity(w, 1, 1);
            v.pump = number(w[1], "pump", 0, 1);
        } else if (d == "note") {
            arity(w, 1, 1);
            // Hits in a pattern read this later, when the voice is already closed, so 'note' may
            // stand anywhere in the block.
            if (!parse_note_name(w[1], v.default_note)) fail("bad note '" + w[1] + "'");
        } else {
            fail("unknown voice setting '" + d + "'");
        }
    }

    void start_pattern(const std::vector<std::string>& w) {
        arity(w, 3, 3);
        new_name("pattern", w[1], find(score_.patterns, w[1]) >= 0);
        Pattern p;
        p.name = w[1];
        p.voice = find(score_.voices, w[2]);
        if (p.voice < 0) fail("unknown voice '" + w[2] + "'");
        // Step length, step count and tie targets belong to the open pattern and are reset
        // together. Tie targets left over from the previous pattern would index into the wrong
        // note list.
        step_ = parse_step(w[3]);
        steps_ = 0;
        last_step_.clear();
        score_.patterns.push_back(std::move(p));
        open(Block::Pattern);
    }

    // Turns '1/4' into 0.25 beats. A plain '2' keeps the denominator 1 and gives 2.
    double parse_step(const std::string& s) const {
        double num = 0.0, den = 1.0;
        auto slash = s.find('/');
        bool ok = slash == std::string::npos
                      ? to_double(s, num)
                      : to_double(std::string_view(s).substr(0, slash), num) &&
                            to_double(std::string_view(s).substr(slash + 1), den);
        // The sign tests come before the divisions, so a zero denominator never gets divided by.
        // The accepted range is 1/64 to 16 beats.
        if (!ok || den <= 0.0 || num <= 0.0 || num / den < 1.0 / 64 || num / den > 16) {
            fail("bad step '" + s + "': use beats such as 1/4 or 2");
        }
        return num / den;
    }

    // Splits a trailing "*N" repeat off a token.
    int repeat_of(std::string& token) const {
        // 'Bb3*2' leaves 'Bb3' in the token and returns 2. Without a star the token stays whole
        // and counts once.
        auto star = token.rfind('*');
        if (star == std::string::npos) return 1;
        int n = integer(token.substr(star + 1), "repeat count", 1, kMaxRepeat);
        token.resize(star);
        if (token.empty()) fail("repeat '*' needs something to repeat");
        return n;
    }

    // A pattern may run over several lines: steps_ and last_step_ carry on, so a tie at the start
    // of a line can hold the last note of the line before.
    void pattern_line(const std::vector<std::string>& words) {
        Pattern& p = score_.patterns.back();
        const Voice& v = score_.voices[static_cast<std::size_t>(p.voice)];
        for (std::string token : words) {
            // The bar sign is only for the reader. It takes no time and is not checked against the
            // meter.
            if (token == "|") continue;
            int count = repeat_of(token);
            std::vector<Note> chord;
            bool tie = token == "-", rest = token == ".";
            if (!tie && !rest) chord = parse_chord(token, v);
            for (int r = 0; r < count; ++r) {
                if (steps_ >= kMaxPatternSteps) {
                    fail("pattern is longer than " + std::to_string(kMaxPatternSteps) + " steps");
                }
                // Computed from the step index instead of a running sum, so rounding errors do not
                // pile up with steps such as 1/3.
                double at = steps_ * step_;
                if (tie) {
                    if (last_step_.empty()) fail("tie '-' has no note before it to hold");
                    // Lengthens each note of the held chord. The targets stay set, so 'C4 - -' at
                    // half-beat steps grows from 0.5 to 1.5 beats.
                    for (std::size_t i : last_step_) p.notes[i].length_beats += step_;
                } else if (rest) {
                    // With no targets left, a tie right after a rest is an error.
                    last_step_.clear();
                } else {
                    last_step_.clear();
                    for (Note n : chord) {
                        n.start_beat = at;
                        n.length_beats = step_;
                        // Stores the index the note is about to get. Indexes survive the growth of
                        // p.notes, which pointers would not.
                        last_step_.push_back(p.notes.size());
                        p.notes.push_back(n);
                    }
                }
                ++steps_;
            }
        }
        // Set again after each line. It comes from steps and not from notes, so rests at the end
        // count towards the length.
        p.length_beats = steps_ * step_;
    }

    // Reads 'E4+G#4:0.5' as two notes that both get velocity 0.5. Start and length are left to the
    // caller, which can then reuse one chord for all its repeats.
    std::vector<Note> parse_chord(const std::string& token, const Voice& v) const {
        std::string body = token;
        double velocity = 0.8;
        if (auto colon = body.find(':'); colon != std::string::npos) {
            velocity = number(body.substr(colon + 1), "velocity", 0, 1);
            body.resize(colon);
        }
        std::vector<Note> chord;
        std::size_t pos = 0;
        // The '<=' lets a trailing '+' yield one last empty part, so 'C4+' is reported as a bad
        // note and not accepted as 'C4'.
        while (pos <= body.size()) {
            auto plus = body.find('+', pos);
            if (plus == std::string::npos) plus = body.size();
            std::string part = body.substr(pos, plus - pos);
            Note n;
            n.velocity = velocity;
            if (part == "x" || part == "X") {
                if (v.default_note < 0) {
                    fail("'" + part + "' needs a 'note' in voice '" + v.name + "'");
                }
                n.midi = v.default_note;
                // An accent is a quarter louder, capped at full: 0.5 becomes 0.625, and the
                // default 0.8 becomes 1.0.
                if (part == "X") n.velocity = std::min(1.0, velocity * 1.25);
            } else if (!parse_note_name(part, n.midi)) {
                fail("bad note '" + part + "' in '" + token + "'");
            }
            chord.push_back(n);
            pos = plus + 1;
        }
        return chord;
    }

    // Turns one line into one lane. Repeats are expanded, so 'p*2' stores two items.
    void section_line(const std::vector<std::string>& words) {
        std::vector<LaneItem> lane;
        for (std::string token : words) {
            int count = repeat_of(token);
            LaneItem item;
            // '~' names no pattern, so the item keeps its default values.
            if (token != "~") {
                // 'p+12' splits into 'p' and '+12', with the sign kept for the number. Without a
                // sign, substr takes the whole token.
                auto sign = token.find_first_of("+-");
                std::string name = token.substr(0, sign);
                if (sign != std::string::npos) {
                    item.transpose = integer(token.substr(sign), "transpose", -48, 48);
                }
                item.pattern = find(score_.patterns, name);
                if (item.pattern < 0) fail("unknown pattern '" + name + "'");
            }
            for (int r = 0; r < count; ++r) lane.push_back(item);
        }
        score_.sections.back().lanes.push_back(std::move(lane));
    }

    // Appends section indexes with repeats expanded: 's*3' gives three entries. Later 'song' lines
    // continue the list, and the last one is blamed if the total is too long.
    void song_line(const std::vector<std::string>& w) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::string token = w[i];
            int count = repeat_of(token);
            int index = find(score_.sections, token);
            if (index < 0) fail("unknown section '" + token + "'");
            for (int r = 0; r < count; ++r) score_.song.push_back(index);
        }
        song_line_ = line_;
    }

    // Checks at 'end' that the block has content, so these errors carry the line of the 'end'. It
    // refuses a voice without oscillators, a pattern without steps and a section without lanes.
    void close_block() {
        if (block_ == Block::Voice && score_.voices.back().oscillators.empty()) {
            fail("voice '" + score_.voices.back().name + "' has no 'osc'");
        }
        if (block_ == Block::Pattern && steps_ == 0) {
            fail("pattern '" + score_.patterns.back().name + "' has no steps");
        }
        if (block_ == Block::Section && score_.sections.back().lanes.empty()) {
            fail("section '" + score_.sections.back().name + "' has no lanes");
        }
        block_ = Block::None;
    }

    // Makes the checks that need the whole text. An open block is reported first, since it may
    // also be why the song is missing.
    void finish() {
        if (block_ != Block::None) {
            line_ = block_line_;
            fail("block opened here is not closed with 'end'");
        }
        // An empty text leaves the count at 0, and its error should still name a real line.
        if (line_ == 0) line_ = 1;
        if (score_.song.empty()) fail("score has no 'song' line");
        // Sums the sections themselves. A 'length' line does not lift this limit.
        long bars = 0;
        for (int s : score_.song) bars += score_.sections[static_cast<std::size_t>(s)].bars;
        if (bars > kMaxSongBars) {
            line_ = song_line_;
            fail("song is longer than " + std::to_string(kMaxSongBars) + " bars");
        }
    }

    std::string_view text_;
    Score score_;
    int line_ = 0;
    Block block_ = Block::None;
    int block_line_ = 0;
    int song_line_ = 0;
    // Length of one step in beats, for the pattern being read.
    double step_ = 1.0;
    int steps_ = 0;
    // Indexes of the notes a tie would lengthen. Empty at the start of a pattern and after a rest.
    std::vector<std::size_t> last_step_;
};

}  // namespace

// On an error the score keeps its defaults, since the assignment never happens, and nothing of the
// partly read text gets out.
ParseResult parse_score(std::string_view text, std::string_view file_name) {
    ParseResult result;
    try {
        result.score = Parser(text).run();
    } catch (const ParseError& e) {
        result.error = std::string(file_name) + ":" + std::to_string(e.line) + ": " + e.what();
    }
    return result;
}

ParseResult load_score(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult r;
        r.error = path + ":0: cannot read the file";
        return r;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse_score(buffer.str(), path);
}

// A 'length' line wins over the sum of the sections. Without one, a two-bar section played three
// times gives 6.
int song_bars(const Score& score) {
    if (score.length_bars > 0) return score.length_bars;
    int bars = 0;
    for (int s : score.song) bars += score.sections[static_cast<std::size_t>(s)].bars;
    return bars;
}

}  // namespace synth
