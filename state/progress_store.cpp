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

// A file value quoted for a message: printable ASCII only, and short.
std::string quoted(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
        char c = s[i];
        out += c >= 0x20 && c < 0x7F ? c : '?';
    }
    if (s.size() > kMax) out += "...";
    return out + "\"";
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
        } else if (doc.dropped_lines() > 0) {
            report(file, std::to_string(doc.dropped_lines()) + " line(s) from line " +
                             std::to_string(doc.first_dropped_line()) +
                             " are not INI text and are left out; the next save keeps the old "
                             "file as " +
                             backup_path().filename().string());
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
                report(file, "[" + section + "] " + key + ": " + quoted(text) +
                                 " is not a whole number; using " + whole_text(k.missing, 0));
                break;
            case Reading::out_of_range:
                report(file, "[" + section + "] " + key + ": " + quoted(text) +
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
        report_memory_only("cannot read (" + read.why + ")");
        return false;
    }
    ProgressDoc doc = ProgressDoc::parse(read.bytes);
    if (doc.foreign()) {
        report_memory_only("not a progress file (no line of it is INI text)");
        return false;
    }
    bool loses_something = doc.dropped_lines() > 0;
    for (const SavedKey& k : saved_keys()) {
        // death_save writes the one death row; every other key keeps what the file held.
        if (!whole_state && k.name != "death") continue;
        if (!readable_value(doc, k)) loses_something = true;
        doc.set(k.section, k.key, whole_text(gs[k.value], k.missing));
    }
    // What the new file cannot hold stays beside it, whole, before anything is replaced.
    if (loses_something && !write_file(backup_path(), read.bytes)) return false;
    return write_file(file_path(), doc.render());
}

std::string write_file_atomically(const std::filesystem::path& target, const std::string& text,
                                  ProgressWriter writer) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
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
    int dir_fd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return {};
}

bool ProgressStore::write_file(const std::filesystem::path& target, const std::string& text) {
    const std::string why = write_file_atomically(target, text, writer_);
    if (why.empty()) return true;
    report_memory_only("cannot save (" + why + ")");
    return false;
}

void ProgressStore::report_memory_only(const std::string& why) {
    if (memory_only_reported_) return;
    memory_only_reported_ = true;
    report(file_path(), why + "; progress is kept in memory only");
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
