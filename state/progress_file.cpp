#include "state/progress_file.h"

// Only the narrow-character parser is used (the bytes are checked here), and its template
// bodies are compiled into this file, so no SimpleIni library is linked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "state/level_records.h"

namespace state {
namespace {

// The game's own keys, by the game-state value each holds.
struct CoreKey {
    std::string_view section, key, name;
    double missing;
};

constexpr CoreKey kSkinFragments[] = {
    {"steaks", "steaks_xianbei", "steaks_xianbei", 0},
    {"steaks", "steaks_rainbowcat", "steaks_rainbowcat", 0},
    {"steaks", "steaks_nightmare", "steaks_nightmare", 0},
    {"steaks", "steaks_cloud", "steaks_cloud", 0},
    {"steaks", "steaks_star", "steaks_star", 0},
};

constexpr CoreKey kSettingsAndSkins[] = {
    {"settings", "music", "music", 1},       {"settings", "sounds", "sounds", 1},
    {"skinsn", "nightmare", "nightmare", 0}, {"skinsn", "rainbowcat", "rainbowcat", 0},
    {"skinsn", "mengnan", "mengnan", 0},     {"skinsn", "cloud", "cloud", 0},
    {"skinsn", "star", "star", 0},
};

constexpr CoreKey kChallengesAndDeaths[] = {
    {"challengen", "dark", "cl_dark", 0},
    {"challengen", "speed", "cl_speed", 0},
    {"challengen", "yaohuang", "cl_yaohuang", 0},
    {"death", "death", "death", 0},
};

using RecordValue = Value LevelRecord::*;

void add_core(std::vector<SavedKey>& out, std::span<const CoreKey> keys) {
    for (const CoreKey& k : keys)
        out.push_back({k.section, k.key, k.name, *value_named(k.name), k.missing});
}

// One key per level: named by the level key, or by the name of the value `named_by`.
void add_levels(std::vector<SavedKey>& out, const std::vector<const DeclaredRecord*>& records,
                std::string_view section, RecordValue value, RecordValue named_by = nullptr) {
    for (const DeclaredRecord* r : records) {
        const Value v = r->record.*value;
        const std::string_view key = named_by ? value_name(r->record.*named_by) : r->key;
        out.push_back({section, key, value_name(v), v, 0});
    }
}

// The fragment flags follow the level codes.
void add_fragments(std::vector<SavedKey>& out, std::vector<const DeclaredRecord*> records) {
    std::erase_if(records, [](const DeclaredRecord* r) { return !r->record.hides_fragment; });
    std::stable_sort(
        records.begin(), records.end(),
        [](const DeclaredRecord* a, const DeclaredRecord* b) { return a->code < b->code; });
    add_levels(out, records, "steaks", &LevelRecord::fragment, &LevelRecord::fragment);
}

std::vector<SavedKey> build_saved_keys() {
    const std::vector<const DeclaredRecord*> records = declared_records();
    std::vector<SavedKey> out;
    add_levels(out, records, "level", &LevelRecord::done);
    add_levels(out, records, "diamond", &LevelRecord::diamond);
    add_levels(out, records, "crown", &LevelRecord::crown);
    add_core(out, kSkinFragments);
    add_fragments(out, records);
    add_core(out, kSettingsAndSkins);
    add_levels(out, records, "achievementn", &LevelRecord::ac_done, &LevelRecord::done);
    add_levels(out, records, "achievementn", &LevelRecord::ac_diamond, &LevelRecord::diamond);
    add_levels(out, records, "achievementn", &LevelRecord::ac_crown, &LevelRecord::crown);
    add_core(out, kChallengesAndDeaths);
    return out;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool is_table_section(std::string_view section) {
    for (const SavedKey& k : saved_keys()) {
        if (iequals(k.section, section)) return true;
    }
    return false;
}

bool is_table_key(std::string_view section, std::string_view key) {
    for (const SavedKey& k : saved_keys()) {
        if (k.section == section && iequals(k.key, key)) return true;
    }
    return false;
}

// Table sections, each once, in file order.
std::vector<std::string_view> table_sections() {
    std::vector<std::string_view> out;
    for (const SavedKey& k : saved_keys()) {
        if (out.empty() || out.back() != k.section) out.push_back(k.section);
    }
    return out;
}

// Strict UTF-8 (no overlong forms, no surrogates) without control bytes other than tab: what
// every INI reader takes as text.
bool is_text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // A NUL, an escape or a stray line end inside a name or value fails here, which also
            // keeps such bytes out of rendered lines.
            if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences begin at 0xC2. A
        // lone continuation byte (0x80 to 0xBF) or anything above 0xF4 falls through to the final
        // else.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F
            // would be a surrogate, as in ED A0 80 for U+D800.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            // The same for four bytes: below 0x90 after 0xF0 is overlong, and above 0x8F after
            // 0xF4 lies past U+10FFFF.
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails before any byte past the end is read: a
        // final 0xC3 leaves 1 byte, and 1 <= extra (1).
        if (s.size() - i <= extra) return false;
        for (std::size_t j = 1; j <= extra; ++j) {
            const auto b = static_cast<unsigned char>(s[i + j]);
            if (b < (j == 1 ? lo : 0x80) || b > (j == 1 ? hi : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Strips spaces and tabs only, and returns a view into the caller's text, not a copy.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The views point into the text given to read_line(), so a Line must not outlive that text.
struct Line {
    enum class Type { nothing, header, entry, bad } type = Type::nothing;
    std::string_view name, value;  // header: name; entry: key and value
};

// One line, without its line end. The forms are the ones that SimpleIni and other readers
// (which also split keys at ':') read alike.
Line read_line(std::string_view raw) {
    const std::string_view s = trimmed(raw);
    // This test comes before is_text(), so a comment in some other encoding is skipped without
    // being counted as dropped.
    if (s.empty() || s.front() == ';' || s.front() == '#') return {};  // comments: any bytes
    if (!is_text(s)) return {Line::Type::bad, {}, {}};
    if (s.front() == '[') {
        // A lone "[" fails here as well, so the text below has at least two characters and size()
        // - 2 cannot wrap round.
        if (s.back() != ']') return {Line::Type::bad, {}, {}};
        const std::string_view name = trimmed(s.substr(1, s.size() - 2));
        // "[ level ]" gives "level", while "[]", "[ ]" and "[a]b]" are refused.
        if (name.empty() || name.find_first_of("[]") != std::string_view::npos)
            return {Line::Type::bad, {}, {}};
        return {Line::Type::header, name, {}};
    }
    // Splits at the first '=', so "a = b=c" is key "a" with value "b=c". An empty value is
    // allowed, an empty key is not.
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos) return {Line::Type::bad, {}, {}};
    const std::string_view key = trimmed(s.substr(0, eq));
    // Only the key is searched for ':', so "a:b = 1" is refused and "a = b:c" is kept.
    if (key.empty() || key.find(':') != std::string_view::npos) return {Line::Type::bad, {}, {}};
    return {Line::Type::entry, key, trimmed(s.substr(eq + 1))};
}

// Names are written only where reading the written line gives them back unchanged.
bool writable_section(std::string_view name) {
    const std::string line = "[" + std::string(name) + "]";
    const Line l = read_line(line);
    return l.type == Line::Type::header && l.name == name;
}

// Catches, for example, a key starting with ';' (it would read back as a comment), a key holding
// '=', a value with outer spaces (they would be trimmed) and a value with a line break.
bool writable_entry(std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + " = " + std::string(value);
    const Line l = read_line(line);
    return l.type == Line::Type::entry && l.name == key && l.value == value;
}

}  // namespace

// Case-insensitive, as ordinary INI readers match names.
struct ProgressDoc::Ini : CSimpleIniA {};

std::span<const SavedKey> saved_keys() {
    static std::vector<SavedKey> keys;
    static std::size_t built_for = static_cast<std::size_t>(-1);
    if (built_for != record_declarations()) {
        keys = build_saved_keys();
        built_for = record_declarations();
    }
    return keys;
}

// Accepts one optional sign followed by digits and nothing else: "007" gives 7, while "", " 3",
// "1.5" and "+-5" are not_whole. Use `out` only when the result is whole; after out_of_range it
// may hold the oversized number or be left unset.
Reading read_whole(std::string_view s, long long& out) {
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty()) return Reading::not_whole;
    for (char c : digits) {
        if (c < '0' || c > '9') return Reading::not_whole;
    }
    // std::from_chars takes a leading '-' but not a '+'. The string is not empty here, because the
    // digits after the sign were already checked.
    if (s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return Reading::out_of_range;
    if (ec != std::errc{} || end != s.data() + s.size()) return Reading::not_whole;
    // Numbers that fit long long are still held to 32 bits: 2147483648 is out_of_range although
    // from_chars read it.
    if (out < std::numeric_limits<std::int32_t>::min() ||
        out > std::numeric_limits<std::int32_t>::max()) {
        return Reading::out_of_range;
    }
    return Reading::whole;
}

std::string whole_text(double value, double missing) {
    // NaN must go first: it fails both comparisons below and would reach the integer cast, which
    // is undefined for it. `missing` therefore has to be a real number.
    if (std::isnan(value)) value = missing;
    // Halves round away from zero, so 2.5 is written as 3 and -2.5 as -3.
    value = std::round(value);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamping to the range read_whole() accepts means the text reads back as whole; 3e9 and
    // infinity both become 2147483647.
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return std::to_string(static_cast<long long>(value));
}

// These members are defined here because the header only declares Ini, and unique_ptr needs the
// complete type to delete it. A moved-from document has a null ini_, so it may only be destroyed
// or assigned to.
ProgressDoc::ProgressDoc() : ini_(std::make_unique<Ini>()) {}
ProgressDoc::~ProgressDoc() = default;
ProgressDoc::ProgressDoc(ProgressDoc&&) noexcept = default;
ProgressDoc& ProgressDoc::operator=(ProgressDoc&&) noexcept = default;

ProgressDoc ProgressDoc::parse(std::string_view bytes) {
    ProgressDoc doc;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // SimpleIni is given only the lines that passed, rewritten plainly, so none of its own
    // quirks (a header without ']' swallows the next line) can show.
    std::string clean;
    bool in_section = false;
    std::string section;                       // lower case, as names match
    std::map<std::string, int> first_line_of;  // by "section\nkey" in lower case: last line
    int number = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view raw = bytes.substr(at, end - at);
        // A line ends at "\r\n", "\n" or a lone "\r", as SimpleIni and text readers split.
        at = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
        ++number;
        Line line = read_line(raw);
        // Keys under a header that cannot be read belong to no section we can name, not to the
        // section before it; keys above the first header belong to none at all.
        if (line.type == Line::Type::bad && trimmed(raw).starts_with('[')) in_section = false;
        if (line.type == Line::Type::entry && !in_section) line.type = Line::Type::bad;
        switch (line.type) {
            case Line::Type::nothing:
                break;
            case Line::Type::bad:
                if (doc.dropped_++ == 0) doc.first_dropped_ = number;
                break;
            case Line::Type::header:
                in_section = true;
                section = lower(line.name);
                ++doc.kept_;
                clean.append("[").append(line.name).append("]\n");
                break;
            case Line::Type::entry: {
                ++doc.kept_;
                clean.append(line.name).append(" = ").append(line.value).append("\n");
                auto [seen, fresh] =
                    first_line_of.emplace(section + "\n" + lower(line.name), number);
                if (!fresh) {
                    if (doc.repeated_++ == 0) doc.first_repeated_ = seen->second;
                    seen->second = number;
                }
                break;
            }
        }
    }
    // Fails only when memory runs out, which a file of at most the store's limit cannot cause.
    doc.ini_->LoadData(clean.data(), clean.size());
    return doc;
}

const char* ProgressDoc::value(std::string_view section, std::string_view key) const {
    // The copies supply the terminating NUL that SimpleIni needs and a string_view lacks. The
    // returned pointer belongs to the document: use it before the key is set again or the document
    // goes away.
    return ini_->GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
}

// Adds the section and key when absent and replaces the value otherwise. The text is not checked
// here; one that would not read back is left out by render().
void ProgressDoc::set(std::string_view section, std::string_view key, std::string_view value) {
    ini_->SetValue(std::string(section).c_str(), std::string(key).c_str(),
                   std::string(value).c_str());
}

namespace {

// The file as it is written: what must go in always does; the rest goes in while it fits, and
// once something did not fit, nothing after it does, so what is left out is one stretch.
class Budget {
  public:
    explicit Budget(std::size_t room) : room_(room) {}
    void must(std::string_view text) { out_.append(text); }
    // `reserve` more bytes are paid for with the text (a section's closing blank line).
    bool may(std::string_view text, std::size_t reserve = 0) {
        if (!full_ && text.size() + reserve <= room_) {
            room_ -= text.size() + reserve;
            out_.append(text);
            return true;
        }
        full_ = true;
        return false;
    }
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
    std::size_t room_;
    bool full_ = false;
};

// A table key's line when its value is a whole number, the only ones that must go in.
std::optional<std::string> table_line(const CSimpleIniA& ini, const char* section,
                                      const SavedKey& k, bool whole) {
    const char* v = ini.GetValue(section, std::string(k.key).c_str(), nullptr);
    if (!v || !writable_entry(k.key, v)) return std::nullopt;
    long long n = 0;
    if ((read_whole(v, n) == Reading::whole) != whole) return std::nullopt;
    return std::string(k.key) + " = " + v + "\n";
}

void render_keys(const CSimpleIniA& ini, const char* section, Budget& b, int& left_out) {
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(section, keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const CSimpleIniA::Entry& e : keys) {
        const std::string_view key = e.pItem;
        if (is_table_key(section, key)) continue;
        const char* value = ini.GetValue(section, e.pItem, "");
        if (!writable_entry(key, value)) continue;
        if (!b.may(std::string(key) + " = " + value + "\n")) ++left_out;
    }
}

}  // namespace

std::string ProgressDoc::render(std::size_t limit, int* left_out) const {
    const std::vector<std::string_view> sections = table_sections();
    // What must go in: each table section present, and its keys that hold whole numbers.
    std::size_t needed = 0;
    for (std::string_view section : sections) {
        const std::string name(section);
        if (ini_->GetSection(name.c_str()) == nullptr) continue;
        needed += name.size() + 4;  // "[name]\n" and the blank line after the section
        for (const SavedKey& k : saved_keys())
            if (k.section == section)
                if (auto line = table_line(*ini_, name.c_str(), k, true)) needed += line->size();
    }
    Budget b(limit > needed ? limit - needed : 0);
    int dropped = 0;
    for (std::string_view section : sections) {
        const std::string name(section);
        if (ini_->GetSection(name.c_str()) == nullptr) continue;
        b.must("[" + name + "]\n");
        for (const SavedKey& k : saved_keys()) {
            if (k.section != section) continue;
            if (auto line = table_line(*ini_, name.c_str(), k, true)) b.must(*line);
            if (auto line = table_line(*ini_, name.c_str(), k, false); line && !b.may(*line))
                ++dropped;
        }
        render_keys(*ini_, name.c_str(), b, dropped);
        b.must("\n");
    }
    CSimpleIniA::TNamesDepend foreign;
    ini_->GetAllSections(foreign);
    foreign.sort(CSimpleIniA::Entry::LoadOrder());
    for (const CSimpleIniA::Entry& s : foreign) {
        if (is_table_section(s.pItem) || !writable_section(s.pItem)) continue;
        if (b.may("[" + std::string(s.pItem) + "]\n", 1)) {
            render_keys(*ini_, s.pItem, b, dropped);
            b.must("\n");
        } else {
            const CSimpleIniA::TKeyVal* keys = ini_->GetSection(s.pItem);
            dropped += keys ? static_cast<int>(keys->size()) : 0;
        }
    }
    if (left_out) *left_out = dropped;
    return b.take();
}

}  // namespace state
