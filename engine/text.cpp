/*
 * Cuts content text into words, lines and numbers, and reads the files it comes from. The views
 * that words() and lines() return point into the caller's text, so that text must outlive them. A
 * number reader accepts the whole text or gives an empty optional, which leaves the caller to
 * report the bad line.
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
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Blanks at the end of the line leave j equal to i; without this test they would add an
        // empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<double> parse_number(std::string_view s) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double v = 0;
    // from_chars takes no leading plus, so one is dropped here; "++2" still fails on the second.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Stopping short of the end refuses "12px"; isfinite refuses "inf" and "nan", which from_chars
    // itself reads.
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
        const bool sign_here = i == 0 || s[i - 1] == 'e' || s[i - 1] == 'E';
        if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E') continue;
        if ((c == '-' || (c == '+' && i > 0)) && sign_here) continue;
        return std::nullopt;
    }
    // strtod reads up to a terminating zero, which a view need not have.
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would look like a
    // failure.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long> parse_whole(std::string_view s) {
    long v = 0;
    // Unlike parse_number, a leading plus is refused here; a minus is fine, and a value too large
    // for long comes back as an error.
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
            // "a\n\nb\n" gives "a", "" and "b": inner empty lines are kept, so an index still
            // matches its line number, but a final newline adds no extra line.
            if (start < text.size()) out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::optional<std::string> read_file(const std::string& path) {
    // A directory opens as an empty stream and a FIFO blocks until someone writes: neither is
    // content.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // Inserting an empty buffer would set the stream's fail bit, so an empty file skips the copy
    // and gives an empty string.
    if (in.peek() != std::ifstream::traits_type::eof()) ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::vector<std::string> files_with_ending(const std::string& dir, std::string_view ending) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.ends_with(ending))
            out.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting gives the same load order everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
