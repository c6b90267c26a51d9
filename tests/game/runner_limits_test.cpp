// The runner at the edges of its input: huge frame numbers and counts, scripts that are not
// files. Every one is a clear error or a run, never an overflow.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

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

}  // namespace
