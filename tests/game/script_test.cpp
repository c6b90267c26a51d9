// Input scripts that scale: anchors to room entries, shared lines through includes, shifted
// timing, and the errors each reports with its file and line.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/error.h"
#include "tests/game/sim_fixture.h"

namespace {

using Files = std::map<std::string, std::string>;

// The returned function keeps a reference to `files` rather than a copy, so the map must outlive
// it. A name that is not in the map gives nullopt, which is how the rows below reach the "cannot
// read included file" error.
sim::ReadFile reader(const Files& files) {
    return [&files](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// Includes are expanded first and the resulting lines parsed second, so an error from either step
// reaches the caller as an exception. The main file must be in the map, as `at` throws
// std::out_of_range otherwise, and that is no ScriptError.
sim::Script parse(const Files& files, const std::string& main = "main.route") {
    return sim::parse_script(sim::expand_includes(files.at(main), main, reader(files)));
}

// One row of the table: `files` is a whole set of scripts whose main.route must be refused. The
// message can stop early, since it is compared as a prefix.
struct BadScript {
    const char* what;
    Files files;
    const char* message;  // the start of the error
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a parameter instead
// of its raw bytes.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.what;
}

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, NameTheFileAndLine) {
    const BadScript& c = GetParam();
    try {
        parse(c.files);
        // Reached when nothing was thrown. FAIL records the failure and returns from the test.
        FAIL() << "accepted";
    } catch (const sim::ScriptError& e) {
        // rfind with position 0 can match at the start alone, so this is a prefix test. The whole
        // error is printed when it fails.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Script, BadScripts,
    ::testing::Values(
        BadScript{"anchor without a room",
                  {{"main.route", "0 down\n@\n"}},
                  "main.route:2: expected '@ ROOM' or '@ +FRAMES'"},
        BadScript{"anchor with two rooms",
                  {{"main.route", "@ room_test room_titleroom\n"}},
                  "main.route:1: expected '@ ROOM'"},
        BadScript{"anchor glued to its room",
                  {{"main.route", "# a comment\n@room_test\n"}},
                  "main.route:2: expected '@ ROOM'"},
        BadScript{"unknown room",
                  {{"main.route", "@ room_nowhere\n"}},
                  "main.route:1: unknown room 'room_nowhere'"},
        BadScript{
            "offset not a number", {{"main.route", "@ +x\n"}}, "main.route:1: '+x' is not +FRAMES"},
        BadScript{
            "negative offset", {{"main.route", "@ +-4\n"}}, "main.route:1: '+-4' is not +FRAMES"},
        BadScript{"missing file",
                  {{"main.route", "0 down\n#! include gone.route\n"}},
                  "main.route:2: cannot read included file 'gone.route'"},
        BadScript{"file including itself",
                  {{"main.route", "#! include main.route\n"}},
                  "main.route:1: include cycle: main.route -> main.route"},
        BadScript{
            "include cycle through another file",
            {{"main.route", "#! include a.route\n"}, {"a.route", "1 up\n#! include main.route\n"}},
            "a.route:2: include cycle: main.route -> a.route -> main.route"},
        BadScript{"unknown mark",
                  {{"main.route", "#! include a.route until nope\n"}, {"a.route", "1 up\n"}},
                  "main.route:1: 'a.route' has no mark 'nope'"},
        BadScript{"include without a file",
                  {{"main.route", "#! include\n"}},
                  "main.route:1: expected '#! include FILE [from MARK] [until MARK]'"},
        BadScript{"until before from",
                  {{"main.route", "#! include a.route until b from a\n"},
                   {"a.route", "#! mark a\n#! mark b\n"}},
                  "main.route:1: expected '#! include FILE"},
        BadScript{"range backwards",
                  {{"main.route", "#! include a.route from b until a\n"},
                   {"a.route", "#! mark a\n1 up\n#! mark b\n"}},
                  "main.route:1: in 'a.route' mark 'b' does not come before mark 'a'"},
        BadScript{
            "mark set twice",
            {{"main.route", "#! include a.route\n"}, {"a.route", "#! mark m\n1 up\n#! mark m\n"}},
            "a.route:3: mark 'm' is set twice (first on line 1)"},
        BadScript{"bad event in an included file",
                  {{"main.route", "0 down\n#! include a.route\n"}, {"a.route", "# a\n4 jump\n"}},
                  "a.route:2: unknown event 'jump'"},
        BadScript{"bad anchor in an included file",
                  {{"main.route", "#! include a.route\n"}, {"a.route", "@ room_nowhere\n"}},
                  "a.route:1: unknown room"}));

TEST(Script, IncludesTakeTheLinesBetweenMarksNamedFromTheIncludingFilesFolder) {
    const Files files = {
        {"main.route", "1 down\n#! include part/a.route from start until stop\n50 up\n"},
        {"part/a.route",
         "2 move 1 1\n#! mark start\n@ room_test\n3 move 2 2\n#! include b.route\n#! mark "
         "stop\n4 move 9 9\n"},
        {"part/b.route", "5 move 3 3\n"},
    };
    const auto lines = sim::expand_includes(files.at("main.route"), "main.route", reader(files));
    std::vector<std::string> got;
    for (const auto& l : lines) got.push_back(l.where() + " " + std::to_string(l.depth));
    // Each line keeps its own file, line number and include depth: 0 for the main file, 1 for
    // a.route, 2 for b.route. Mark and include lines leave no entry of their own.
    EXPECT_EQ(got,
              (std::vector<std::string>{"main.route:1 0", "part/a.route:3 1", "part/a.route:4 1",
                                        "part/b.route:1 2", "main.route:3 0"}));
    const sim::Script s = sim::parse_script(lines);
    // Section 0 is there without an anchor and holds the events before the first one, so a single
    // anchor makes two sections.
    ASSERT_EQ(s.sections.size(), 2u);
    EXPECT_EQ(s.sections[1].room, "room_test");
    EXPECT_EQ(s.sections[1].where, "part/a.route:3");
    std::vector<std::string> events;
    // An event's frame counts from the start of its section, not of the run, so the pair of
    // section and frame is what identifies its time.
    for (const auto& e : s.events)
        events.push_back(std::to_string(e.section) + "@" + std::to_string(e.frame) + " " + e.where);
    // The line after an anchor belongs to it, wherever the line came from.
    EXPECT_EQ(events, (std::vector<std::string>{"0@1 main.route:1", "1@3 part/a.route:4",
                                                "1@5 part/b.route:1", "1@50 main.route:3"}));
}

TEST(Script, ShiftingMovesPointerAndKeyEventsWithinTheirSectionButNotAnswers) {
    const Files files = {{"main.route", "3 down\n5 answer yes\n@ room_test\n4 key enter\n"}};
    const sim::Script later = sim::shifted(parse(files), 3);
    ASSERT_EQ(later.events.size(), 3u);
    // The shift changes the order: down goes from 3 to 6 and passes the answer, which stays at 5,
    // so the events come back sorted by frame within their section.
    EXPECT_EQ(later.events[0].type, sim::Event::Type::answer);
    EXPECT_EQ(later.events[0].frame, 5);
    EXPECT_EQ(later.events[1].frame, 6);
    EXPECT_EQ(later.events[2].frame, 7);
    EXPECT_EQ(later.events[2].section, 1);
    // 3 - 3 = 0 is the earliest shift the down event allows, as frame 0 still belongs to the
    // section.
    EXPECT_EQ(sim::shifted(parse(files), -3).events[0].frame, 0);
    try {
        // The down event would land on 3 - 4 = -1, so the error names its line. The key event
        // would still fit, at 4 - 4 = 0.
        sim::shifted(parse(files), -4);
        FAIL() << "an event before its section's start";
    } catch (const sim::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("main.route:1: 4 frames earlier", 0), 0u) << e.what();
    }
    // Far earlier, what would come before its room is there comes on the room's first frame.
    const sim::Script early = sim::shifted(parse(files), -5, sim::Early::at_start);
    // With at_start, frames below zero are raised to 0 instead of throwing: down from 3 - 5 = -2
    // and key from 4 - 5 = -1. No event is dropped or moved to another section.
    ASSERT_EQ(early.events.size(), 3u);
    EXPECT_EQ(early.events[0].type, sim::Event::Type::down);
    EXPECT_EQ(early.events[0].frame, 0);
    EXPECT_EQ(early.events[1].type, sim::Event::Type::answer);
    EXPECT_EQ(early.events[1].frame, 5) << "answers stay";
    EXPECT_EQ(early.events[2].frame, 0);
    EXPECT_EQ(early.events[2].section, 1);
}

// A run in room_test whose room entries the test makes itself, frame by frame.
struct AnchoredRun {
    // Declared before `s` because members are built in order and the run's options need the
    // folder. Destruction goes the other way, so the run ends before its folder is removed.
    test::SaveDir dir;
    sim::Sim s{test::options(dir, "room_test")};

    // The text is parsed directly, without include expansion, and "run.script" is the file name
    // its errors carry. A shift that is too early throws out of this constructor.
    explicit AnchoredRun(const std::string& text, long shift = 0) {
        s.set_script(sim::shifted(sim::parse_script(text, "run.script"), shift));
    }
    // Runs up to frame f, entering `room` on the frames in `entries`.
    void run_to(long f, const std::vector<std::pair<long, std::string>>& entries = {}) {
        // Frame f itself is not run: run_to(21) ends with frame 20 as the last one played. To see
        // the effect of an event on frame n, run to n + 1.
        while (s.frame_number() < f) {
            // Rooms are entered before the frame of that number runs. Entries on frames already
            // played are passed over, so a test can hand the same list to each call.
            for (auto& [at, room] : entries)
                if (at == s.frame_number()) s.world().goto_room(room);
            s.frame();
        }
    }
    // The scripts give each move a different x, so this value tells which move was played last.
    double pointer_x() { return s.world().input().pointer_x; }
};

TEST(Script, AnAnchorWaitsForTheNextEntryOfItsRoomAfterTheSectionBeforeIt) {
    // room_test is entered on frame 0 as the run starts and again on 20; room_titleroom on 11.
    AnchoredRun r(
        "1 move 1 0\n@ room_test\n2 move 2 0\n@ room_test\n0 move 3 0\n4 move 4 0\n"
        "@ +6\n1 move 5 0\n");
    const std::vector<std::pair<long, std::string>> entries = {{11, "room_titleroom"},
                                                               {20, "room_test"}};
    // The first section's move on frame 1 and the second's on 0 + 2 = 2 have both been played by
    // now.
    r.run_to(3, entries);
    EXPECT_EQ(r.pointer_x(), 2) << "the first anchor took the entry of frame 0";
    r.run_to(20, entries);
    EXPECT_EQ(r.pointer_x(), 2) << "no other room's entry starts the anchor";
    EXPECT_FALSE(r.s.script_done());
    r.run_to(21, entries);
    EXPECT_EQ(r.pointer_x(), 3) << "frame 0 of the section is the room's first frame";
    // The last start is 20 + 6 = 26, and it is already known on frame 21 because a +FRAMES anchor
    // needs no room entry, just the start before it.
    EXPECT_EQ(r.s.section_starts(), (std::vector<long>{0, 0, 20, 26}));
    r.run_to(24, entries);
    EXPECT_EQ(r.pointer_x(), 3);
    // The move 4 frames into the section falls on 20 + 4 = 24, so it shows after run_to(25) and
    // not after run_to(24).
    r.run_to(25, entries);
    EXPECT_EQ(r.pointer_x(), 4);
    r.run_to(27, entries);
    EXPECT_EQ(r.pointer_x(), 4);
    // The last move falls on 26 + 1 = 27.
    r.run_to(28, entries);
    EXPECT_EQ(r.pointer_x(), 5) << "+6 counts from the start of the section before";
    EXPECT_TRUE(r.s.script_done());
    EXPECT_TRUE(r.s.result().ok()) << r.s.result().script_fault;
}

TEST(Script, ShiftedEventsKeepTheirDistanceFromTheirAnchor) {
    for (long shift : {-3L, 0L, 3L}) {
        AnchoredRun r("@ room_titleroom\n3 move 7 0\n", shift);
        // The three shifts give frames 30, 33 and 36. With -3 the move falls on the very frame the
        // room is entered, the earliest it can go.
        const long at = 30 + 3 + shift;  // the title room is entered on frame 30
        r.run_to(at, {{30, "room_titleroom"}});
        EXPECT_NE(r.pointer_x(), 7) << shift;
        r.run_to(at + 1, {{30, "room_titleroom"}});
        EXPECT_EQ(r.pointer_x(), 7) << shift;
        // Shifting moves the events and leaves the section starts where the room entries put them.
        EXPECT_EQ(r.s.section_starts(), (std::vector<long>{0, 30})) << shift;
    }
}

TEST(Script, PlayEndsThirtyFramesAfterTheLastEventOrNamesTheAnchorThatWaitedTooLong) {
    AnchoredRun done("@ room_titleroom\n5 move 7 0\n");
    done.run_to(10);
    done.s.world().goto_room("room_titleroom");  // entered on frame 10
    const sim::RunResult ok = done.s.play();
    EXPECT_TRUE(ok.ok()) << ok.script_fault;
    // The move falls on frame 10 + 5 = 15 and 30 more frames follow, so frame 45 is the last one
    // run and the counter stands at 46.
    EXPECT_EQ(done.s.frame_number(), 10 + 5 + 31);

    AnchoredRun never("2 down\n3 up\n@ room_titleroom\n5 move 7 0\n");
    // The second argument limits the wait for an anchor, counted here from the last event before
    // it: 3 + 100 = 103. The run starts in room_test and nothing enters the title room.
    const sim::RunResult fault = never.s.play(30, 100);
    EXPECT_EQ(fault.script_fault,
              "run.script:3: room 'room_titleroom' was not entered by frame 103");
    // Frame 103 is still played before the run gives up, which leaves the counter at 104.
    EXPECT_EQ(never.s.frame_number(), 104);

    AnchoredRun short_run("2 down\n80 up\n");
    short_run.run_to(50);
    // A result can be asked for without play(). Frames 0 to 49 have run, so the event on frame 80
    // is reported as not reached.
    EXPECT_EQ(short_run.s.result().script_fault,
              "run.script:2: the run ended on frame 49 before this event");
}

TEST(Script, TheRunResultCarriesTheContentFaultsMet) {
    AnchoredRun r("2 move 1 1\n");
    r.run_to(5);
    EXPECT_TRUE(r.s.result().content_faults.empty());
    r.s.world().goto_room("room_nowhere");
    const sim::RunResult result = r.s.play();
    // Content faults alone make a result not ok. They are kept apart from the script fault, which
    // stays empty here.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.script_fault, "");
    EXPECT_EQ(result.content_faults, (std::vector<std::string>{"no room named 'room_nowhere'"}));
    // Taking the faults empties the list, so that this one does not show up in a later test that
    // expects none.
    engine::take_content_faults();  // met on purpose
}

TEST(Script, TheRunnerPlaysAnchoredScriptsAndFailsOnARoomNeverEntered) {
    test::SaveDir dir;
    const std::string path = dir.path + "/anchored.script";
    // Writes the script, runs the command line on it in the title room and returns the exit status
    // with both output streams. Extra options go after the fixed ones.
    auto cli = [&](const std::string& text, std::vector<std::string> more = {}) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before run_cli opens the file.
        std::ofstream(path) << text;
        std::vector<std::string> args = {"--save-dir",     dir.path,  "--room",
                                         "room_titleroom", "--input", path};
        args.insert(args.end(), more.begin(), more.end());
        std::ostringstream out, err;
        const int status = sim::run_cli(args, out, err);
        return std::make_tuple(status, out.str(), err.str());
    };
    // The title room is entered on frame 0; a press there leads to room_choose_choose.
    auto [status, out, err] =
        cli("@ room_titleroom\n3 move 640 560\n4 down\n5 up\n"
            "@ room_choose_choose\n10 move 1 2\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(out.find("\"room\":\"room_choose_choose\""), std::string::npos) << out;
    auto [bad, bad_out, bad_err] = cli("3 move 1 1\n@ room_test\n2 down\n");
    // Status 1 means the script was played but met a fault, and status 2, further down, that it
    // was refused because of its shift.
    EXPECT_EQ(bad, 1);
    // The check stops before the frame number, so it does not depend on how long the runner waits
    // by default.
    EXPECT_EQ(bad_err.rfind(path + ":2: room 'room_test' was not entered by frame", 0), 0u)
        << bad_err;
    EXPECT_NE(bad_out.find("\"frame\":"), std::string::npos) << "the last dump is still printed";
    auto [cut, cut_out, cut_err] = cli("3 move 1 1\n@ room_test\n2 down\n", {"--frames", "20"});
    EXPECT_EQ(cut, 0) << "--frames decides the length: a cut script is not a fault";
    auto [early, early_out, early_err] = cli("2 move 1 1\n", {"--shift", "-3"});
    // The move on frame 2 would land on 2 - 3 = -1.
    EXPECT_EQ(early, 2);
    EXPECT_EQ(early_err.rfind(path + ":1: 3 frames earlier", 0), 0u) << early_err;
}

}  // namespace
