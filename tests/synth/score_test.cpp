// Score parsing: what a well-formed score means, and how a malformed one is reported.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tools/synth/score.h"

namespace {

// Feeds short score texts to the parser and checks either the resulting structure or the text of
// the error. The inline texts start with kVoices, whose seven lines fix the line numbers that the
// malformed cases expect, so adding or removing a line there shifts those numbers. One
// parameterised test runs the table of malformed bodies, each with its expected line and part of
// its message. The load tests go through the file system instead, with a missing path and with the
// shipped scores.
const char* kVoices =
    "voice lead\n"   // 1
    "  osc saw\n"    // 2
    "end\n"          // 3
    "voice drum\n"   // 4
    "  osc noise\n"  // 5
    "  note C2\n"    // 6
    "end\n";         // 7

// Covers most of the pattern syntax in one score. The second voice has a 'note' line because the
// hits x and X take their pitch from it.
TEST(ScoreParse, PatternsTiesChordsAndRepeats) {
    std::string text = std::string(kVoices) +
                       "tempo 90\n"
                       "meter 3\n"
                       "loop on\n"
                       "pattern p lead 1/2   # a comment\n"
                       "  C4 - - . | E4+G#4:0.5 . Bb3*2\n"
                       "end\n"
                       "pattern d drum 1\n"
                       "  x X\n"
                       "end\n"
                       "section s 2\n"
                       "  p p+12\n"
                       "  d\n"
                       "end\n"
                       "song s*3\n";
    synth::ParseResult r = synth::parse_score(text, "ok.score");
    ASSERT_TRUE(r.ok()) << r.error;
    const synth::Score& s = r.score;
    EXPECT_DOUBLE_EQ(s.tempo, 90.0);
    EXPECT_EQ(s.beats_per_bar, 3);
    EXPECT_TRUE(s.loop);
    ASSERT_EQ(s.patterns.size(), 2u);
    const synth::Pattern& p = s.patterns[0];
    // The bar sign takes no step: four steps before it and four after it, at 0.5 beats each, give
    // 4 beats.
    EXPECT_DOUBLE_EQ(p.length_beats, 4.0);  // eight half-beat steps
    // C4, the two notes of the chord and Bb3 twice. Ties and rests take up steps but add no notes.
    ASSERT_EQ(p.notes.size(), 5u);
    EXPECT_EQ(p.notes[0].midi, 60);
    EXPECT_DOUBLE_EQ(p.notes[0].length_beats, 1.5);  // held by two ties
    EXPECT_EQ(p.notes[1].midi, 64);
    // G# is 8 semitones above C, so (4 + 1) * 12 + 8 = 68. The '#' inside the word must not be
    // taken for a comment.
    EXPECT_EQ(p.notes[2].midi, 68);
    EXPECT_DOUBLE_EQ(p.notes[2].start_beat, 2.0);
    // The ':0.5' suffix belongs to the whole chord, not just to the note it is written next to.
    EXPECT_DOUBLE_EQ(p.notes[2].velocity, 0.5);
    // B is 11, the flat makes it 10, and (3 + 1) * 12 + 10 = 58.
    EXPECT_EQ(p.notes[3].midi, 58);
    EXPECT_DOUBLE_EQ(p.notes[3].start_beat, 3.0);
    EXPECT_DOUBLE_EQ(p.notes[4].start_beat, 3.5);
    const synth::Pattern& d = s.patterns[1];
    ASSERT_EQ(d.notes.size(), 2u);
    EXPECT_EQ(d.notes[0].midi, 36);
    // A plain hit gets the default velocity 0.8, and the capital X raises it to 0.8 * 1.25 = 1.0.
    EXPECT_GT(d.notes[1].velocity, d.notes[0].velocity);
    // Each line of a section is one lane, so 'p p+12' is a single lane with two items.
    ASSERT_EQ(s.sections[0].lanes.size(), 2u);
    EXPECT_EQ(s.sections[0].lanes[0][1].transpose, 12);
    EXPECT_EQ(s.song.size(), 3u);
    // Three entries of a two-bar section. The two lanes do not add to the bar count.
    EXPECT_EQ(synth::song_bars(s), 6);
}

// The section lasts 2 bars, so a result of 5 can only come from the 'length' line.
TEST(ScoreParse, LengthOverridesTheSongBars) {
    std::string text = std::string(kVoices) +
                       "length 5\n"
                       "pattern p lead 4\n  C4\nend\n"
                       "section s 2\n  p\nend\n"
                       "song s\n";
    synth::ParseResult r = synth::parse_score(text, "len.score");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(synth::song_bars(r.score), 5);
}

// One malformed score: the text that breaks it, the line to blame and a part of the expected
// message.
struct BadCase {
    const char* name;
    std::string body;  // appended after the two voices, so line 8 is its first line
    // Counted from the start of the whole text, kVoices included.
    int line;
    // Matched as a substring, so the wording around it may change without breaking the case.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreErrors : public testing::TestWithParam<BadCase> {};

TEST_P(ScoreErrors, ReportFileLineAndWhat) {
    const BadCase& c = GetParam();
    synth::ParseResult r = synth::parse_score(std::string(kVoices) + c.body, "bad.score");
    ASSERT_FALSE(r.ok());
    const std::string prefix = "bad.score:" + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
}

const std::string kTail = "section s 1\n  p\nend\nsong s\n";
const std::string kPattern = "pattern p lead 1\n  C4\nend\n";

// The expected line is where the parser notices the problem. A voice without 'osc' is reported at
// its 'end', but a block still open at the end of the text is reported where it was opened. The
// size cases go just past the limits: 5 * 1000 steps against 4096, and 5 * 500 bars against 2000.
// The last argument turns the case names into test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ScoreErrors,
    testing::Values(
        BadCase{"UnknownDirective", "tempi 120\n", 8, "unknown directive 'tempi'"},
        BadCase{"TempoNotANumber", "tempo fast\n", 8, "tempo must be a number"},
        BadCase{"TempoNotFinite", "tempo nan\n", 8, "tempo must be a number"},
        BadCase{"TempoOutOfRange", "tempo 4000\n", 8, "tempo must be between"},
        BadCase{"TempoMissingValue", "tempo\n", 8, "'tempo' takes 1 values"},
        BadCase{"LoopFlag", "loop maybe\n", 8, "loop must be 'on' or 'off'"},
        BadCase{"UnknownWave", "voice v\n  osc sawtooth\nend\n", 9, "unknown wave 'sawtooth'"},
        BadCase{"EnvelopeArity", "voice v\n  osc sine\n  env 0.1 0.2\nend\n", 10,
                "'env' takes 4 values"},
        BadCase{"VoiceWithoutOsc", "voice v\n  gain 0.3\nend\n", 10, "has no 'osc'"},
        BadCase{"DuplicateVoice", "voice lead\n  osc sine\nend\n", 8, "already defined"},
        BadCase{"PatternUnknownVoice", "pattern p piano 1\n  C4\nend\n", 8,
                "unknown voice 'piano'"},
        BadCase{"BadStep", "pattern p lead 1/0\n  C4\nend\n", 8, "bad step '1/0'"},
        BadCase{"BadNote", "pattern p lead 1\n  C4 H4 E4\nend\n", 9, "bad note 'H4'"},
        BadCase{"OctaveTooHigh", "pattern p lead 1\n  C4\n  C12\nend\n", 10, "bad note 'C12'"},
        BadCase{"TieFirst", "pattern p lead 1\n  - C4\nend\n", 9, "tie '-' has no note"},
        BadCase{"TieAfterRest", "pattern p lead 1\n  C4 . -\nend\n", 9, "tie '-' has no note"},
        BadCase{"HitWithoutNote", "pattern p lead 1\n  x\nend\n", 9, "needs a 'note'"},
        BadCase{"HugeRepeat", "pattern p lead 1\n  C4*99999\nend\n", 9, "repeat count"},
        BadCase{"TooManySteps",
                "pattern p lead 1\n  C4*1000 C4*1000 C4*1000 C4*1000 C4*1000\nend\n", 9,
                "longer than"},
        BadCase{"EmptyPattern", "pattern p lead 1\nend\n", 9, "has no steps"},
        BadCase{"UnknownPattern", kPattern + "section s 1\n  p q\nend\nsong s\n", 12,
                "unknown pattern 'q'"},
        BadCase{"BadTranspose", kPattern + "section s 1\n  p+x\nend\nsong s\n", 12,
                "transpose must be a whole number"},
        BadCase{"UnknownSection", kPattern + kTail + "song s t\n", 15, "unknown section 't'"},
        BadCase{"EndWithoutBlock", "end\n", 8, "'end' without an open"},
        BadCase{"MissingEnd", "pattern p lead 1\n  C4\nsection s 1\n", 10, "missing 'end'"},
        BadCase{"UnclosedAtEof", kPattern + "section s 1\n  p\n", 11, "not closed with 'end'"},
        BadCase{"NoSong", kPattern, 10, "no 'song' line"},
        BadCase{"SongTooLong", kPattern + "section s 500\n  p\nend\nsong s*5\n", 14,
                "song is longer than"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(ScoreLoad, MissingFileIsAnErrorNotACrash) {
    synth::ParseResult r = synth::load_score("/nonexistent/dir/none.score");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("/nonexistent/dir/none.score:0: ", 0), 0u) << r.error;
}

// Every score the game ships parses; a broken one would otherwise only show up as a build error.
TEST(ScoreLoad, ShippedScoresParse) {
    for (const char* name : {"m_titleroom", "m_beginning", "m_origin", "m_neon", "m_story",
                             "m_memories", "m_ball", "m_sky", "m_starrysky", "snd_pass", "snd_key",
                             "snd_diamond", "snd_suipian", "snd_paopao", "snd_paopao_destroy"}) {
        synth::ParseResult r =
            synth::load_score(std::string(CRYSTAL_ASSET_DIR) + "/scores/" + name + ".score");
        // A non-fatal check, so one broken score does not hide errors in the ones after it.
        EXPECT_TRUE(r.ok()) << r.error;
    }
}

}  // namespace
