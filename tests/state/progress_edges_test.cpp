// The progress file at its edges: a file at the size the store reads, a key given twice, a
// disk that fills and frees again, a progress file that is a link.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "state/game_state.h"
#include "state/progress_store.h"
#include "tests/state/progress_fixture.h"

namespace {

using namespace progress_test;

// Foreign lines spelt without spaces, values of `value_length` characters, up to exactly
// `size` bytes after `start`: the writer spells each of them two bytes longer.
std::string padded_with_foreign_lines(std::string start, std::size_t size,
                                      std::size_t value_length) {
    start += "[notes]\n";
    for (int i = 0; start.size() < size; ++i) {
        std::string line = "k" + std::to_string(i) + "=" + std::string(value_length, '1') + "\n";
        if (start.size() + line.size() > size) line = std::string(size - start.size(), '\n');
        start += line;
    }
    return start;
}

// A file the store can read is never saved as one it would refuse: what does not fit in a
// progress file is left out, and the old file is kept whole beside it first.
TEST_F(ProgressStoreTest, SaveNeverWritesAFileLargerThanLoadReads) {
    GameState progress;
    *progress.find("neon") = progress.death = 3;
    const std::string table = file_of(progress);
    struct Case {
        const char* what;
        std::size_t size, value_length;
        bool whole;  // Save, or death_save
    };
    const Case cases[] = {
        {"95,000 short lines in 951 KB, Save", 951'000, 1, true},
        {"exactly the largest size read, Save", state::kMaxProgressFileBytes, 1000, true},
        {"exactly the largest size read, death_save", state::kMaxProgressFileBytes, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = padded_with_foreign_lines(table, c.size, c.value_length);
        ASSERT_EQ(bytes.size(), c.size);
        fs::remove(backup_file());
        write(bytes);
        ProgressStore store(dir_.string());
        GameState gs;
        store.Load(gs);
        ASSERT_EQ(*gs.find("neon"), 3);
        gs.death = 4;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(c.whole ? store.Save(gs) : store.death_save(gs));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines_of(err).size(), 1u) << err;
        EXPECT_NE(err.find(".bak"), std::string::npos) << err;
        EXPECT_LE(fs::file_size(file()), state::kMaxProgressFileBytes);
        EXPECT_TRUE(read_from(backup_file()) == bytes) << "the old file, whole";

        // The next start reads it, and saving again loses nothing more.
        testing::internal::CaptureStderr();
        const GameState back = load();
        const std::string again = testing::internal::GetCapturedStderr();
        EXPECT_EQ(again, "");
        EXPECT_EQ(*back.find("neon"), 3);
        EXPECT_EQ(back.death, 4);
        const std::string first = read();
        fs::remove(backup_file());
        ASSERT_TRUE(ProgressStore(dir_.string()).Save(back));
        EXPECT_TRUE(read() == first);
        EXPECT_FALSE(fs::exists(backup_file()));
    }

    // Foreign lines that fit are all kept, in their place.
    fs::remove(backup_file());
    write(table + "[notes]\nk=1\nsecond=2\n");
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(load()));
    EXPECT_EQ(read(), table + "[notes]\nk = 1\nsecond = 2\n\n");
    EXPECT_FALSE(fs::exists(backup_file()));
}

// A key given twice loads as its last line, as INI readers take it; the earlier line cannot
// be written back, so Load says so and the old file is kept before it is replaced.
TEST_F(ProgressStoreTest, AKeyGivenTwiceIsSaidAndKeptInTheBackup) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* value;  // the value the key holds
        double loaded;
    };
    const Case cases[] = {
        {"twice in one section", "[level]\norigin = 1\norigin = 0\n", "origin", 0},
        {"in a section given twice", "[level]\nneon = 0\n[death]\ndeath = 2\n[level]\nneon = 1\n",
         "neon", 1},
        {"spelt in other cases", "[LEVEL]\nStory = 1\n[level]\nstory = 0\n", "story", 0},
        {"in a foreign section", "[level]\nneon = 1\n[notes]\nk = 1\nk = 2\n", "neon", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(backup_file());
        write(c.bytes);
        testing::internal::CaptureStderr();
        GameState gs = load();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(*gs.find(c.value), c.loaded);
        EXPECT_EQ(lines_of(err).size(), 1u) << err;
        EXPECT_NE(err.find("more than once"), std::string::npos) << err;
        ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
        EXPECT_EQ(read_from(backup_file()), c.bytes);
        EXPECT_EQ(*load().find(c.value), c.loaded);
    }
}

int failures_left = 0;
// Fails as a full disk would while failures_left lasts, then writes.
bool full_for_a_while(int fd, const char* data, std::size_t size) {
    if (failures_left > 0) {
        --failures_left;
        errno = ENOSPC;
        return false;
    }
    return state::write_all(fd, data, size);
}

// A full disk costs only the saves made while it is full; what the message says is what
// happens, and it says it again if the disk fills again after a save went through.
TEST_F(ProgressStoreTest, SavesAfterAFullDiskTryAgainAndSaySo) {
    GameState gs;
    *gs.find("ball") = 1;
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    const std::string old_file = read();

    ProgressStore store(dir_.string(), full_for_a_while);
    failures_left = 2;
    *gs.find("sky") = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save(gs));
    EXPECT_FALSE(store.death_save(gs));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_of(err).size(), 1u) << err;
    EXPECT_EQ(err.find("memory only"), std::string::npos) << err;
    EXPECT_NE(err.find("next save tries again"), std::string::npos) << err;
    EXPECT_EQ(read(), old_file);

    EXPECT_TRUE(store.Save(gs));
    EXPECT_EQ(*load().find("sky"), 1);
    failures_left = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save(gs));
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_of(err).size(), 1u) << err;
}

// A progress file that is a link (to a synced folder, say) is written through the link: the
// target gets the new values, the link stays, and the write is still a rename beside the
// target, so a cut-off save leaves it whole.
TEST_F(ProgressStoreTest, ALinkedFileIsWrittenThroughTheLink) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directory(elsewhere);
    const fs::path target = elsewhere / "progress.ini";
    struct Case {
        const char* what;
        fs::path link_text;
    };
    const Case cases[] = {
        {"an absolute link", target},
        {"a relative link", fs::path("synced") / "progress.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file());
        write_to(target, "[level]\nneon = 1\n");
        fs::create_symlink(c.link_text, file());
        GameState gs = load();
        ASSERT_EQ(*gs.find("neon"), 1);
        *gs.find("story") = 1;
        ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
        EXPECT_TRUE(fs::is_symlink(file()));
        EXPECT_EQ(read_from(target), file_of(gs));
        EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
        EXPECT_FALSE(fs::exists(temp_file()));
        EXPECT_EQ(*load().find("story"), 1);
    }

    // A link to nothing yet: the first save makes its target.
    fs::remove(file());
    fs::remove(target);
    fs::create_symlink(target, file());
    GameState gs;
    *gs.find("ball") = 1;
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(read_from(target), file_of(gs));
}

}  // namespace
