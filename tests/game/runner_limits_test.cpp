// The runner at the edges of its input: huge frame numbers and counts, scripts that are not
// files. Every one is a clear error or a run, never an overflow.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

#include "engine/text.h"
#include "state/progress_store.h"
#include "tests/game/sim_fixture.h"

namespace {

// The two streams are kept apart so that a test can check that a refused script prints its error
// and no dump.
struct CliResult {
    int status;
    std::string out, err;
};

// Calls the runner inside the test process. The arguments start with the first option, with no
// program name before it.
CliResult cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = sim::run_cli(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(RunnerLimits, FrameNumbersAndCountsBeyondTheLimitAreBadLines) {
    const std::string limit = std::to_string(sim::kMaxScriptFrames);
    const std::string over = std::to_string(sim::kMaxScriptFrames + 1);
    // Each message follows the script's path in the error. The first number still fits a signed
    // 64-bit integer, the second does not, and `over` is just one past the limit, so each way of
    // being too large is covered.
    const std::pair<std::string, std::string> cases[] = {
        {"9223372036854775807 up\n", ":1: '9223372036854775807' is not a frame number"},
        {"99999999999999999999 up\n", ":1: '99999999999999999999' is not a frame number"},
        {over + " up\n", ":1: '" + over + "' is not a frame number of 0 to " + limit},
        {"1 holdkey left 9223372036854775807\n",
         ":1: '9223372036854775807' is not a frame count of 1 to " + limit},
        {"1 glide 0 0 9223372036854775807\n", ":1: '9223372036854775807' is not a frame count"},
        {"2 down\n1 holdkey up " + over + "\n", ":2: '" + over + "' is not a frame count"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        test::SaveDir dir;
        const std::string path = dir.path + "/input.script";
        std::ofstream(path) << text;
        // The single frame keeps the run short should a line be accepted after all.
        CliResult r = cli({"--save-dir", dir.path, "--input", path, "--frames", "1"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(path + message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The limit itself is a frame and a count.
    const sim::Script s = sim::parse_script(limit + " holdkey left " + limit + "\n");
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].frame, sim::kMaxScriptFrames);
    EXPECT_EQ(s.events[0].n, sim::kMaxScriptFrames);
}

// Scripts made in code are not bounded by the parser; the runner's sums must hold anyway.
TEST(RunnerLimits, HugeCountsInAScriptMadeInCodeRunWithoutOverflow) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_test"));
    sim::Script script;
    sim::Event hold;
    // 1 plus the largest long overflows, which is undefined for signed numbers. No key is set, so
    // the check at the end relies on left being the default key of an Event.
    hold.frame = 1;
    hold.type = sim::Event::Type::holdkey;
    hold.n = std::numeric_limits<long>::max();
    sim::Event glide;
    glide.frame = 2;
    glide.type = sim::Event::Type::glide;
    glide.x = 100;
    glide.n = std::numeric_limits<long>::max();
    sim::Event late;
    // The last frame a long can hold, far past the ten that run, so it only has to wait without
    // upsetting any sum.
    late.frame = std::numeric_limits<long>::max();
    late.type = sim::Event::Type::up;
    script.events = {hold, glide, late};
    s.set_script(script);
    s.run_until(10);
    EXPECT_EQ(s.frame_number(), 10);
    // The hold began on frame 1 and must still be on after frame 9; an end frame that wrapped
    // round to a negative number would have let the key go.
    EXPECT_TRUE(s.world().input().held(engine::Key::left));
}

TEST(RunnerLimits, ScriptThatIsADirectoryIsAnErrorButAPipeIsAScript) {
    test::SaveDir dir;
    CliResult r = cli({"--save-dir", dir.path, "--input", dir.path});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--input: cannot read"), std::string::npos) << r.err;

    const std::string fifo = dir.path + "/script.fifo";
    // This assertion may return early, so it stands before the thread starts: destroying a thread
    // that was not joined ends the process.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a pipe for writing blocks until someone opens it for reading, so the writer needs
    // its own thread while the runner reads.
    std::thread writer([&] { std::ofstream(fifo) << "2 down\n"; });
    r = cli({"--save-dir", dir.path, "--input", fifo, "--frames", "3"});
    // Had the runner failed before opening the pipe, the writer would still be blocked and join()
    // would hang.
    if (r.status != 0) std::ifstream unblock(fifo);  // lets the writer finish either way
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
}

// A shift that would carry an event past the bound, or overflow on the way, is one line of
// error, never a run that cannot end or undefined arithmetic.
TEST(RunnerLimits, ShiftsStayWithinTheBound) {
    const std::string limit = std::to_string(sim::kMaxScriptFrames);
    test::SaveDir dir;
    const std::string path = dir.path + "/input.script";
    std::ofstream(path) << "1 down\n";
    const std::pair<std::string, std::string> cases[] = {
        {"9223372036854775807", "--shift: '9223372036854775807' is not a whole number of"},
        {"-9223372036854775807", "--shift: '-9223372036854775807' is not"},
        {"-9223372036854775808", "--shift: '-9223372036854775808' is not"},
        {"900000000000", "--shift: '900000000000' is not"},
        {std::to_string(sim::kMaxScriptFrames + 1), "is not a whole number of -" + limit},
        {limit, path + ":1: " + limit + " frames later this event comes after frame " + limit},
        {"-2", path + ":1: 2 frames earlier this event comes before the start"},
    };
    for (const auto& [shift, message] : cases) {
        SCOPED_TRACE(shift);
        CliResult r =
            cli({"--save-dir", dir.path, "--input", path, "--shift", shift, "--frames", "1"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Scripts shifted in code meet the same bound.
    const sim::Script script = sim::parse_script("1 down\n");
    for (long by : {std::numeric_limits<long>::max(), std::numeric_limits<long>::min(),
                    sim::kMaxScriptFrames}) {
        SCOPED_TRACE(by);
        EXPECT_THROW(sim::shifted(script, by), sim::ScriptError);
    }
    EXPECT_EQ(sim::shifted(script, sim::kMaxScriptFrames - 1).events[0].frame,
              sim::kMaxScriptFrames);
}

// Input that never ends (/dev/zero, from a file or on standard input) is refused once it is
// larger than any script; an empty room name is not the title.
TEST(RunnerLimits, EndlessInputAndAnEmptyRoomAreRefused) {
    test::SaveDir dir;
    CliResult r = cli({"--save-dir", dir.path, "--input", "/dev/zero", "--frames", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--input: '/dev/zero' is larger than 16 MiB"), std::string::npos) << r.err;

    const std::string command =
        std::string("timeout 120 ") + CRYSTAL_BIN_DIR + "/crystal-sim --save-dir " + dir.path +
        " --frames 1 --input - </dev/zero >/dev/null 2>" + dir.path + "/err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir.path + "/err");
    const std::string said{std::istreambuf_iterator<char>(err), {}};
    EXPECT_NE(said.find("--input: standard input is larger than"), std::string::npos) << said;

    r = cli({"--save-dir", dir.path, "--room", ""});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "crystal-sim: --room: the room name is empty\n");
    EXPECT_EQ(r.out, "");
}

// What a message quotes from its input is short and escaped: one line whatever it was given.
TEST(RunnerLimits, MessagesQuoteTheirInputShortAndEscaped) {
    using namespace std::string_literals;
    const std::string huge(100'000, 'r');
    const std::vector<std::string> odd = {huge, "room\nsecond line", "a\0b"s,
                                          "\xff\xfer\0o\0o\0m\0"s, "\x1b[31mred"};
    std::vector<std::vector<std::string>> cases;
    for (const std::string& v : odd) {
        for (const char* option : {"--room", "--entities", "--shift", "--frames", "--seed"})
            cases.push_back({option, v});
        cases.push_back({"--set", v + "=1"});
        cases.push_back({"--set", v});
        cases.push_back({"--" + v});
    }
    test::SaveDir dir;
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(engine::quote(args[0] + " " + (args.size() > 1 ? args[1] : "")));
        args.insert(args.begin(), {"--save-dir", dir.path});
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_LT(r.err.size(), 200u) << engine::quote(r.err, 200);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << engine::quote(r.err, 200);
        EXPECT_EQ(r.err.find_first_of("\0\x1b\xff"s), std::string::npos)
            << engine::quote(r.err, 200);
    }
    EXPECT_NE(cli({"--save-dir", dir.path, "--room", "a\nb"}).err.find("'a\\nb'"),
              std::string::npos);

    // A script's words likewise.
    for (const std::string& v : odd) {
        for (const std::string& line : {v + " down", "1 " + v, "1 move 1 " + v, "@ " + v}) {
            try {
                sim::parse_script(line + "\n");
                ADD_FAILURE() << "parsed";
            } catch (const sim::ScriptError& e) {
                const std::string what = e.what();
                EXPECT_LT(what.size(), 200u) << engine::quote(what, 200);
                EXPECT_EQ(what.find_first_of("\n\0\x1b\xff"s), std::string::npos)
                    << engine::quote(what, 200);
            }
        }
    }
}

// A byte order mark that an editor put at the start of a script is not part of its first line.
TEST(RunnerLimits, AByteOrderMarkDoesNotSpoilTheFirstLine) {
    const std::string bom = "\xEF\xBB\xBF";
    test::SaveDir dir;
    std::ofstream(dir.path + "/shared.route") << bom + "#! mark go\n2 up\n";
    const std::string path = dir.path + "/input.script";
    const std::string text = bom + "0 down\n#! include shared.route from go\n";
    std::ofstream(path) << text;
    const sim::Script s = sim::parse_script(text, path);
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].frame, 0);
    EXPECT_EQ(s.events[1].frame, 2);
    const CliResult r = cli({"--save-dir", dir.path, "--input", path});
    EXPECT_EQ(r.status, 0) << r.err;
}

// A run without --save-dir leaves no folder behind, and its store writes there no more.
TEST(RunnerLimits, TheTemporarySaveFolderGoesWithTheRun) {
    test::SaveDir dir;
    const std::string tmp = dir.path + "/tmp";
    std::filesystem::create_directory(tmp);
    const char* old = std::getenv("TMPDIR");
    const std::string before = old ? old : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const CliResult r = cli({"--room", "room_settings", "--frames", "3"});
    {
        sim::Sim s(sim::Options{});
        s.run_until(2);
        state::Save();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp), {}), 1);
    }
    state::Save();
    if (old)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp), {}), 0);
}

// Options made in code (a replay's or a route's start) may name a value no game state has: the
// run refuses to start and leaves no folder behind, where it once wrote through a null pointer.
TEST(RunnerLimits, AStartValueWithNoSuchNameIsRefused) {
    test::SaveDir dir;
    sim::Options o;
    o.save_dir = dir.path;
    o.room = "room_settings";
    o.sets = {{"no_such_value", 1}};
    try {
        sim::Sim s(o);
        ADD_FAILURE() << "the run started";
    } catch (const sim::OptionError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_value"), std::string::npos) << e.what();
    }
}

}  // namespace
