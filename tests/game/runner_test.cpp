// The headless runner's contract: options, script errors, dumps and determinism.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/random.h"
#include "tests/game/sim_fixture.h"

namespace {

struct CliResult {
    int status;
    std::string out, err;
};

// Runs the command line in process and keeps what it prints. Being in an unnamed namespace, it can
// share its name with helpers in other test files.
CliResult cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = sim::run_cli(args, out, err);
    return {status, out.str(), err.str()};
}

// The stream is a temporary, closed at the end of its statement, so the file is complete before
// the path is returned. A second call with the same directory overwrites the first script.
std::string write_script(const test::SaveDir& dir, const std::string& text) {
    const std::string path = dir.path + "/input.script";
    std::ofstream(path) << text;
    return path;
}

TEST(Runner, BadScriptLinesExitWithStatusTwoNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 move 1\n", ":1: 'move' takes 2 argument(s)"},
        {"# fine\n5 jump\n", ":2: unknown event 'jump'"},
        {"x down\n", ":1: 'x' is not a frame number"},
        {"-3 down\n", ":1: '-3' is not a frame number"},
        {"1 glide 3 4 0\n", ":1: '0' is not a frame count"},
        {"1 key space\n", ":1: unknown key 'space'"},
        {"1 answer maybe\n", ":1: answer takes yes or no"},
        {"1 move 1 z\n", ":1: 'z' is not a number"},
        {"7\n", ":1: missing event"},
    };
    for (auto [text, message] : cases) {
        test::SaveDir dir;
        const std::string path = write_script(dir, text);
        CliResult r = cli({"--save-dir", dir.path, "--input", path});
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_NE(r.err.find(path + message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Runner, ScriptParserSurvivesGarbage) {
    // Random lines built from the script's own words and from noise: every one is either an
    // event or a ScriptError, never a crash.
    engine::Random rng(99);
    const char* words[] = {
        "0",   "12",        "-1",      "move",    "glide", "down",          "up",
        "tap", "key",       "holdkey", "answer",  "yes",   "left",          "enter",
        "1e9", "nan",       "#",       "\t",      "",      "9999999999999", "@",
        "+3",  "room_test", "#!",      "include", "mark",  "from",          "until"};
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        const int n = rng.whole(0, 6);
        for (int k = 0; k < n; ++k) {
            if (rng.chance(8))  // noise, but no line break
                line += static_cast<char>(rng.whole(11, 255));
            else
                line += words[rng.whole(0, static_cast<int>(std::size(words)) - 1)];
            line += ' ';
        }
        try {
            sim::parse_script(line + "\n");
        } catch (const sim::ScriptError& e) {
            // rfind with position 0 matches only at the start. "script" is the name the parser
            // uses when it is given none, and an accepted line needs no further check.
            EXPECT_EQ(std::string(e.what()).rfind("script:1: ", 0), 0u) << e.what();
        }
    }
}

TEST(Runner, BadOptionsExitWithStatusTwo) {
    // Each case breaks one thing: a value that is missing, one that is not a number, a name that
    // is not known, a --set without '=', a --screenshot without its file.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},          {"--frames", "ten"},  {"--set", "nonsense=1"},
        {"--set", "lech"},     {"--room", "room_x"}, {"--entities", "no_kind"},
        {"--screenshot", "5"}, {"--bogus"},          {"--input", "/no/such/file"},
        {"--shift", "x"},
    };
    for (const auto& args : cases) {
        test::SaveDir dir;
        auto with_dir = args;
        // Put in front, not at the end: otherwise the lone "--frames" would be followed by
        // "--save-dir" and no longer lack a value.
        with_dir.insert(with_dir.begin(), {"--save-dir", dir.path});
        CliResult r = cli(with_dir);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("crystal-sim: "), std::string::npos) << r.err;
    }
}

TEST(Runner, HelpDocumentsEveryOptionAndEvent) {
    CliResult r = cli({"--help"});
    EXPECT_EQ(r.status, 0);
    // Only looks for the words anywhere in the help. A new option or event is not covered until it
    // is added to this list.
    for (const char* word :
         {"--save-dir", "--room", "--set", "--seed", "--input", "--frames", "--dump-at",
          "--entities", "--screenshot", "--shift", "glide", "holdkey", "answer", "tap", "rdown",
          "@ ROOM", "@ +N", "#! include FILE [from MARK] [until MARK]", "#! mark MARK"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(Runner, DumpsAfterEachAskedFrameAndTheLastWithTheRoomsStateAndEntities) {
    test::SaveDir dir;
    // Written before the run so that the dump can show it was loaded: the 12 here comes back as
    // "death":12, beside the lech given by --set.
    dir.write("[death]\ndeath=12\n");
    CliResult r = cli({"--save-dir", dir.path, "--room", "room_titleroom", "--set", "lech=3",
                       "--frames", "20", "--dump-at", "4", "--entities", "start_start"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, last, extra;
    std::getline(lines, first);
    std::getline(lines, last);
    // Two dumps and no more, one for the frame asked for and one for the last.
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_NE(first.find("\"frame\":4,"), std::string::npos);
    // Frames count from 0, so 20 of them end on frame 19.
    EXPECT_NE(last.find("\"frame\":19,"), std::string::npos);
    for (const char* part :
         {"\"room\":\"room_titleroom\"", "\"lech\":3", "\"death\":12", "\"kinds\":{",
          "\"start_start\":1", "\"crystals\":[]", "\"music\":null", "\"sounds\":[]",
          "\"cursor\":", "\"dialogs\":[]", "\"entities\":[{\"kind\":\"start_start\"",
          "\"timers\":[1,-1,", "\"fields\":{\"counter\":"})
        EXPECT_NE(last.find(part), std::string::npos) << part << "\n" << last;
}

TEST(Runner, SameSeedAndInputGiveTheSameDumps) {
    auto run = [](const std::string& seed) {
        // A directory for each run, so that progress saved by one cannot change the next.
        test::SaveDir dir;
        const std::string path =
            write_script(dir, "3 move 100 100\n4 glide 600 300 20\n30 down\n31 up\n");
        return cli({"--save-dir", dir.path, "--seed", seed, "--input", path, "--dump-at", "10",
                    "--entities", "start_mountains_2"})
            .out;
    };
    const std::string a = run("42");
    EXPECT_EQ(a, run("42"));
    // Two equal dumps would prove little if the script had done nothing; reaching the title room
    // shows that the press took effect.
    EXPECT_NE(a.find("\"room\":\"room_titleroom\""), std::string::npos)
        << "the press skipped the splash";
}

TEST(Runner, GlideArrivesOnTimeAndADoubleTapIsARightPress) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_test");
    o.sets = {{"skins_choose", 5}};  // a right press turns the star to its other form
    sim::Sim s(o);
    test::script(s,
                 "0 move 0 0\n1 glide 100 50 4\n20 tap 10 10\n24 tap 20 15\n40 tap 500 500\n45 tap "
                 "900 100\n");
    // Frames 0 to 2 have run. The glide starts on frame 1, so on frame 2 it is one step of four
    // along: 100 / 4 = 25. It arrives on frame 5, the last one run by the next call.
    s.run_until(3);
    EXPECT_DOUBLE_EQ(s.world().input().pointer_x, 25);
    s.run_until(6);
    EXPECT_DOUBLE_EQ(s.world().input().pointer_x, 100);
    EXPECT_DOUBLE_EQ(s.world().input().pointer_y, 50);
    // A plain pointer into the world, kept across the frames below, so the star must survive the
    // whole test.
    auto* star = test::first(s, "game_crystal_mobile");
    ASSERT_NE(star, nullptr);
    // Stops before frame 24 runs, so only the first tap has been played.
    s.run_until(24);
    EXPECT_EQ(star->frame, 0) << "a single tap is a left click";
    // Frame 24 plays the second tap, 4 frames after the first and 10 by 5 away. The later pair is
    // 5 frames apart but 400 away on both axes, so distance is what keeps it from being a right
    // press.
    s.run_until(25);
    EXPECT_EQ(star->frame, 1) << "the second quick tap nearby is a right press";
    s.run_until(60);
    EXPECT_EQ(star->frame, 1) << "two taps far apart are two clicks";
    EXPECT_EQ(test::field(*star, "dead"), 0) << "taps without motion do not drag the crystal";
}

TEST(Runner, ScreenshotWritesAPicture) {
    test::SaveDir dir;
    const std::string png = dir.path + "/shot.png";
    // The argument is FRAME:FILE. Frame 2 is the last of the three that run.
    CliResult r = cli({"--save-dir", dir.path, "--room", "room_titleroom", "--frames", "3",
                       "--screenshot", "2:" + png});
    ASSERT_EQ(r.status, 0) << r.err;
    // Must stop the test if the file is missing, because file_size throws in that case.
    ASSERT_TRUE(std::filesystem::exists(png));
    // A rough size check that rules out an empty file; what the picture shows is not compared.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace
