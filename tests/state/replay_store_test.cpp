// The replays folder: the last runs and each level's best are kept, damaged or foreign files
// are skipped with one line each, and the progress file is never touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "state/replay_store.h"

namespace {

namespace fs = std::filesystem;
using state::Replay;
using state::ReplayStore;

// Gives each test a directory of its own, named after the test, with the store's folder at replays
// below it. Files can be planted with write() before a store is opened, and calling open() again
// on the same directory stands for the next start of the game, which knows only what reached the
// disk.
struct ReplayStoreTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("crystal_replays_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since old files would shift the
        // run numbers and change the bests.
        fs::remove_all(dir);
        // Makes only the parent. The replays folder is left out, so a test that plants nothing
        // also shows that the store creates it.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path folder() const { return dir / "replays"; }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories(folder());
        std::ofstream(folder() / name, std::ios::binary) << text;
    }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Directory order is unspecified, so the names are sorted before they are compared. A folder
    // that does not exist gives an empty list.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (fs::exists(folder()))
            for (auto& e : fs::directory_iterator(folder())) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The content hash is set before the store is handed out, because a best counts only for the
    // content it was played on.
    ReplayStore open() const {
        ReplayStore s(dir.string());
        s.set_content(content);
        return s;
    }
    // Equal to the hash in run(). A test that needs other content changes this before calling
    // open().
    std::string content = "00000000000000aa";
};

// A time above zero makes a completed run, and zero makes a death. The frame count is time + 40,
// so the time always lies within the run.
Replay run(const std::string& name, long time) {
    Replay r;
    r.content = "00000000000000aa";
    r.run = name;
    r.outcome = time > 0 ? "completed" : "death";
    r.time = time;
    r.room = "room_level_" + name + "_1";
    r.random = {1, 2, 3, 4};
    r.frames = time > 0 ? time + 40 : 50;
    r.rooms = {{0, r.room}};
    return r;
}

TEST_F(ReplayStoreTest, KeepsTheLastRunsAndTheBestOfEachLevel) {
    ReplayStore s = open();
    // Odd runs are deaths. Even ones finish in 300 - i frames, each faster than the last, down to
    // 276 at i = 24.
    for (int i = 0; i < 25; ++i) s.keep(run("beginning", i % 2 ? 0 : 300 - i));
    s.keep(run("origin", 400));
    std::vector<std::string> want;
    // With the origin run 26 have been kept, and the last twenty are numbers 7 to 26.
    for (int n = 7; n <= 26; ++n) want.push_back("run-" + std::to_string(n) + ".replay");
    want.push_back("best-beginning.replay");
    want.push_back("best-origin.replay");
    // Sorted as text, where run-10 comes before run-7, to match names().
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names(), want);
    ASSERT_NE(s.best("beginning"), nullptr);
    EXPECT_EQ(s.best("beginning")->time, 276);  // the fastest of the even runs
    EXPECT_EQ(s.best("origin")->time, 400);
    EXPECT_EQ(s.best("neon"), nullptr);

    // A slower run leaves the best as it was; the next start reads the best back.
    s.keep(run("origin", 500));
    ReplayStore again = open();
    ASSERT_NE(again.best("origin"), nullptr);
    EXPECT_EQ(again.best("origin")->time, 400);
    again.keep(run("origin", 20));
    EXPECT_EQ(again.best("origin")->time, 20);
    EXPECT_EQ(names().size(), 22u);  // still twenty runs and two bests
}

TEST_F(ReplayStoreTest, ABestOfOtherContentIsNoBest) {
    open().keep(run("beginning", 300));
    content = "00000000000000bb";
    ReplayStore s = open();
    EXPECT_EQ(s.best("beginning"), nullptr);
    // At 900 this is slower than the 300 on disk, yet it becomes the best because the older one
    // belongs to other content.
    Replay slower = run("beginning", 900);
    slower.content = content;
    s.keep(slower);
    ASSERT_NE(s.best("beginning"), nullptr);
    EXPECT_EQ(s.best("beginning")->time, 900);
}

TEST_F(ReplayStoreTest, AnUnfinishedRunIsWrittenAgainUnderItsName) {
    ReplayStore s = open();
    const std::string name = s.keep(run("beginning", 0));
    // Passing the name from the first keep replaces that file, so one run ends up as one file and
    // not as a death plus a completion.
    EXPECT_EQ(s.keep(run("beginning", 200), name), name);
    EXPECT_EQ(names(), (std::vector<std::string>{"best-beginning.replay", name}));
    EXPECT_NE(read(folder() / name).find("#! outcome completed"), std::string::npos);
}

TEST_F(ReplayStoreTest, SkipsDamagedAndForeignFilesWithOneLineEach) {
    write("best-origin.replay", state::render_replay(run("origin", 100)));
    write("best-neon.replay", state::render_replay(run("neon", 100)).substr(0, 60));  // cut
    // The name says ball but the replay inside is of story, so it must count as a best for
    // neither.
    write("best-ball.replay", state::render_replay(run("story", 100)));  // another's best
    write("run-3.replay", "\x89PNG\r\n");
    write("holiday.jpg", "JFIF");
    write("ghost", "maybe\n");
    write("run-4.replay.tmp", "half a write");
    // A directory with a run's name: it cannot be read as a replay, but its number still counts as
    // taken.
    fs::create_directories(folder() / "run-5.replay");
    ::testing::internal::CaptureStderr();
    // Opened while stderr is captured, since the lines about skipped files are written during the
    // opening.
    ReplayStore s = open();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(s.best("origin"), nullptr);
    EXPECT_EQ(s.best("neon"), nullptr);
    EXPECT_EQ(s.best("ball"), nullptr);
    EXPECT_EQ(s.best("story"), nullptr);
    EXPECT_TRUE(s.ghost());  // a damaged switch reads as on
    int lines = 0;
    for (char c : err) lines += c == '\n';
    EXPECT_EQ(lines, 6) << err;  // neon, ball, run-3, holiday.jpg, ghost, run-5; not the .tmp
    for (const char* name :
         {"best-neon", "best-ball", "run-3.replay", "holiday.jpg", "ghost", "run-5.replay"})
        EXPECT_NE(err.find(name), std::string::npos) << name << " in " << err;
    // The next run comes after the numbers seen, so nothing there is written over.
    EXPECT_EQ(s.keep(run("origin", 0)), "run-6.replay");
}

TEST_F(ReplayStoreTest, TheGhostSwitchIsKeptBesideTheReplays) {
    {
        ReplayStore s = open();
        // With no switch file yet, the ghost is on.
        EXPECT_TRUE(s.ghost());
        s.set_ghost(false);
    }
    // Read after the first store is gone, straight from the disk, so it shows the saved form and
    // not a value in memory.
    EXPECT_EQ(read(folder() / "ghost"), "0\n");
    EXPECT_FALSE(open().ghost());
    EXPECT_FALSE(fs::exists(dir / "fx_fending.dll"));
}

TEST_F(ReplayStoreTest, AFileInTheFolderPlaceKeepsReplaysInMemory) {
    std::ofstream(dir / "replays") << "not a folder";
    ::testing::internal::CaptureStderr();
    ReplayStore s = open();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.memory_only());
    EXPECT_NE(err.find("not a folder"), std::string::npos) << err;
    s.keep(run("origin", 50));  // no crash, and the best still counts for this run
    EXPECT_NE(s.best("origin"), nullptr);
    // The file in the way keeps its text even after a run was kept.
    EXPECT_EQ(read(dir / "replays"), "not a folder");
}

TEST_F(ReplayStoreTest, ReadsOnlyRegularFilesOfBoundedSize) {
    std::string why;
    EXPECT_FALSE(state::read_replay_file(dir, &why));
    EXPECT_EQ(why, "not a regular file");
    {
        std::ofstream big(dir / "big.replay", std::ios::binary);
        big << "#! replay 1\n";
        // Seeking past the limit and writing one byte makes an oversized file without filling a
        // buffer of that size. The inner block closes the stream, so the full size is on disk
        // before the read.
        big.seekp(static_cast<std::streamoff>(state::kMaxReplayBytes) + 10);
        big << "x";
    }
    EXPECT_FALSE(state::read_replay_file(dir / "big.replay", &why));
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
    EXPECT_FALSE(state::read_replay_file(dir / "missing.replay", &why));
}

}  // namespace
