/*
 * Keeps recorded runs as files in a folder under the save directory, and the best completed runs
 * in memory as well. Constructing a ReplayStore scans the folder, which restores the bests, the
 * ghost setting and the next run number. After a run, keep() updates the best, writes the run
 * under a number and removes the oldest surplus files. Writes go through write_file_atomically,
 * and a failed one is reported without stopping the game. The program shares one store through
 * replay_store(), and set_replay_dir replaces it whole.
 */
#include "state/replay_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/text.h"
#include "state/progress_store.h"

namespace state {

namespace {

namespace fs = std::filesystem;

constexpr const char* ghost_file = "ghost";

void report(const fs::path& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), message.c_str());
}

// The N of run-N.replay; nothing for any other name.
std::optional<long> run_number(std::string_view name) {
    if (!name.starts_with("run-") || !name.ends_with(".replay")) return std::nullopt;
    // Cuts the 4 characters of "run-" and the 7 of ".replay", so "run-12.replay" leaves "12". The
    // two ends cannot overlap, so the length never goes below 0.
    auto n = engine::parse_whole(name.substr(4, name.size() - 4 - 7));
    if (!n || *n < 1) return std::nullopt;
    return *n;
}

std::string best_name(std::string_view run) {
    return "best-" + std::string(run) + ".replay";
}

// A file's bytes, from a regular file only, opened without blocking, up to `limit`; with
// `head`, only its first `limit` bytes, however long it is.
std::optional<std::string> read_bounded(const fs::path& path, std::size_t limit, std::string* why,
                                        bool head = false) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. The
    // checks below ask the open descriptor, not the path, so the file checked is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> out;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (why) *why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        if (why) *why = "not a regular file";
    } else if (!head && static_cast<std::size_t>(st.st_size) > limit) {
        if (why) *why = "far larger than a replay";
    } else {
        std::string bytes;
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                bytes.append(buf, static_cast<std::size_t>(n));
                if (head && bytes.size() >= limit) {
                    bytes.resize(limit);
                    out = std::move(bytes);
                    break;
                }
                // The file may have grown since fstat, so the bytes read are counted as well.
                if (bytes.size() > limit) {
                    if (why) *why = "far larger than a replay";
                    break;
                }
            } else if (n == 0) {
                out = std::move(bytes);
                break;
            } else if (errno != EINTR) {
                if (why) *why = std::strerror(errno);
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

}  // namespace

std::optional<Replay> read_replay_file(const fs::path& path, std::string* why) {
    auto bytes = read_bounded(path, kMaxReplayBytes, why);
    if (!bytes) return std::nullopt;
    return parse_replay(*bytes, why);
}

ReplayStore::ReplayStore(std::string save_dir) {
    if (save_dir.empty()) return;
    dir_ = fs::path(save_dir) / kReplayFolder;
    scan();
}

void ReplayStore::scan() {
    std::error_code ec;
    if (!fs::exists(dir_, ec)) return;
    if (!fs::is_directory(dir_, ec)) {
        report(dir_, "not a folder; replays are kept in memory only");
        dir_.clear();
        return;
    }
    // An error ends the loop and is reported after it; what was read until then is kept.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        const std::string name = path.filename().string();
        if (name.ends_with(".tmp")) continue;  // what a killed write left; the next one clears it
        std::string why;
        if (name == ghost_file) {
            auto text = read_bounded(path, 64, &why);
            if (text && (*text == "0\n" || *text == "1\n"))
                ghost_ = *text == "1\n";
            else
                report(path, "skipped (" + (text ? std::string("not 0 or 1") : why) + ")");
        } else if (auto n = run_number(name)) {
            // Counted before the content is looked at, so a skipped file's number is not given out
            // again. After run-7.replay the next is at least 8.
            next_run_ = std::max(next_run_, *n + 1);
            // A run is only told apart by its first line here; it is parsed when played.
            auto head = read_bounded(path, 16, &why, true);
            if (!head || !head->starts_with("#! replay " + std::to_string(kReplayVersion) + "\n"))
                report(path,
                       "skipped (" + (head ? std::string("not a replay of this game") : why) + ")");
        } else if (name.starts_with("best-") && name.ends_with(".replay")) {
            auto r = read_replay_file(path, &why);
            // The name must match the run inside, so a renamed file cannot stand in for another
            // run's best. The content hash is compared in best() instead, since it can be set
            // after the scan.
            if (r && r->completed() && best_name(r->run) == name)
                best_.insert_or_assign(r->run, std::move(*r));
            else
                report(path, "skipped (" + (r ? std::string("not a best run") : why) + ")");
        } else {
            report(path, "skipped (not a file of the game's replays)");
        }
    }
    if (ec) report(dir_, "cannot be read (" + ec.message() + ")");
}

bool ReplayStore::write(const std::string& name, const std::string& text) {
    if (memory_only()) return false;
    const std::string why = write_file_atomically(dir_ / name, text);
    if (why.empty()) return true;
    // Only the first failure is reported, so a full disk does not print a line after each run.
    if (!write_failed_) report(dir_ / name, "cannot save (" + why + "); play goes on");
    write_failed_ = true;
    return false;
}

std::string ReplayStore::keep(const Replay& run, const std::string& name) {
    const Replay* old = best(run.run);
    // best() gives null for a best made on other content, so the first completed run on new
    // content replaces even a faster old one. An equal time keeps the older run.
    if (run.completed() && run.content == content_ && (!old || run.time < old->time)) {
        write(best_name(run.run), render_replay(run));
        // Done whether or not the write succeeded, so the best still counts while the program
        // runs.
        best_.insert_or_assign(run.run, run);
    }
    if (memory_only()) return {};
    std::string file = name;
    // A valid run-N name is kept and its file overwritten; another name, even an empty one, is
    // replaced by the next number.
    if (!run_number(file)) file = "run-" + std::to_string(next_run_++) + ".replay";
    write(file, render_replay(run));
    // The oldest runs beyond the last kKeptRuns go; bests are files of their own.
    std::vector<std::pair<long, fs::path>> runs;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (auto n = run_number(it->path().filename().string())) runs.emplace_back(*n, it->path());
    // Ordered by number, since by name run-10 would come before run-9.
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i].second, ec);
    return file;
}

// The pointer leads into best_: a later keep() can overwrite the run behind it, and set_replay_dir
// makes it invalid.
const Replay* ReplayStore::best(std::string_view run) const {
    auto it = best_.find(run);
    if (it == best_.end() || it->second.content != content_) return nullptr;
    return &it->second;
}

void ReplayStore::set_ghost(bool on) {
    // Takes effect even if the setting cannot be written.
    ghost_ = on;
    write(ghost_file, on ? "1\n" : "0\n");
}

ReplayStore& replay_store() {
    static ReplayStore program_store;
    return program_store;
}

void set_replay_dir(std::string save_dir) {
    // Copied out first, because the assignment below discards the old store along with its content
    // hash.
    std::string content = replay_store().content();
    replay_store() = ReplayStore(std::move(save_dir));
    replay_store().set_content(std::move(content));
}

}  // namespace state
