// Progress files written by an earlier version of the game: loading one and saving it again
// gives back the very same bytes, so a player's file keeps its sections, keys and order.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "state/progress_file.h"
#include "tests/state/progress_fixture.h"

namespace {

using namespace progress_test;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Written by the version whose save table was one hand-written list of 69 keys.
fs::path written_before(const char* name) {
    return fs::path(CRYSTAL_TEST_DIR) / "state" / "files" / name;
}

// The fixture holds every key, each with a value of its own that no default gives, so a key
// read into the wrong value or written from one shows.
TEST(ProgressFileWrittenBefore, HoldsEveryKeyWithAValueOfItsOwn) {
    const auto doc = state::ProgressDoc::parse(read_bytes(written_before("every_key_set.dll")));
    std::set<long long> values;
    int keys = 0;
    for (const SavedKey& k : state::saved_keys()) {
        const char* text = doc.value(k.section, k.key);
        ASSERT_NE(text, nullptr) << k.section << " " << k.key;
        long long v = 0;
        ASSERT_EQ(state::read_whole(text, v), state::Reading::whole);
        EXPECT_NE(v, k.missing) << k.section << " " << k.key;
        values.insert(v);
        ++keys;
    }
    EXPECT_EQ(keys, 69);
    EXPECT_EQ(values.size(), 69u);
}

TEST_F(ProgressStoreTest, FilesWrittenBeforeLoadAndSaveBackByteForByte) {
    for (const char* name : {"every_key_set.dll", "first_values.dll"}) {
        const std::string before = read_bytes(written_before(name));
        ASSERT_FALSE(before.empty()) << name;
        std::ofstream(file(), std::ios::binary) << before;
        ProgressStore store(dir_.string());
        GameState gs = saved_values_set_to(7);
        store.Load(gs);
        ASSERT_TRUE(store.Save(gs)) << name;
        EXPECT_EQ(read_bytes(file()), before) << name;
        // Written afresh from the values alone, the file is the same too.
        fs::remove(file());
        ASSERT_TRUE(store.Save(gs)) << name;
        EXPECT_EQ(read_bytes(file()), before) << name;
    }
}

TEST_F(ProgressStoreTest, AFreshGameStateWritesTheFirstValuesFile) {
    ProgressStore store(dir_.string());
    ASSERT_TRUE(store.Save(GameState{}));
    EXPECT_EQ(read_bytes(file()), read_bytes(written_before("first_values.dll")));
}

}  // namespace
