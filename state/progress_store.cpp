#include "state/progress_store.h"

// Only the narrow-character parser is used (the file's UTF-8 is checked here), and its
// template bodies are compiled into this file, so no SimpleIni library is linked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace state {
namespace {

constexpr std::array<SavedKey, 69> kSavedKeys{{
    {"level", "beginning", &GameState::beginning, 0},
    {"level", "origin", &GameState::origin, 0},
    {"level", "memories", &GameState::memories, 0},
    {"level", "story", &GameState::story, 0},
    {"level", "neon", &GameState::neon, 0},
    {"level", "ball", &GameState::ball, 0},
    {"level", "sky", &GameState::sky, 0},
    {"level", "starrysky", &GameState::starrysky, 0},
    {"diamond", "beginning", &GameState::beginning_diamond, 0},
    {"diamond", "origin", &GameState::origin_diamond, 0},
    {"diamond", "memories", &GameState::memories_diamond, 0},
    {"diamond", "story", &GameState::story_diamond, 0},
    {"diamond", "neon", &GameState::neon_diamond, 0},
    {"diamond", "ball", &GameState::ball_diamond, 0},
    {"diamond", "sky", &GameState::sky_diamond, 0},
    {"diamond", "starrysky", &GameState::starrysky_diamond, 0},
    {"crown", "beginning", &GameState::beginning_crown, 0},
    {"crown", "origin", &GameState::origin_crown, 0},
    {"crown", "memories", &GameState::memories_crown, 0},
    {"crown", "story", &GameState::story_crown, 0},
    {"crown", "neon", &GameState::neon_crown, 0},
    {"crown", "ball", &GameState::ball_crown, 0},
    {"crown", "sky", &GameState::sky_crown, 0},
    {"crown", "starrysky", &GameState::starrysky_crown, 0},
    {"steaks", "steaks_xianbei", &GameState::steaks_xianbei, 0},
    {"steaks", "steaks_rainbowcat", &GameState::steaks_rainbowcat, 0},
    {"steaks", "steaks_nightmare", &GameState::steaks_nightmare, 0},
    {"steaks", "steaks_cloud", &GameState::steaks_cloud, 0},
    {"steaks", "steaks_star", &GameState::steaks_star, 0},
    {"steaks", "steaks_origin", &GameState::steaks_origin, 0},
    {"steaks", "steaks_ball", &GameState::steaks_ball, 0},
    {"steaks", "steaks_story", &GameState::steaks_story, 0},
    {"steaks", "steaks_sky", &GameState::steaks_sky, 0},
    {"steaks", "steaks_starrysky", &GameState::steaks_starrysky, 0},
    {"settings", "music", &GameState::music, 1},
    {"settings", "sounds", &GameState::sounds, 1},
    {"skinsn", "nightmare", &GameState::nightmare, 0},
    {"skinsn", "rainbowcat", &GameState::rainbowcat, 0},
    {"skinsn", "mengnan", &GameState::mengnan, 0},
    {"skinsn", "cloud", &GameState::cloud, 0},
    {"skinsn", "star", &GameState::star, 0},
    {"achievementn", "beginning", &GameState::ac_beginning, 0},
    {"achievementn", "origin", &GameState::ac_origin, 0},
    {"achievementn", "memories", &GameState::ac_memories, 0},
    {"achievementn", "story", &GameState::ac_story, 0},
    {"achievementn", "neon", &GameState::ac_neon, 0},
    {"achievementn", "ball", &GameState::ac_ball, 0},
    {"achievementn", "sky", &GameState::ac_sky, 0},
    {"achievementn", "starrysky", &GameState::ac_starrysky, 0},
    {"achievementn", "beginning_diamond", &GameState::ac_beginning_diamond, 0},
    {"achievementn", "origin_diamond", &GameState::ac_origin_diamond, 0},
    {"achievementn", "memories_diamond", &GameState::ac_memories_diamond, 0},
    {"achievementn", "story_diamond", &GameState::ac_story_diamond, 0},
    {"achievementn", "neon_diamond", &GameState::ac_neon_diamond, 0},
    {"achievementn", "ball_diamond", &GameState::ac_ball_diamond, 0},
    {"achievementn", "sky_diamond", &GameState::ac_sky_diamond, 0},
    {"achievementn", "starrysky_diamond", &GameState::ac_starrysky_diamond, 0},
    {"achievementn", "beginning_crown", &GameState::ac_beginning_crown, 0},
    {"achievementn", "origin_crown", &GameState::ac_origin_crown, 0},
    {"achievementn", "memories_crown", &GameState::ac_memories_crown, 0},
    {"achievementn", "story_crown", &GameState::ac_story_crown, 0},
    {"achievementn", "neon_crown", &GameState::ac_neon_crown, 0},
    {"achievementn", "ball_crown", &GameState::ac_ball_crown, 0},
    {"achievementn", "sky_crown", &GameState::ac_sky_crown, 0},
    {"achievementn", "starrysky_crown", &GameState::ac_starrysky_crown, 0},
    {"challengen", "dark", &GameState::cl_dark, 0},
    {"challengen", "speed", &GameState::cl_speed, 0},
    {"challengen", "yaohuang", &GameState::cl_yaohuang, 0},
    {"death", "death", &GameState::death, 0},
}};

consteval std::size_t row_of(double GameState::*member) {
    std::size_t i = 0;
    while (i < kSavedKeys.size() && kSavedKeys[i].member != member) ++i;
    return i;
}

// death_save writes this one row of the table.
constexpr std::size_t kDeathRowIndex = row_of(&GameState::death);
static_assert(kDeathRowIndex < kSavedKeys.size());
constexpr const SavedKey& kDeathRow = kSavedKeys[kDeathRowIndex];

// The file is read case-insensitively, as ordinary INI readers match keys.
using Ini = CSimpleIniA;

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool is_table_section(std::string_view section) {
    for (const SavedKey& k : kSavedKeys) {
        if (iequals(k.section, section)) return true;
    }
    return false;
}

bool is_table_key(std::string_view section, std::string_view key) {
    for (const SavedKey& k : kSavedKeys) {
        if (k.section == section && iequals(k.key, key)) return true;
    }
    return false;
}

// Table sections, each once, in file order.
std::vector<std::string_view> table_sections() {
    std::vector<std::string_view> out;
    for (const SavedKey& k : kSavedKeys) {
        if (out.empty() || out.back() != k.section) out.push_back(k.section);
    }
    return out;
}

void report(const std::filesystem::path& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), message.c_str());
}

enum class ReadResult { ok, missing, failed };

ReadResult read_file(const std::filesystem::path& path, std::string& out, int& error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT || error == ENOTDIR ? ReadResult::missing : ReadResult::failed;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            ::close(fd);
            return ReadResult::failed;
        }
    }
    ::close(fd);
    return ReadResult::ok;
}

// The parser takes any bytes; NULs or broken UTF-8 mean the file is not INI text at all.
bool is_text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c == 0) return false;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
        } else {
            return false;
        }
        if (s.size() - i <= extra) return false;
        for (std::size_t j = 1; j <= extra; ++j) {
            if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Fills doc from bytes; false when they are not INI text (doc is then empty).
bool parse(const std::string& bytes, Ini& doc) {
    doc.Reset();
    if (!is_text(bytes)) return false;
    if (doc.LoadData(bytes.data(), bytes.size()) < 0) {
        doc.Reset();
        return false;
    }
    return true;
}

enum class Reading { whole, not_whole, out_of_range };

Reading read_whole(std::string_view s, long long& out) {
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty()) return Reading::not_whole;
    for (char c : digits) {
        if (c < '0' || c > '9') return Reading::not_whole;
    }
    if (s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return Reading::out_of_range;
    if (ec != std::errc{} || end != s.data() + s.size()) return Reading::not_whole;
    if (out < std::numeric_limits<std::int32_t>::min() ||
        out > std::numeric_limits<std::int32_t>::max()) {
        return Reading::out_of_range;
    }
    return Reading::whole;
}

// What a value looks like in the file: the nearest whole number that Load reads back.
std::string whole_text(double value, double missing) {
    if (std::isnan(value)) value = missing;
    value = std::round(value);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return std::to_string(static_cast<long long>(value));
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

void render_keys(const Ini& doc, const char* section, std::string& out) {
    Ini::TNamesDepend keys;
    doc.GetAllKeys(section, keys);
    keys.sort(Ini::Entry::LoadOrder());
    for (const Ini::Entry& e : keys) {
        std::string_view key = e.pItem;
        if (key.empty() || is_table_key(section, key)) continue;
        out.append(key).append(" = ").append(doc.GetValue(section, e.pItem, "")).append("\n");
    }
}

// The whole file: table sections and keys in table order, each followed by the keys the
// table does not know; then the unknown sections in the order the file had them.
std::string render(const Ini& doc) {
    std::string out;
    for (std::string_view section : table_sections()) {
        const std::string name(section);
        if (doc.GetSection(name.c_str()) == nullptr) continue;
        out.append("[").append(name).append("]\n");
        for (const SavedKey& k : kSavedKeys) {
            if (k.section != section) continue;
            const char* value = doc.GetValue(name.c_str(), std::string(k.key).c_str(), nullptr);
            if (value) out.append(k.key).append(" = ").append(value).append("\n");
        }
        render_keys(doc, name.c_str(), out);
        out.append("\n");
    }
    Ini::TNamesDepend sections;
    doc.GetAllSections(sections);
    sections.sort(Ini::Entry::LoadOrder());
    for (const Ini::Entry& s : sections) {
        // Keys above the first header have no section; INI readers reject them.
        if (*s.pItem == '\0' || is_table_section(s.pItem)) continue;
        out.append("[").append(s.pItem).append("]\n");
        render_keys(doc, s.pItem, out);
        out.append("\n");
    }
    return out;
}

}  // namespace

std::span<const SavedKey> saved_keys() {
    return kSavedKeys;
}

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
    std::string bytes;
    int error = 0;
    Ini doc;
    switch (read_file(file, bytes, error)) {
        case ReadResult::missing:
            break;
        case ReadResult::failed:
            report(file, std::string("cannot read (") + std::strerror(error) + "); using defaults");
            break;
        case ReadResult::ok:
            if (!parse(bytes, doc)) report(file, "not an INI text file; reading it as empty");
            break;
    }
    for (const SavedKey& k : kSavedKeys) {
        const std::string section(k.section), key(k.key);
        gs.*k.member = k.missing;
        const char* text = doc.GetValue(section.c_str(), key.c_str(), nullptr);
        if (text == nullptr) continue;
        long long value = 0;
        switch (read_whole(text, value)) {
            case Reading::whole:
                gs.*k.member = static_cast<double>(value);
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
    if (memory_only()) return false;
    // Keys of a newer or foreign version stay in the file, so read what is there first.
    std::string bytes;
    int error = 0;
    Ini doc;
    if (read_file(file_path(), bytes, error) == ReadResult::ok) parse(bytes, doc);
    for (const SavedKey& k : kSavedKeys) {
        doc.SetValue(std::string(k.section).c_str(), std::string(k.key).c_str(),
                     whole_text(gs.*k.member, k.missing).c_str());
    }
    return write_file(render(doc));
}

bool ProgressStore::death_save(const GameState& gs) {
    if (memory_only()) return false;
    std::string bytes;
    int error = 0;
    Ini doc;
    switch (read_file(file_path(), bytes, error)) {
        case ReadResult::missing:
            break;
        case ReadResult::failed:
            // Writing now would replace keys that could not be read with nothing.
            report_write_failure(std::string("cannot read (") + std::strerror(error) + ")");
            return false;
        case ReadResult::ok:
            parse(bytes, doc);
            break;
    }
    doc.SetValue(std::string(kDeathRow.section).c_str(), std::string(kDeathRow.key).c_str(),
                 whole_text(gs.*kDeathRow.member, kDeathRow.missing).c_str());
    return write_file(render(doc));
}

// Writes a temporary file beside the real one and renames it over it, so an interrupted
// write leaves the previous file whole.
bool ProgressStore::write_file(const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        report_write_failure(ec.message());
        return false;
    }
    const std::string path = file_path().string();
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        report_write_failure(std::strerror(errno));
        return false;
    }
    bool ok = writer_(fd, text.data(), text.size()) && ::fsync(fd) == 0;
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
        report_write_failure(std::strerror(error));
        return false;
    }
    // The rename itself is durable only once the directory is flushed.
    int dir_fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return true;
}

void ProgressStore::report_write_failure(const std::string& why) {
    if (write_failure_reported_) return;
    write_failure_reported_ = true;
    report(file_path(), "cannot save (" + why + "); progress is kept in memory only");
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
