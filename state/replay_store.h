#pragma once
// The replays folder beside the progress file: the last runs, the best completed run of each
// level and course, and the ghost's switch. The progress file itself is never touched here.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "state/replay_file.h"

namespace state {

inline constexpr std::size_t kKeptRuns = 20;
inline constexpr const char* kReplayFolder = "replays";

// Reads a replay from a regular file only, never more than a replay can hold.
std::optional<Replay> read_replay_file(const std::filesystem::path& path, std::string* why);

class ReplayStore {
  public:
    // save_dir: the progress file's folder; empty keeps everything in memory. Reads the best
    // runs and the ghost's switch; every file there that is not sound is skipped with one line
    // on stderr.
    explicit ReplayStore(std::string save_dir = {});

    bool memory_only() const { return dir_.empty(); }
    std::filesystem::path folder() const { return dir_; }

    // Keeps a run as run-N.replay (a new N unless `name` names the file of an unfinished run
    // written before), drops the oldest runs beyond the last kKeptRuns, and keeps it as the
    // run's best too when it is a completed run faster than the best so far. Gives the name.
    std::string keep(const Replay& run, const std::string& name = {});

    // The best completed run of a level or course on this content, if any.
    const Replay* best(std::string_view run) const;
    void set_content(std::string hash) { content_ = std::move(hash); }
    const std::string& content() const { return content_; }

    bool ghost() const { return ghost_; }
    void set_ghost(bool on);

  private:
    void scan();
    bool write(const std::string& name, const std::string& text);

    std::filesystem::path dir_;
    std::string content_;
    std::map<std::string, Replay, std::less<>> best_;
    long next_run_ = 1;
    bool ghost_ = true;
    bool write_failed_ = false;  // said once
};

// The program's replays; memory only until set_replay_dir is called.
ReplayStore& replay_store();
void set_replay_dir(std::string save_dir);

}  // namespace state
