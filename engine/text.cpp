/*
 * Turns raw file text into lines, words and numbers, and turns untrusted text back into something
 * a message can show. Lines and words come back as views into the caller's text, so that text must
 * outlive them. The number readers take a whole word or return nothing, which leaves the error
 * message to the caller. File reading and directory listing also report failure through an empty
 * result instead of throwing on a missing path.
 */
#include "engine/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::vector<std::string_view> words(std::string_view line) {
    // The comment is cut before splitting, so a '#' inside a word ends it: "ab#c d" yields only
    // "ab".
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Trailing blanks leave j equal to i at the end of the line; without this test they would
        // add an empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<double> parse_number(std::string_view s) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double v = 0;
    // from_chars does not accept a leading plus, so it is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // p must reach the end, so "1.5x" fails although its first three characters parse. The finite
    // test is needed because from_chars reads "inf" and "nan" as numbers.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
#else
    return parse_number_strtod(s);
#endif
}

std::optional<double> parse_number_strtod(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // strtod also takes spaces, signs, hex, "inf" and "nan": only what from_chars takes in its
    // general format gets through to it, a sign only first or after the exponent's letter.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A sign fits at the start or right after the exponent letter: "3e-2" passes, "3-2" stops
        // at the minus. The filter checks characters only; a misplaced dot or letter is left for
        // strtod to stop at.
        const bool sign_here = i == 0 || s[i - 1] == 'e' || s[i - 1] == 'E';
        if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E') continue;
        // The leading plus is already gone, so another one at index 0 is refused: "++2" gives
        // nothing.
        if ((c == '-' || (c == '+' && i > 0)) && sign_here) continue;
        return std::nullopt;
    }
    // strtod needs a terminating zero, which a view does not promise, hence the copy.
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // spoil a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Base ten with an optional minus. Unlike parse_number it refuses a leading plus, and "12.0" fails
// because reading stops at the dot. A value too large for long gives nothing.
std::optional<long> parse_whole(std::string_view s) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // Text after the last newline counts as a line, but a final newline opens no empty
            // one: "a\n\nb\n" gives "a", "" and "b". A '\r' stays on its line; words() treats it
            // as a blank.
            if (start < text.size()) out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at the start of s and its code point; 0 when it is not one
// (overlong forms and surrogates included).
std::size_t utf8_sequence(std::string_view s, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[0]);
    std::size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        // The narrowed ranges refuse what the lead byte alone cannot: after E0 and F0 overlong
        // forms, after ED the surrogates, after F4 code points above 10FFFF.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t j = 1; j < n; ++j) {
        const auto b = static_cast<unsigned char>(s[j]);
        if (b < (j == 1 ? lo : 0x80) || b > (j == 1 ? hi : 0xBF)) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return n;
}

// Characters that change how a terminal shows what follows: C1 controls, bidirectional
// marks and overrides, line and paragraph separators, the byte order mark.
bool invisible(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
    static const char hex[] = "0123456789abcdef";
    out += prefix;
    // Goes from the highest digit down and keeps leading zeros, so 7 with two digits gives "07".
    for (int d = digits - 1; d >= 0; --d) out += hex[(value >> (4 * d)) & 0xF];
}

}  // namespace

std::string quote(std::string_view text, std::size_t max) {
    std::string out = "'";
    std::size_t shown = 0, i = 0;
    // i counts bytes and shown counts characters, so a three-byte letter or an escape such as \x1b
    // uses up one of max. The output can therefore hold more than max bytes.
    for (; i < text.size() && shown < max; ++shown) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            char32_t cp = 0;
            const std::size_t n = utf8_sequence(text.substr(i), cp);
            if (n == 0) {
                append_hex(out, "\\x", c, 2);
                // Only the one bad byte is skipped, so a valid character right after it is still
                // recognised.
                ++i;
            } else if (invisible(cp)) {
                // Four digits are enough: the largest code point invisible() accepts is FEFF.
                append_hex(out, "\\u", static_cast<unsigned>(cp), 4);
                i += n;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\'':
            case '\\':
                out += '\\';
                out += static_cast<char>(c);
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    append_hex(out, "\\x", c, 2);
                else
                    out += static_cast<char>(c);
        }
    }
    if (i < text.size()) out += "...";
    return out + "'";
}

std::string_view without_bom(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

std::optional<std::string> read_file(const std::string& path) {
    // A directory opens as an empty stream and a FIFO blocks until someone writes: neither is
    // content.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // Inserting an empty buffer would set the fail bit on ss, so an empty file skips the copy and
    // gives an empty string, not nothing.
    if (in.peek() != std::ifstream::traits_type::eof()) ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::vector<std::string> files_with_ending(const std::string& dir, std::string_view ending) {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code the iterator of an unreadable directory equals the end, so the loop does
    // not run and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.ends_with(ending))
            out.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
