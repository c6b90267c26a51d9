// The progress file against a hostile world: files it cannot read, stray bytes, broken
// headers, things that are not files, and a process killed while it saves.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "state/game_state.h"
#include "state/progress_store.h"
#include "tests/state/progress_fixture.h"

namespace {

using namespace progress_test;

// A state with a different whole number in every saved value.
GameState numbered_state() {
    // The values run 1, 2, 3 and on in table order, so [level] neon, fifth in the table, holds 5
    // and death, last of 69, holds 69. A value loaded into the wrong key therefore shows up as a
    // mismatch.
    GameState gs;
    double v = 0;
    for (const SavedKey& k : state::saved_keys()) gs[k.value] = ++v;
    return gs;
}

// Compares the saved values alone; fields of GameState outside the table are not looked at. The
// section is part of the message because several sections use the same key, such as neon.
void expect_values(const GameState& got, const GameState& want) {
    for (const SavedKey& k : state::saved_keys()) {
        EXPECT_EQ(got[k.value], want[k.value]) << "[" << k.section << "] " << k.key;
    }
}

struct UnreadableCase {
    const char* what;
    // Makes the case's file at the given path. It runs in the parent before the fork, so an ASSERT
    // inside it is reported normally.
    std::function<void(const fs::path& file)> make;
    bool needs_other_user = false;  // root reads a file of mode 000, so the child drops to nobody
};

// A file that is there but cannot be read is never replaced: not by a save, not at exit.
TEST_F(ProgressStoreTest, UnreadableFileIsNeverWrittenOver) {
    const GameState progress = numbered_state();
    const std::string good = file_of(progress);
    const UnreadableCase cases[] = {
        {"no read permission",
         [&](const fs::path& f) {
             write_to(f, good);
             ::chmod(f.c_str(), 0);
         },
         true},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }},
        {"far too large",
         [&](const fs::path& f) {
             // The newlines alone reach the limit, so with the good table in front the file is
             // over it by the table's whole length. The content would load if size were not
             // checked.
             write_to(f, good + std::string(state::kMaxProgressFileBytes, '\n'));
         }},
        {"only NUL bytes", [](const fs::path& f) { write_to(f, std::string(4096, '\0')); }},
        {"text with no INI line in it",
         [](const fs::path& f) {
             write_to(f, "hello\nthis is = not\n= 3\n[\n]]]\n[death\ndeath = 2\n");
         }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // The folder must be writable by any user. Otherwise a child that dropped to nobody would
        // fail to save because of the folder, and the case would pass without the store having
        // refused anything.
        fs::permissions(dir_, fs::perms::all);
        c.make(file());
        // The type comes from symlink_status, which does not open the file and so cannot block on
        // the FIFO. The size is taken for regular files and stays 0 for the FIFO and the
        // directory.
        const auto type_before = fs::symlink_status(file()).type();
        const auto size_before = fs::is_regular_file(file()) ? fs::file_size(file()) : 0;

        // The game runs in a child: a hang at the FIFO ends it, and it may change user.
        const fs::path err_file = dir_.string() + ".err";
        // The parent opens the error file before the fork, so the child needs no rights to it
        // after changing user. It lies beside dir_, not in it, and is removed by hand below.
        const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(err_fd, 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            ::dup2(err_fd, 2);
            // The group has to change first: once the user is no longer root, setgid would be
            // refused. If either call fails the child leaves with 100, a code the fault bits
            // cannot make, since together they reach 15 at most.
            if (c.needs_other_user && ::geteuid() == 0 && (::setgid(65534) || ::setuid(65534)))
                ::_exit(100);
            ProgressStore store(dir_.string());
            // 77 is no key's default, so a value that Load leaves alone is caught by the loop
            // below.
            GameState gs = saved_values_set_to(77);
            store.Load(gs);
            int faults = 0;
            for (const SavedKey& k : state::saved_keys()) {
                // Each kind of fault has its own bit, so one exit code can report several: 9 means
                // wrong defaults (1) and a last save that went through (8).
                if (gs[k.value] != k.missing) faults |= 1;
            }
            *gs.find("neon_crown") = 1;
            gs.death = 40;
            if (store.Save(gs)) faults |= 2;
            if (store.death_save(gs)) faults |= 4;
            if (store.Save(gs)) faults |= 8;  // leaving the game
            ::_exit(faults);
        }
        ::close(err_fd);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The alarm's signal ends a hung child without a normal exit, so WIFEXITED is false for a
        // hang as well as for a crash.
        ASSERT_TRUE(WIFEXITED(status)) << "the store hung or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: values were not the defaults, 2/4/8: a write went through";
        const std::string err = read_from(err_file);
        fs::remove(err_file);
        // One line covers the failed Load and the three refused saves together: the store must not
        // repeat itself at each save.
        ASSERT_EQ(lines_of(err).size(), 1u) << err;
        EXPECT_NE(err.find("memory only"), std::string::npos) << err;

        EXPECT_EQ(fs::symlink_status(file()).type(), type_before);
        if (type_before == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(file()), size_before);
            ::chmod(file().c_str(), 0644);
            // This size marks the case that wrote the good table and took its permissions away.
            // The mode was restored just above so that the content can be read back and compared.
            if (size_before == good.size()) {
                EXPECT_EQ(read(), good);
            }
        }
        // A refused save must stop before it touches either neighbouring name, so not even a
        // backup is made.
        EXPECT_FALSE(fs::exists(backup_file()));
        EXPECT_FALSE(fs::exists(temp_file()));
    }
}

struct StrayBytesCase {
    const char* what;
    std::string before, after;  // put around a good file
    // Also decides what is expected on stderr: one line when lossy, none otherwise. Comments with
    // bad bytes count as not lossy, so they go without a warning or a backup.
    bool lossy;                 // a line of it cannot be kept: the old file goes to .bak
    double GameState::*spoiled = nullptr;
};

TEST_F(ProgressStoreTest, StrayBytesSpoilOnlyTheirOwnLine) {
    const GameState progress = numbered_state();
    const std::string good = file_of(progress);
    using namespace std::string_literals;
    // Literals with a NUL inside need the s suffix, or the string would end at that NUL. The text
    // in after follows the good file's [death] section. Keys under a broken header must belong to
    // no section: the death = 9 below "[notes" may not replace the good 69, nor its neon = 9 the
    // good 5.
    const StrayBytesCase cases[] = {
        {"a Latin-1 comment", "; caf\xe9\n", "", false},
        {"a GBK comment", "# \xd6\xd0\xce\xc4\xd7\xa2\xca\xcd\n", "", false},
        {"a NUL in a comment", "; a\0b\n"s, "", false},
        {"Windows line ends and a byte order mark", "\xef\xbb\xbf; saved on Windows\r\n", "",
         false},
        {"a foreign key with a Latin-1 value", "", "[notes]\nowner = Jos\xe9\n", true},
        {"a NUL in a foreign key", "", "[notes]\nown\0er = me\n"s, true},
        {"a broken UTF-8 line at the end", "", "\xc3\x28\n", true},
        {"binary junk before the file",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0\n"s,
         "\xff\xfe", true},
        {"a key above every header", "orphan = 1\n", "", true},
        {"keys under a header with no ']'", "", "[notes\nneon = 9\ndeath = 9\n", true},
        {"keys under a header with a bad byte", "", "[caf\xe9]\nneon = 9\n", true},
    };
    for (const StrayBytesCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(backup_file());
        std::string bytes = c.before + good + c.after;
        // The case is picked by the first word of its description, so rewording that text would
        // switch the conversion off. Here the line ends of the good table are converted too, not
        // just those of the added comment.
        if (std::string(c.what).starts_with("Windows")) {
            std::string crlf;
            for (char ch : bytes) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            bytes = crlf;
        }
        write(bytes);
        testing::internal::CaptureStderr();
        expect_values(load(), progress);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines_of(err).size(), c.lossy ? 1u : 0u) << err;

        GameState gs = load();
        *gs.find("story_crown") = 1;
        // This store has not loaded anything, so Save itself has to find out whether the file on
        // disk holds lines that it cannot carry over.
        ProgressStore store(dir_.string());
        ASSERT_TRUE(store.Save(gs));
        expect_values(load(), gs);
        if (c.lossy) {
            // The backup is compared with the raw bytes, so a copy rebuilt from the parsed lines
            // would not pass.
            EXPECT_EQ(read_from(backup_file()), bytes);
        } else {
            EXPECT_FALSE(fs::exists(backup_file()));
        }
    }
}

TEST_F(ProgressStoreTest, BadByteInASavedLineCostsOnlyThatValue) {
    GameState progress = numbered_state();
    std::string bytes = file_of(progress);
    const std::string line =
        "neon = " + std::to_string(static_cast<int>(*progress.find("neon"))) + "\n";
    // The line found is the one in [level]: numbered_state gives that neon 5, and no other key
    // ends in "neon = 5". The bad byte after the 1 makes the whole value unusable, so it loads as
    // its default 0, not as 1.
    bytes.replace(bytes.find(line), line.size(), "neon = 1\xff\n");
    write(bytes);
    testing::internal::CaptureStderr();
    GameState gs = load();
    EXPECT_EQ(lines_of(testing::internal::GetCapturedStderr()).size(), 1u);
    *progress.find("neon") = 0;
    expect_values(gs, progress);

    // The replaced value stays beside the new file, even for a save of the death count only.
    ASSERT_TRUE(ProgressStore(dir_.string()).death_save(gs));
    // The damaged neon line is lost from the new file although death_save sets just the count,
    // which is why the backup is due here too. The missing line then loads as 0, the same value as
    // before.
    EXPECT_EQ(read_from(backup_file()), bytes);
    expect_values(load(), progress);
}

TEST_F(ProgressStoreTest, UnreadableValueIsKeptBesideTheFileBeforeItIsReplaced) {
    write("[level]\norigin = 1.0\n[death]\ndeath = 3\n");
    GameState gs = load();
    // 1.0 equals a whole number but is not spelt as one, so it reads as the default 0. Saving that
    // 0 would wipe out the text, hence the backup.
    EXPECT_EQ(*gs.find("origin"), 0);
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    EXPECT_EQ(read_from(backup_file()), "[level]\norigin = 1.0\n[death]\ndeath = 3\n");

    // A file that reads whole replaces the old one with no copy.
    fs::remove(backup_file());
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(gs));
    EXPECT_FALSE(fs::exists(backup_file()));
}

TEST_F(ProgressStoreTest, NoBackupMeansNoReplacing) {
    const std::string bytes = "[level]\nneon = 1\n[notes]\nbad = \xff\n";
    write(bytes);
    // A directory at the backup name keeps the copy from being made. The file has a line that
    // cannot be kept, so Save must give up before replacing it.
    fs::create_directory(backup_file());
    GameState gs = load();
    *gs.find("neon_crown") = 1;
    ProgressStore store(dir_.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save(gs));
    EXPECT_FALSE(store.Save(gs));
    // Both failed saves share one message.
    EXPECT_EQ(lines_of(testing::internal::GetCapturedStderr()).size(), 1u);
    EXPECT_EQ(read(), bytes);
}

// Lines that an INI library would misread must not come back one line longer each save.
TEST_F(ProgressStoreTest, FileDoesNotGrowAcrossSaves) {
    // Each entry goes after a complete good table, so it meets the state the parser is in at the
    // end of [death]. They mix unclosed headers, text after a ']', odd spacing, empty keys, keys
    // differing in case and lone carriage returns.
    const std::string junk[] = {
        "[notes\nkey = 1\n",
        "[m\rn=",
        "[notes]\n[\nkey = 1\n",
        "[a]b\nk = 1\n",
        "[x]]\nk = 1\n",
        "[ spaced ]\n  k  =  v  \n",
        "[notes]\na:b = 1\n= empty key\n",
        "[notes]\nk = 1\nK = 2\n",
        "[Level]\nNeon = 1\n",
        "[notes]\nk = \r\n\r\n\r",
    };
    for (const std::string& j : junk) {
        SCOPED_TRACE(j);
        fs::remove(backup_file());
        write(file_of(numbered_state()) + j);
        ProgressStore store(dir_.string());
        GameState gs;
        store.Load(gs);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(store.Save(gs));
        const std::string first = read();
        // The first save may tidy the junk or drop it; after that the output has to be stable.
        // Twenty more rounds make even one extra blank line per save visible.
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.Save(gs));
        EXPECT_EQ(read(), first);
        testing::internal::GetCapturedStderr();
        // Every line written is a header, a key = value or blank.
        for (const std::string& line : lines_of(first)) {
            EXPECT_TRUE(line.empty() || (line.front() == '[' && line.back() == ']') ||
                        line.find(" = ") != std::string::npos)
                << line;
        }
        GameState back;
        store.Load(back);
        // Compared with what was loaded, not with numbered_state, because junk can change a value:
        // the later "[Level] Neon = 1" replaces the table's 5.
        expect_values(back, gs);
    }
}

// Whatever a killed save left at the temporary name is cleared, never written through.
TEST_F(ProgressStoreTest, LeftoversAtTheTemporaryNameDoNotStopASave) {
    const fs::path elsewhere = dir_ / "elsewhere";
    // The FIFO would block a plain open for writing, the link would send the bytes into another
    // file, and the regular file holds what could pass for real progress.
    const std::function<void()> leftovers[] = {
        [&] { ASSERT_EQ(::mkfifo(temp_file().c_str(), 0644), 0); },
        [&] {
            write_to(elsewhere, "keep me");
            fs::create_symlink(elsewhere, temp_file());
        },
        [&] { write_to(temp_file(), "[level]\nneon = 1\n"); },
    };
    for (const auto& make : leftovers) {
        fs::remove(temp_file());
        make();
        GameState gs = numbered_state();
        // The save runs in a child so that blocking on the FIFO ends with the alarm and not with
        // the whole run stuck.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            ::_exit(ProgressStore(dir_.string()).Save(gs) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the save hung";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read(), file_of(gs));
        // symlink_status looks at the name itself. A plain exists would follow a link and miss one
        // whose target is gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp_file())));
    }
    EXPECT_EQ(read_from(elsewhere), "keep me");
}

// A child saves over and over and is killed at random moments: what is left on disk is always
// one whole save, never a mix or a cut.
TEST_F(ProgressStoreTest, KillDuringSaveLeavesOneWholeFile) {
    // The seed is fixed, so the draws are the same on each run; the exact moment of a kill still
    // depends on scheduling.
    std::mt19937 random(7);
    // The defaults have sound on, so this file differs from the all-zero file of v = 0. That lets
    // the check below tell a folder no child has changed from one where 0 was saved.
    GameState first;
    ASSERT_TRUE(ProgressStore(dir_.string()).Save(first));
    std::vector<std::string> whole(200);
    for (int v = 0; v < 200; ++v)
        whole[static_cast<std::size_t>(v)] = file_of(saved_values_set_to(v));

    int round = 0;
    for (int kill = 0; kill < 300; ++kill) {
        int saved = -1;
        // The pipe counts progress: the child sends one byte each time Save returns. The parent
        // closes its own write end, so a dead child gives it an end of file and not an endless
        // wait.
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_fds[0]);
            ProgressStore store(dir_.string());
            for (int v = round;; v = (v + 1) % 200) {
                store.Save(saved_values_set_to(v));
                const char done = 1;
                if (::write(pipe_fds[1], &done, 1) != 1) ::_exit(1);
            }
        }
        ::close(pipe_fds[1]);
        // Wait for zero to two finished saves, then let the next one run a little.
        const int saves = std::uniform_int_distribution<int>(0, 2)(random);
        char done = 0;
        // saved stays -1 when no byte was waited for. Any other value means a Save had returned
        // before the kill, so its file must be on disk.
        for (int i = 0; i < saves && ::read(pipe_fds[0], &done, 1) == 1; ++i) saved = i;
        const int spins = std::uniform_int_distribution<int>(0, 3000)(random);
        for (int i = 0; i < spins; ++i) std::this_thread::yield();
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child before reading makes sure that nothing changes the folder any
        // more.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipe_fds[0]);

        const std::string text = read();
        // Every saved value of a child's state is the same v, so the death count tells which of
        // the 200 prepared texts the file must equal byte for byte.
        const int v = static_cast<int>(load().death);
        ASSERT_TRUE(v >= 0 && v < 200) << text;
        const bool untouched = text == file_of(first);
        ASSERT_TRUE(untouched || text == whole[static_cast<std::size_t>(v)])
            << "after kill " << kill << ":\n"
            << text;
        if (saved >= 0) {
            ASSERT_FALSE(untouched) << "a finished save is missing";
        }
        // The next child starts one past the value on disk, so its first save changes the file:
        // after 41 comes 42, after 199 comes 0.
        round = (v + 1) % 200;
    }
}

}  // namespace
