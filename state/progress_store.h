#pragma once
// The progress file on disk: the store that loads and writes it, safely.

#include <cstddef>
#include <filesystem>
#include <string>

#include "state/game_state.h"
#include "state/progress_file.h"

namespace state {

// A progress file is a few kilobytes; anything far larger is not one, and is never read whole.
inline constexpr std::size_t kMaxProgressFileBytes = 1 << 20;

// Writes size bytes to fd; false on failure (errno says why). The store's only way to put
// bytes on disk, so a test can make a write fail halfway.
using ProgressWriter = bool (*)(int fd, const char* data, std::size_t size);
bool write_all(int fd, const char* data, std::size_t size);

// Writes text to target through a temporary file beside it, flushed and renamed over it, so an
// interrupted write leaves the old file whole; makes target's folder if needed. Empty when the
// file now holds text, otherwise why not.
std::string write_file_atomically(const std::filesystem::path& target, const std::string& text,
                                  ProgressWriter writer = write_all);

// The progress file in one save directory. An empty directory keeps everything in memory:
// nothing is read or written.
//
// A file that exists but cannot be read (no permission, not a regular file, far too large) or
// that holds no INI at all is never written over: once Load has met one, the store keeps
// progress in memory for the rest of the run and says so once. A file that read with lines,
// values or repeated keys left out, or whose foreign keys do not all fit in a file Load would
// read, is copied to fx_fending.dll.bak before it is replaced. A save that fails (a full disk)
// leaves the file as it was; the next save tries again. A progress file that is a link is
// written through it, beside the file it names.
class ProgressStore {
  public:
    explicit ProgressStore(std::string save_dir = {}, ProgressWriter writer = write_all);

    bool memory_only() const { return dir_.empty(); }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file_path() const { return dir_ / kProgressFileName; }
    std::filesystem::path backup_path() const { return file_path().string() + ".bak"; }

    // Sets every saved value of gs from the file. Does nothing in memory-only mode, so values
    // set before start-up survive it.
    void Load(GameState& gs);

    // Writes every saved value, keeping keys the table does not know. True when the file now
    // holds them; on failure the old file stays whole.
    bool Save(const GameState& gs);

    // Writes only [death] death; every other key keeps what the file held.
    bool death_save(const GameState& gs);

  private:
    bool write(const GameState& gs, bool whole_state);
    bool write_file(const std::filesystem::path& file, const std::string& text);
    void report_memory_only(const std::string& why);
    void report_save_failure(const std::string& why);

    std::filesystem::path dir_;
    ProgressWriter writer_;
    bool held_ = false;  // the file at start could not be read: it is never written over
    bool memory_only_reported_ = false;
    bool save_failure_reported_ = false;  // since the last save that went through
};

// The program's store, used by the three operations below. Until this is called the store
// keeps progress in memory only.
void set_save_dir(std::string dir);
ProgressStore& store();

// The game's three saving operations on g() and the program's store.
void Load();
void Save();
void death_save();

}  // namespace state
