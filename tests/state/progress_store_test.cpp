// The progress file: what it holds, how it survives bad files, bad disks and cut-off writes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"
#include "state/progress_store.h"
#include "tests/state/progress_fixture.h"

namespace {

using namespace progress_test;

TEST_F(ProgressStoreTest, EverySavedValueComesBack) {
    GameState saved;
    // The values run -2, 1, 4, 7 and so on: all different, one negative and none 0, so they cannot
    // be mistaken for the zeros that back starts with. Death is then raised to the largest int32
    // to cover the upper end.
    double v = -5;
    for (const SavedKey& k : state::saved_keys()) saved[k.value] = (v += 3);
    saved.death = 2147483647;
    ProgressStore store(dir_.string());
    ASSERT_TRUE(store.Save(saved));

    GameState back = saved_values_set_to(0);
    // Neither field is in the table of saved keys, so both must come through Load as they are set
    // here.
    back.mobile = 0;
    back.lech = 4;
    testing::internal::CaptureStderr();
    store.Load(back);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const SavedKey& k : state::saved_keys()) {
        EXPECT_EQ(back[k.value], saved[k.value]) << k.section << " " << k.key;
    }
    // Values outside the file are not Load's business.
    EXPECT_EQ(back.mobile, 0);
    EXPECT_EQ(back.lech, 4);
}

TEST_F(ProgressStoreTest, ProgramStoreSavesAndLoadsTheGameState) {
    // The functions in this test work on one state shared by the whole program, so it is reset at
    // the start and again at the end to leave nothing behind for other tests.
    state::reset();
    // Neither of the two nested folders exists yet; the save has to create both.
    state::set_save_dir((dir_ / "nested" / "saves").string());
    *state::g().find("neon_crown") = 1;
    state::g().steaks_xianbei = 12;
    state::Save();
    state::reset();
    // A value that differs from both the default and the saved 12 shows that Load overwrites
    // memory and does not just fill in what is unset.
    state::g().steaks_xianbei = 3;
    state::Load();
    EXPECT_EQ(*state::g().find("neon_crown"), 1);
    EXPECT_EQ(state::g().steaks_xianbei, 12);

    // Without a directory nothing touches disk and Load keeps what memory holds.
    state::set_save_dir("");
    state::g().death = 9;
    state::death_save();
    state::Save();
    state::Load();
    EXPECT_EQ(state::g().death, 9);
    EXPECT_EQ(state::g().steaks_xianbei, 12);
    state::reset();
}

TEST_F(ProgressStoreTest, FileListsAllKeysInTableOrderAsWholeNumbers) {
    GameState gs;
    // These three cover the conversion to whole numbers: 2.6 rounds to 3, -2.5 rounds away from
    // zero to -3, and 1e12 is held at the int32 maximum 2147483647.
    gs.death = 2.6;
    gs.steaks_star = -2.5;
    gs.cl_speed = 1e12;
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));

    std::vector<std::string> expected;
    std::string_view section;
    for (const SavedKey& k : state::saved_keys()) {
        if (k.section != section) {
            if (!section.empty()) expected.push_back("");
            expected.push_back("[" + std::string(k.section) + "]");
            section = k.section;
        }
        // The other values were left as GameState sets them, so each is expected to be written as
        // its default.
        std::string value = k.name == "death"         ? "3"
                            : k.name == "steaks_star" ? "-3"
                            : k.name == "cl_speed"    ? "2147483647"
                            : k.missing == 1          ? "1"
                                                      : "0";
        expected.push_back(std::string(k.key) + " = " + value);
    }
    // The file ends in one blank line, which lines_of returns as a last empty entry.
    expected.push_back("");
    EXPECT_EQ(lines_of(read()), expected);
}

TEST_F(ProgressStoreTest, MissingFileGivesSoundOnAndEverythingElseZero) {
    testing::internal::CaptureStderr();
    // load fills the state with 77 first, so the defaults seen below were put there by Load. A
    // missing file is the normal first start and gives no warning.
    GameState gs = load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const SavedKey& k : state::saved_keys()) {
        double expected = k.name == "music" || k.name == "sounds" ? 1 : 0;
        EXPECT_EQ(gs[k.value], expected) << k.key;
    }
}

TEST_F(ProgressStoreTest, FileWithOnlyDeathKeepsTheCount) {
    write("[death]\ndeath=5\n");
    testing::internal::CaptureStderr();
    GameState gs = load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const SavedKey& k : state::saved_keys()) {
        // The keys missing from the file take their defaults in silence; a warning is for values
        // that are there but cannot be read.
        EXPECT_EQ(gs[k.value], k.name == "death" ? 5 : k.missing) << k.key;
    }
}

struct ValueCase {
    const char* text;
    bool whole;
    double value;  // when whole
};

TEST_F(ProgressStoreTest, ValuesThatAreNotWholeInt32NumbersReadAsDefaults) {
    // The int32 limits are tried from both sides: 2147483647 is read and 2147483648 is not. A
    // number is not cut out of longer text either, so "5 ; five" is refused whole and not read as
    // 5. A sign and leading zeros are allowed.
    const ValueCase cases[] = {
        {"abc", false, 0},
        {"1.5", false, 0},
        {"99999999999", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
        {"5 ; five", false, 0},
        {"- 4", false, 0},
        {"999999999999999999999999999", false, 0},
        {"-3", true, -3},
        {"+4", true, 4},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648.0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string("value \"") + c.text + "\"");
        // The same text goes to a key whose default is 0 and to one whose default is 1, which
        // tells "uses the default" from "uses zero". The death line after them shows that a bad
        // value does not stop the rest from loading.
        write(std::string("[steaks]\nsteaks_xianbei = ") + c.text +
              "\n[settings]\nmusic = " + c.text + "\n[death]\ndeath = 6\n");
        testing::internal::CaptureStderr();
        GameState gs = load();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gs.steaks_xianbei, c.whole ? c.value : 0);
        EXPECT_EQ(gs.music, c.whole ? c.value : 1);
        EXPECT_EQ(gs.death, 6);
        if (c.whole) {
            EXPECT_EQ(err, "");
        } else {
            // One line per bad key, each naming the file and where in it.
            const auto lines = lines_of(err);
            // This has to be an ASSERT, since the lines are indexed next. They come in file order:
            // steaks first, then settings.
            ASSERT_EQ(lines.size(), 2u) << err;
            EXPECT_NE(lines[0].find(std::string(state::kProgressFileName)), std::string::npos);
            EXPECT_NE(lines[0].find("[steaks] steaks_xianbei"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("using 0"), std::string::npos) << lines[0];
            EXPECT_NE(lines[1].find("[settings] music"), std::string::npos) << lines[1];
            EXPECT_NE(lines[1].find("using 1"), std::string::npos) << lines[1];
        }
    }
}

TEST_F(ProgressStoreTest, SaveKeepsKeysAndSectionsItDoesNotKnow) {
    write("[level]\norigin = 1\nfuture_level = 9\n[extra]\nthing = some text\n[death]\ndeath=2\n");
    GameState gs = load();
    *gs.find("origin") = 0;  // a save replaces known keys with memory
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));

    const auto lines = lines_of(read());
    // Gives the index of a line, or the number of lines when it is absent. Below, less than size()
    // therefore means present and equal to size() means gone.
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // The unknown key has to stay inside its own section: after [level] and before [diamond], the
    // next header written. Anywhere else it would belong to another section.
    EXPECT_LT(at("future_level = 9"), at("[diamond]"));
    EXPECT_GT(at("future_level = 9"), at("[level]"));
    EXPECT_LT(at("[extra]"), static_cast<long>(lines.size()));
    EXPECT_EQ(at("thing = some text"), at("[extra]") + 1);
    EXPECT_LT(at("origin = 0"), static_cast<long>(lines.size()));
    EXPECT_EQ(at("origin = 1"), static_cast<long>(lines.size()));
    EXPECT_EQ(load().death, 2);
}

TEST_F(ProgressStoreTest, DeathSaveLeavesOtherValuesAsTheFileHasThem) {
    ProgressStore store(dir_.string());
    GameState gs;
    ASSERT_TRUE(store.Save(gs));

    *gs.find("neon_diamond") = 1;  // picked up in this run
    gs.death = 3;
    ASSERT_TRUE(store.death_save(gs));
    // The diamond was set in memory but not yet saved, so the count reaches the disk without it.
    // The full Save that follows writes both.
    GameState on_disk = load();
    EXPECT_EQ(on_disk.death, 3);
    EXPECT_EQ(*on_disk.find("neon_diamond"), 0);

    ASSERT_TRUE(store.Save(gs));
    EXPECT_EQ(*load().find("neon_diamond"), 1);
}

TEST_F(ProgressStoreTest, DeathSaveWritesNothingButTheCount) {
    ProgressStore store(dir_.string());
    GameState gs = saved_values_set_to(1);
    gs.death = 1;
    ASSERT_TRUE(store.death_save(gs));
    // With no file to start from, death_save writes its own section alone. The other values, all 1
    // in memory, must not slip in.
    EXPECT_EQ(read(), "[death]\ndeath = 1\n\n");

    write("[level]\norigin = abc\nmystery = 4\n[death]\ndeath = 1\n");
    gs.death = 2;
    ASSERT_TRUE(store.death_save(gs));
    // Even a value Load could not use, "abc", stays as spelt, because this save does not replace
    // it. The one change besides the count is the blank line put between sections.
    EXPECT_EQ(read(), "[level]\norigin = abc\nmystery = 4\n\n[death]\ndeath = 2\n\n");
}

TEST_F(ProgressStoreTest, UnwritableSaveDirectoryKeepsTheGameGoing) {
    write("not a directory");
    // The progress file's own name is made a directory inside holder, so that folder is fine but
    // the file can neither be read nor replaced.
    fs::create_directories(dir_ / "holder" / state::kProgressFileName);
    const fs::path bad_dirs[] = {
        file() / "saves",  // a directory under a regular file cannot be made
        dir_ / "holder",   // the progress file's name is taken by a directory
    };
    for (const fs::path& bad : bad_dirs) {
        SCOPED_TRACE(bad.string());
        ProgressStore store(bad.string());
        GameState gs;
        *gs.find("neon") = 1;
        gs.death = 4;
        const GameState before = gs;
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW({
            EXPECT_FALSE(store.Save(gs));
            EXPECT_FALSE(store.death_save(gs));
            EXPECT_FALSE(store.Save(gs));
        });
        const std::string err = testing::internal::GetCapturedStderr();
        // Three failed saves in a row share one message. It promises another try, unlike the
        // "memory only" message for a file that cannot be read.
        EXPECT_EQ(lines_of(err).size(), 1u) << err;
        EXPECT_NE(err.find("the next save tries again"), std::string::npos) << err;
        // Goes through all named values, not just the saved ones, to show that a failed save
        // leaves the state in memory as it was.
        for (const auto& v : state::named_values()) {
            EXPECT_EQ(gs[v.value], before[v.value]) << v.name;
        }
        EXPECT_FALSE(fs::exists(bad / "fx_fending.dll.tmp"));
    }
    EXPECT_EQ(read(), "not a directory");
}

// Writes half of what it is given, then fails as a full disk would.
bool half_then_disk_full(int fd, const char* data, std::size_t size) {
    state::write_all(fd, data, size / 2);
    // errno is set last, since the real write before it could change it.
    errno = ENOSPC;
    return false;
}

TEST_F(ProgressStoreTest, FailedWriteLeavesTheOldFileWhole) {
    GameState gs;
    *gs.find("ball") = 1;
    // The old file is written with the normal writer, so there is something whole to lose when the
    // failing store takes over.
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    const std::string old_file = read();

    ProgressStore failing(dir_.string(), half_then_disk_full);
    *gs.find("sky") = 1;
    gs.death = 10;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(failing.Save(gs));
    EXPECT_FALSE(failing.death_save(gs));
    EXPECT_EQ(lines_of(testing::internal::GetCapturedStderr()).size(), 1u);
    EXPECT_EQ(read(), old_file);
    EXPECT_FALSE(fs::exists(temp_file()));
    // One entry means the progress file and nothing else, so a leftover under some other name
    // would be caught as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Writes half of what it is given, then the process dies mid-write.
bool half_then_killed(int fd, const char* data, std::size_t size) {
    // Half the bytes really reach the file before the exit below. _exit runs no destructors, so
    // the store has no chance to tidy up, much as in a real kill. Its code 9 tells the parent that
    // the writer was reached.
    state::write_all(fd, data, size / 2);
    ::_exit(9);
}

TEST_F(ProgressStoreTest, ProcessKilledMidWriteLeavesTheOldFileWhole) {
    GameState gs;
    *gs.find("story") = 1;
    gs.death = 1;
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    const std::string old_file = read();

    *gs.find("story_crown") = 1;
    gs.death = 2;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If Save returned without calling the writer, the child would leave with 0 and the check
        // for 9 would fail. The later checks therefore cannot pass just because no write was
        // tried.
        ProgressStore(dir_.string(), half_then_killed).Save(gs);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);

    EXPECT_EQ(read(), old_file);
    GameState back = load();
    // Both values are from the first save: the half-written crown and count stayed out of the real
    // file.
    EXPECT_EQ(*back.find("story_crown"), 0);
    EXPECT_EQ(back.death, 1);

    // The leftover temporary file is simply replaced by the next write.
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    EXPECT_FALSE(fs::exists(temp_file()));
    EXPECT_EQ(*load().find("story_crown"), 1);
}

TEST_F(ProgressStoreTest, OrdinaryIniReaderReadsTheFile) {
    // Without an interpreter the check is skipped, not failed.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // Mixed case and foreign keys must not turn into duplicates.
    write("[Level]\nOrigin=1\nlater = 2\n[Extra]\nk = v\n[death]\nDEATH = 3\n");
    GameState gs = load();
    // Section and key names match whatever their case: [Level] Origin is the table's origin, and
    // DEATH is its death.
    EXPECT_EQ(*gs.find("origin"), 1);
    EXPECT_EQ(gs.death, 3);
    double v = 0;
    for (const SavedKey& k : state::saved_keys()) gs[k.value] = v++;
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    // The header comes out in the table's spelling. configparser treats [Level] and [level] as two
    // sections, so leaving the old header in place would split the values.
    ASSERT_EQ(read().substr(0, 7), "[level]");

    const fs::path script = dir_ / "read.py";
    const fs::path dump = dir_ / "dump.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before python3 starts. configparser raises an error for a section or key
    // given twice, which makes the command below fail.
    std::ofstream(script) << "import configparser, sys\n"
                             "c = configparser.ConfigParser(interpolation=None)\n"
                             "with open(sys.argv[1], encoding='utf-8') as f:\n"
                             "    c.read_file(f)\n"
                             "with open(sys.argv[2], 'w') as out:\n"
                             "    for s in c.sections():\n"
                             "        for k, v in c.items(s):\n"
                             "            out.write(s + ' ' + k + ' ' + v + '\\n')\n";
    const std::string command =
        "python3 '" + script.string() + "' '" + file().string() + "' '" + dump.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<std::string> expected;
    for (const SavedKey& k : state::saved_keys()) {
        expected.push_back(std::string(k.section) + " " + std::string(k.key) + " " +
                           std::to_string(static_cast<int>(gs[k.value])));
        // starrysky is the last known key of [level], and the foreign key is written after the
        // known ones of its section.
        if (k.section == "level" && k.key == "starrysky") expected.push_back("level later 2");
    }
    // An unknown section follows all known ones and keeps its own capital letter.
    expected.push_back("Extra k v");
    std::ifstream in(dump);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    EXPECT_EQ(got, expected);
}

// One expected line of the table. The pointers are not owned: they point at literals or at strings
// held in names, which must outlive the rows.
struct Row {
    const char* section;
    const char* key;
    const char* value;
    double missing;
};

// The layout other copies of the game read: it must never drift.
TEST(ProgressFileFormat, NineSectionsSixtyNineKeysWithTheirDefaults) {
    std::vector<Row> expected;
    const char* levels[] = {"beginning", "origin", "memories", "story",
                            "neon",      "ball",   "sky",      "starrysky"};
    // A deque does not move its elements when it grows at the end. In a vector, growth could move
    // short strings and leave the earlier pointers dangling.
    std::deque<std::string> names;  // keeps the c_str() of built names alive
    auto keep = [&names](std::string s) { return names.emplace_back(std::move(s)).c_str(); };
    for (const char* l : levels) expected.push_back({"level", l, l, 0});
    // The key repeats in each section while the name of the value does not: neon under [diamond]
    // is neon_diamond and under [crown] neon_crown.
    for (const char* l : levels)
        expected.push_back({"diamond", l, keep(std::string(l) + "_diamond"), 0});
    for (const char* l : levels)
        expected.push_back({"crown", l, keep(std::string(l) + "_crown"), 0});
    for (const char* s :
         {"steaks_xianbei", "steaks_rainbowcat", "steaks_nightmare", "steaks_cloud", "steaks_star",
          "steaks_origin", "steaks_ball", "steaks_story", "steaks_sky", "steaks_starrysky"}) {
        expected.push_back({"steaks", s, s, 0});
    }
    expected.push_back({"settings", "music", "music", 1});
    expected.push_back({"settings", "sounds", "sounds", 1});
    for (const char* s : {"nightmare", "rainbowcat", "mengnan", "cloud", "star"}) {
        expected.push_back({"skinsn", s, s, 0});
    }
    // Here the suffix is part of the key too: neon_crown in the file is the value ac_neon_crown.
    // Three suffixes over eight levels give 24 rows.
    for (const char* suffix : {"", "_diamond", "_crown"}) {
        for (const char* l : levels) {
            const std::string key = std::string(l) + suffix;
            expected.push_back({"achievementn", keep(key), keep("ac_" + key), 0});
        }
    }
    expected.push_back({"challengen", "dark", "cl_dark", 0});
    expected.push_back({"challengen", "speed", "cl_speed", 0});
    expected.push_back({"challengen", "yaohuang", "cl_yaohuang", 0});
    expected.push_back({"death", "death", "death", 0});

    const auto table = state::saved_keys();
    // Both sizes are asserted before the loop indexes expected with the table's positions. The sum
    // is 24 for level, diamond and crown, then 10, 2, 5, 24, 3 and 1, which makes 69.
    ASSERT_EQ(table.size(), 69u);
    ASSERT_EQ(expected.size(), 69u);
    std::set<std::string_view> sections;
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows are compared by position, so a swap of two keys fails even if the set of keys is
        // unchanged.
        EXPECT_EQ(table[i].section, expected[i].section);
        EXPECT_EQ(table[i].key, expected[i].key);
        EXPECT_EQ(table[i].name, expected[i].value);
        EXPECT_EQ(table[i].missing, expected[i].missing);
        sections.insert(table[i].section);
    }
    EXPECT_EQ(sections.size(), 9u);
}

}  // namespace
