// Replay files: what the game writes reads back exactly, and any text that is not a whole,
// sound replay is refused with the line at fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/replay_file.h"

namespace {

using state::Replay;
using state::ReplayEvent;
using Type = ReplayEvent::Type;

// Builds the one sound replay that the tests below write out, query or damage. Its parts must
// agree with one another: with 120 frames the last event sits on frame 119, the time of 95 fits
// inside the run, and the first room is entered at frame 0. The refusal cases search for its
// rendered text, so changing a value here means changing their patterns too.
Replay sample() {
    Replay r;
    r.content = "0123456789abcdef";
    r.run = "beginning";
    r.outcome = "completed";
    r.time = 95;
    r.fps = 30;
    r.room = "room_level_beginning_1";
    // The second word uses the full 64 bits, so a reader that went through a signed or floating
    // type would lose part of it.
    r.random = {1, 0xfedcba9876543210ULL, 3, 4};
    r.left_held = true;
    // Neither -0.1 nor 1/3 has an exact binary form, so they come back equal only if enough digits
    // are written.
    r.values = {{"lech", 1}, {"x_chazhi", -0.1}, {"bgdc", 1.0 / 3}};
    r.frames = 120;
    r.rooms = {{0, "room_level_beginning_1"}, {60, "room_level_beginning_2"}};
    // A point holds until the next one. The false point at frame 70 takes the crystal away, and
    // frame 72 brings it back.
    r.track = {{2, true, 620, 530.25}, {70, false, 0, 0}, {72, true, 1e-7, 719.999}};
    ReplayEvent move{0, Type::move, 612.3456789, 1.0 / 7, 0, engine::Key::left, false};
    ReplayEvent up{5, Type::up, 0, 0, 0, engine::Key::left, false};
    ReplayEvent down{5, Type::down, 0, 0, 0, engine::Key::left, false};
    ReplayEvent key{9, Type::holdkey, 0, 0, 12, engine::Key::backspace, false};
    ReplayEvent answer{9, Type::answer, 0, 0, 0, engine::Key::left, false};
    ReplayEvent right{119, Type::rdown, 0, 0, 0, engine::Key::left, false};
    // Frames 5 and 9 each carry two events, so their order within a frame has to survive as well
    // as the frame numbers.
    r.events = {move, up, down, key, answer, right};
    return r;
}

TEST(ReplayFile, ReadsBackWhatItWrites) {
    const Replay r = sample();
    std::string why;
    const auto back = state::parse_replay(state::render_replay(r), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->content, r.content);
    EXPECT_EQ(back->run, r.run);
    EXPECT_EQ(back->outcome, r.outcome);
    EXPECT_EQ(back->time, r.time);
    EXPECT_EQ(back->room, r.room);
    EXPECT_EQ(back->random, r.random);
    EXPECT_TRUE(back->left_held);
    EXPECT_EQ(back->values, r.values);  // exactly, thirds and tenths included
    EXPECT_EQ(back->frames, r.frames);
    // Stops the test on a different count, since the loop indexes both lists by the same i.
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back->events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(back->events[i].type, r.events[i].type) << i;
        EXPECT_EQ(back->events[i].x, r.events[i].x) << i;
        EXPECT_EQ(back->events[i].y, r.events[i].y) << i;
        EXPECT_EQ(back->events[i].n, r.events[i].n) << i;
        EXPECT_EQ(back->events[i].key, r.events[i].key) << i;
    }
    ASSERT_EQ(back->track.size(), 3u);
    EXPECT_EQ(back->track[2].x, 1e-7);
    // Comparing the two texts also covers what is not checked field by field above, such as the
    // room entries.
    EXPECT_EQ(state::render_replay(*back), state::render_replay(r));
}

TEST(ReplayFile, TellsWhereTheCrystalStoodAndInWhichRoom) {
    const Replay r = sample();
    EXPECT_FALSE(r.crystal_at(0));  // no crystal before its first point
    EXPECT_FALSE(r.crystal_at(1));
    ASSERT_TRUE(r.crystal_at(2));
    // Frame 69 has no point of its own and still answers with the one from frame 2, the last
    // before the crystal goes at 70.
    EXPECT_EQ(*r.crystal_at(69), std::pair(620.0, 530.25));
    EXPECT_FALSE(r.crystal_at(70));
    EXPECT_TRUE(r.crystal_at(119));
    EXPECT_FALSE(r.crystal_at(120));  // past the run
    // A room counts from its entry frame on: 59 still belongs to the first entry, 60 already to
    // the second.
    EXPECT_EQ(r.room_at(59), "room_level_beginning_1");
    EXPECT_EQ(r.room_at(60), "room_level_beginning_2");
}

TEST(ReplayFile, TimesReadAsMinutesSecondsAndHundredths) {
    struct Case {
        long frames;
        int fps;
        const char* text;
    };
    // Hundredths are cut off, not rounded: 95 frames at 30 fps are 3.1666 s and read 3.16, and
    // 1799 frames are 59.966 s and read 59.96. Rounding up could show a time the run had not
    // reached. Minutes may take two digits, as 30 * 605 frames make 605 s, or 10:05.
    const Case cases[] = {
        {0, 30, "0:00.00"},  {1, 30, "0:00.03"},    {30, 30, "0:01.00"},
        {95, 30, "0:03.16"}, {1800, 30, "1:00.00"}, {1799, 30, "0:59.96"},
        {60, 60, "0:01.00"}, {90, 60, "0:01.50"},   {30 * 605, 30, "10:05.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state::format_run_time(c.frames, c.fps), c.text) << c.frames << " at " << c.fps;
}

// One line of a sound replay changed, or one added: each is refused, naming its line.
TEST(ReplayFile, RefusesDamagedOrForeignText) {
    const std::string good = state::render_replay(sample());
    // The undamaged text must parse first, otherwise the refusals below would prove nothing about
    // the single change each one makes.
    ASSERT_TRUE(state::parse_replay(good));
    // Changes only the first match. A pattern that is not found fails the test by name, so a
    // change in the written format cannot quietly turn a case into the sound text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // part of the message
    };
    // Added lines come after everything in the sample, which is what puts them out of order: an
    // event at frame 3 follows one at 119, and a track point at 1 follows one at 72. The NUL case
    // gives its length of 8 because a plain C string would end at the NUL, and its literal is
    // split so that the digits after \0 are not read as part of an octal escape.
    const Case cases[] = {
        {"empty", "", "not a replay"},
        {"a progress file", "[level]\nbeginning=1\n", "line 1: not a replay"},
        {"another version", replaced("#! replay 1", "#! replay 2"), "line 1"},
        {"an unknown directive", good + "#! speed 3\n", "unknown directive"},
        {"a hash too short", replaced("#! content 0123456789abcdef", "#! content 0123"),
         "content hash"},
        {"a second run line", good + "#! run origin\n", "twice"},
        {"an outcome unknown", replaced("#! outcome completed", "#! outcome won"), "outcome"},
        {"a completed run without time", replaced("#! time 95\n", ""), "time"},
        {"a time past the run", replaced("#! time 95", "#! time 500"), "longer"},
        {"a value the game lacks", good + "#! set gold=3\n", "no game-state value"},
        {"a value set twice", good + "#! set lech=2\n", "set twice"},
        {"a value not a number", replaced("#! set lech=1", "#! set lech=one"), "not a number"},
        {"a path in a room's name", replaced("#! room room_level_beginning_1", "#! room ../x"),
         "room"},
        {"a generator all zero",
         replaced("#! random 0000000000000001 fedcba9876543210 0000000000000003 "
                  "0000000000000004",
                  "#! random 0000000000000000 0000000000000000 0000000000000000 "
                  "0000000000000000"),
         "all zero"},
        {"a frame far beyond any run", good + "99999999 down\n", "not a frame"},
        {"events out of order", good + "3 down\n", "out of order"},
        {"an event after the run", replaced("119 rdown", "120 rdown"), "after the run's last"},
        {"a glide, which the game never records", good + "119 glide 1 2 3\n", "not an event"},
        {"an unknown key", replaced("holdkey backspace", "holdkey escape"), "unknown key"},
        {"a position far off", replaced("#! track 2 620", "#! track 2 1e300"), "position"},
        {"track out of order", good + "#! track 1 5 5\n", "out of order"},
        {"no entry at frame 0", replaced("#! enter 0 ", "#! enter 1 "), "frame 0"},
        {"rooms out of order", good + "#! enter 10 room_level_beginning_3\n", "out of order"},
        {"a NUL in a number",
         replaced("move 612", std::string("move 6\0"
                                          "12",
                                          8)),
         "position"},
        {"no frames", replaced("#! frames 120\n", ""), "names its"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left from the one before cannot match.
        std::string why;
        EXPECT_FALSE(state::parse_replay(c.text, &why)) << c.what;
        EXPECT_NE(why.find(c.fault), std::string::npos) << c.what << ": " << why;
    }
}

TEST(ReplayFile, RefusesTextLargerThanAnyReplay) {
    std::string huge = "#! replay 1\n";
    // The text keeps a valid first line and is one byte over the limit, so the size is what gets
    // it refused, not a wrong header.
    huge.resize(state::kMaxReplayBytes + 1, '#');
    std::string why;
    EXPECT_FALSE(state::parse_replay(huge, &why));
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
}

}  // namespace
