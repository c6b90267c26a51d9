#include "state/progress_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/text.h"

namespace state {
namespace {

void report(const std::filesystem::path& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), message.c_str());
}

struct FileRead {
    enum class Result { ok, missing, failed } result = Result::missing;
    std::string bytes;
    std::string why;  // when failed
};

// Opens only a regular file, and without blocking: a FIFO or a device in the file's place
// must never stall the game at start.
FileRead read_progress_file(const std::filesystem::path& path) {
    FileRead r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return r;
        r.result = FileRead::Result::failed;
        r.why = std::strerror(error);
        return r;
    }
    r.result = FileRead::Result::failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.why = "not a regular file";
    } else {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                r.bytes.append(buf, static_cast<std::size_t>(n));
                if (r.bytes.size() > kMaxProgressFileBytes) {
                    r.why = "far larger than a progress file";
                    break;
                }
            } else if (n == 0) {
                r.result = FileRead::Result::ok;
                break;
            } else if (errno != EINTR) {
                r.why = std::strerror(errno);
                break;
            }
        }
    }
    ::close(fd);
    if (r.result != FileRead::Result::ok) r.bytes.clear();
    return r;
}

bool readable_value(const ProgressDoc& doc, const SavedKey& k) {
    const char* text = doc.value(k.section, k.key);
    long long value = 0;
    return text == nullptr || read_whole(text, value) == Reading::whole;
}

// Where a write to `path` goes: through any links, to the file they name (which need not
// exist yet), so a progress file linked elsewhere stays a link.
std::filesystem::path write_target(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    std::error_code ec;
    // As many links as the system follows when it opens a file.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops) {
        const std::filesystem::path to = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = to.is_absolute() ? to : target.parent_path() / to;
    }
    return target;
}

}  // namespace

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

ProgressStore::ProgressStore(std::string save_dir, ProgressWriter writer)
    : dir_(std::move(save_dir)), writer_(writer) {}

void ProgressStore::Load(GameState& gs) {
    if (memory_only()) return;
    const std::filesystem::path file = file_path();
    const FileRead read = read_progress_file(file);
    ProgressDoc doc;
    if (read.result == FileRead::Result::failed) {
        held_ = true;
        report_memory_only("cannot read (" + read.why + "); using defaults");
    } else if (read.result == FileRead::Result::ok) {
        doc = ProgressDoc::parse(read.bytes);
        if (doc.foreign()) {
            held_ = true;
            doc = ProgressDoc();
            report_memory_only("not a progress file (no line of it is INI text); using defaults");
        } else {
            const std::string kept =
                "; the next save keeps the old file as " + backup_path().filename().string();
            if (doc.dropped_lines() > 0)
                report(file, std::to_string(doc.dropped_lines()) + " line(s) from line " +
                                 std::to_string(doc.first_dropped_line()) +
                                 " are not INI text and are left out" + kept);
            if (doc.repeated_keys() > 0)
                report(file, std::to_string(doc.repeated_keys()) + " key(s) from line " +
                                 std::to_string(doc.first_repeated_line()) +
                                 " are given more than once; the last of each is used" + kept);
        }
    }
    for (const SavedKey& k : saved_keys()) {
        const std::string section(k.section), key(k.key);
        gs[k.value] = k.missing;
        const char* text = doc.value(k.section, k.key);
        if (text == nullptr) continue;
        long long value = 0;
        switch (read_whole(text, value)) {
            case Reading::whole:
                gs[k.value] = static_cast<double>(value);
                break;
            case Reading::not_whole:
                report(file, "[" + section + "] " + key + ": " + engine::quote(text) +
                                 " is not a whole number; using " + whole_text(k.missing, 0));
                break;
            case Reading::out_of_range:
                report(file, "[" + section + "] " + key + ": " + engine::quote(text) +
                                 " is out of range; using " + whole_text(k.missing, 0));
                break;
        }
    }
}

bool ProgressStore::Save(const GameState& gs) {
    return write(gs, true);
}

bool ProgressStore::death_save(const GameState& gs) {
    return write(gs, false);
}

// Keys of a newer or foreign version stay in the file, so what is there is read first; a file
// that cannot be read is left as it is rather than replaced by what memory alone holds.
bool ProgressStore::write(const GameState& gs, bool whole_state) {
    if (memory_only() || held_) return false;
    const FileRead read = read_progress_file(file_path());
    if (read.result == FileRead::Result::failed) {
        report_save_failure("the file there cannot be read: " + read.why);
        return false;
    }
    ProgressDoc doc = ProgressDoc::parse(read.bytes);
    if (doc.foreign()) {
        report_save_failure("the file there is not a progress file");
        return false;
    }
    bool loses_something = doc.dropped_lines() > 0 || doc.repeated_keys() > 0;
    for (const SavedKey& k : saved_keys()) {
        // death_save writes the one death row; every other key keeps what the file held.
        if (!whole_state && k.name != "death") continue;
        if (!readable_value(doc, k)) loses_something = true;
        doc.set(k.section, k.key, whole_text(gs[k.value], k.missing));
    }
    // Never a file the next start would refuse as too large.
    int left_out = 0;
    const std::string text = doc.render(kMaxProgressFileBytes, &left_out);
    if (left_out > 0) loses_something = true;
    // What the new file cannot hold stays beside it, whole, before anything is replaced.
    if (loses_something && !write_file(backup_path(), read.bytes)) return false;
    if (!write_file(file_path(), text)) return false;
    if (left_out > 0)
        report(file_path(), std::to_string(left_out) +
                                " key(s) the file does not know are left out, past the size a "
                                "progress file may have; the old file is kept as " +
                                backup_path().filename().string());
    save_failure_reported_ = false;
    return true;
}

std::string write_file_atomically(const std::filesystem::path& target, const std::string& text,
                                  ProgressWriter writer) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    const std::string path = target.string();
    const std::string temp = path + ".tmp";
    // Whatever a killed write left behind (or anything else in its place) goes first; a fresh
    // file is then made, never opened through a FIFO or a link.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    bool ok = writer(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return std::strerror(error);
    }
    // The rename itself is durable only once the directory is flushed.
    int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return {};
}

// A linked progress file is written through its link: the temporary file and the rename go
// beside the file the link names.
bool ProgressStore::write_file(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        report_save_failure(ec.message());
        return false;
    }
    const std::string why = write_file_atomically(write_target(file), text, writer_);
    if (why.empty()) return true;
    report_save_failure(why);
    return false;
}

void ProgressStore::report_memory_only(const std::string& why) {
    if (memory_only_reported_) return;
    memory_only_reported_ = true;
    report(file_path(), why + "; progress is kept in memory only");
}

// The state stays in memory and the file as it was; a save that goes through ends the spell,
// so a disk that fills again is said again.
void ProgressStore::report_save_failure(const std::string& why) {
    if (save_failure_reported_) return;
    save_failure_reported_ = true;
    report(file_path(),
           "cannot save (" + why + "); the file keeps what it held and the next save tries again");
}

ProgressStore& store() {
    static ProgressStore program_store;
    return program_store;
}

void set_save_dir(std::string dir) {
    store() = ProgressStore(std::move(dir));
}

void Load() {
    store().Load(g());
}
void Save() {
    store().Save(g());
}
void death_save() {
    store().death_save(g());
}

}  // namespace state
