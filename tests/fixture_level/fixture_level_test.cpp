// The fixture level, which only these tests link, is a level like the game's own: its
// descriptor registers it, its rooms take their place in the room order, the practice button
// opens its practice room, and its record comes after the game's levels' in the progress file.
// Its routes run through the suite's route runner, from this folder, and the content test
// checks its rooms with the game's; the test program finds this folder's rooms beside the
// game's (tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/level.h"
#include "state/level_records.h"
#include "state/progress_store.h"
#include "tests/game/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A progress file of the eight levels with the fixture level's keys added as its record
// places them: after the eight's in every section that holds one key per level.
std::string with_fixture_keys(std::string file, const std::string& value) {
    const std::pair<const char*, std::string> after[] = {
        {"[level]", "starrysky = "},
        {"[diamond]", "starrysky = "},
        {"[crown]", "starrysky = "},
        {"[steaks]", "steaks_starrysky = "},
        {"[achievementn]", "starrysky = "},
        {"[achievementn]", "starrysky_diamond = "},
        {"[achievementn]", "starrysky_crown = "},
    };
    const char* added[] = {"fixture", "fixture",         "fixture",      "steaks_fixture",
                           "fixture", "fixture_diamond", "fixture_crown"};
    for (std::size_t i = 0; i < std::size(after); ++i) {
        const std::size_t section = file.find(after[i].first);
        const std::size_t line = file.find("\n" + after[i].second, section);
        const std::size_t end = file.find('\n', line + 1);
        if (section == std::string::npos || line == std::string::npos) return "(no such line)";
        file.insert(end + 1, std::string(added[i]) + " = " + value + "\n");
    }
    return file;
}

TEST(FixtureLevel, RegistersThroughItsDescriptor) {
    const play::Level* l = play::level_by_key("fixture");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(play::level_by_code(9), l);
    EXPECT_EQ(play::level_of_room("room_level_fixture_1"), l);
    EXPECT_EQ(play::level_of_room("room_level_fixture_trymode_1"), l);
    ASSERT_NE(play::practice_room(9), nullptr);
    EXPECT_EQ(*play::practice_room(9), "room_level_fixture_trymode_1");
    EXPECT_EQ(l->card.index, -1) << "no card of the level select starts it";
    EXPECT_EQ(l->tile.page, -1) << "no tile of the achievements page";
    const engine::RoomOrder order = play::room_order();
    ASSERT_NE(order.find("room_level_fixture_1"), nullptr);
    ASSERT_NE(order.find("room_level_fixture_trymode_1"), nullptr);
    // Its record's values are named from its key, and start at 0.
    const state::GameState fresh;
    for (const char* name : {"fixture", "fixture_diamond", "fixture_crown", "ac_fixture",
                             "ac_fixture_diamond", "ac_fixture_crown", "steaks_fixture"}) {
        const double* v = fresh.find(name);
        ASSERT_NE(v, nullptr) << name;
        EXPECT_EQ(*v, 0) << name;
    }
}

class FixtureProgressFile : public ::testing::Test {
  protected:
    test::SaveDir dir_;
    fs::path file() const { return dir_.file(); }
};

// The eight levels' keys keep their sections, order and spelling; the new level's follow.
TEST_F(FixtureProgressFile, TheNewLevelsKeysComeAfterTheEightLevels) {
    const fs::path before = fs::path(CRYSTAL_TEST_DIR) / "state" / "files";
    for (const char* name : {"first_values.dll", "every_key_set.dll"}) {
        const std::string old = read_bytes(before / name);
        std::ofstream(file(), std::ios::binary) << old;
        state::ProgressStore store(dir_.path);
        state::GameState gs;
        store.Load(gs);
        EXPECT_EQ(gs[play::level_by_key("fixture")->record.done], 0) << name;
        ASSERT_TRUE(store.Save(gs)) << name;
        EXPECT_EQ(read_bytes(file()), with_fixture_keys(old, "0")) << name;
    }
}

TEST_F(FixtureProgressFile, ItsRecordIsSavedAndLoadedBack) {
    const state::LevelRecord& r = play::level_by_key("fixture")->record;
    state::GameState gs;
    for (state::Value v :
         {r.done, r.diamond, r.crown, r.ac_done, r.ac_diamond, r.ac_crown, r.fragment})
        gs[v] = 1;
    state::ProgressStore store(dir_.path);
    ASSERT_TRUE(store.Save(gs));
    state::GameState back;
    store.Load(back);
    for (state::Value v :
         {r.done, r.diamond, r.crown, r.ac_done, r.ac_diamond, r.ac_crown, r.fragment})
        EXPECT_EQ(back[v], 1) << state::value_name(v);
    EXPECT_EQ(
        read_bytes(file()),
        with_fixture_keys(
            read_bytes(fs::path(CRYSTAL_TEST_DIR) / "state" / "files" / "first_values.dll"), "1"));
}

}  // namespace
