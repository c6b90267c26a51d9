#pragma once
// The progress file: the table of saved values and the store that loads and writes them.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "state/game_state.h"

namespace state {

inline constexpr std::string_view kProgressFileName = "fx_fending.dll";

struct SavedKey {
    std::string_view section;
    std::string_view key;
    double GameState::*member;
    double missing;  // what Load gives when the key is absent or unreadable
};

// All saved keys in the order the file holds them.
std::span<const SavedKey> saved_keys();

// Writes size bytes to fd; false on failure (errno says why). The store's only way to put
// bytes on disk, so a test can make a write fail halfway.
using ProgressWriter = bool (*)(int fd, const char* data, std::size_t size);
bool write_all(int fd, const char* data, std::size_t size);

// The progress file in one save directory. An empty directory keeps everything in memory:
// nothing is read or written.
class ProgressStore {
  public:
    explicit ProgressStore(std::string save_dir = {}, ProgressWriter writer = write_all);

    bool memory_only() const { return dir_.empty(); }
    std::filesystem::path file_path() const { return dir_ / kProgressFileName; }

    // Sets every saved value of gs from the file. Does nothing in memory-only mode, so values
    // set before start-up survive it.
    void Load(GameState& gs);

    // Writes every saved value, keeping keys the table does not know. True when the file now
    // holds them; on failure the old file stays whole.
    bool Save(const GameState& gs);

    // Writes only [death] death; every other key keeps what the file held.
    bool death_save(const GameState& gs);

  private:
    bool write_file(const std::string& text);
    void report_write_failure(const std::string& why);

    std::filesystem::path dir_;
    ProgressWriter writer_;
    bool write_failure_reported_ = false;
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
