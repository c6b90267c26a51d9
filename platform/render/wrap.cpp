#include "platform/render/wrap.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

std::size_t char_length(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t n = 1;
    if (lead >= 0xF0) {
        n = 4;
    } else if (lead >= 0xE0) {
        n = 3;
    } else if (lead >= 0xC0) {
        n = 2;
    }
    return std::min(n, s.size() - at);
}

// Marks that read wrong at the start of a line; they hang past the limit instead.
bool closing_mark(std::string_view c) {
    static constexpr std::array<std::string_view, 24> marks = {
        "，", "。", "、", "；", "：", "！", "？", "）", "》", "」", "』", "】",
        "〉", "”",  "’",  "…",  ",",  ".",  ";",  ":",  "!",  "?",  ")",  "~"};
    return std::find(marks.begin(), marks.end(), c) != marks.end();
}

// Marks that read wrong at the end of a line.
bool opening_mark(std::string_view c) {
    static constexpr std::array<std::string_view, 9> marks = {"（", "《", "「", "『", "【",
                                                              "〈", "“",  "‘",  "("};
    return std::find(marks.begin(), marks.end(), c) != marks.end();
}

// Whether a line may break between prev and c without a space: beside CJK text, not inside a
// Latin word.
bool may_break_between(std::string_view prev, std::string_view c) {
    if (prev.empty() || prev == " " || c == " ") return false;
    const bool wide =
        static_cast<unsigned char>(prev[0]) >= 0x80 || static_cast<unsigned char>(c[0]) >= 0x80;
    return wide && !closing_mark(c) && !opening_mark(prev);
}

void wrap_paragraph(std::string_view p, double width, const Measure& measure,
                    std::vector<std::string>& out) {
    std::size_t start = 0;
    // The latest place the current line may end (cut) and the next begin (resume).
    std::size_t cut = 0, resume = 0;
    std::string_view prev;
    std::size_t at = 0;
    while (at < p.size()) {
        const std::size_t len = char_length(p, at);
        const std::string_view c = p.substr(at, len);
        const bool fits = at == start || measure(p.substr(start, at + len - start)) <= width;
        if (fits || closing_mark(c)) {
            if (c == " ") {
                cut = at;
                resume = at + len;
            } else if (at > start && may_break_between(prev, c)) {
                cut = resume = at;
            }
            prev = c;
            at += len;
            continue;
        }
        if (c == " ") {
            out.emplace_back(p.substr(start, at - start));
            start = at = at + len;
        } else if (may_break_between(prev, c)) {
            out.emplace_back(p.substr(start, at - start));
            start = at;
        } else if (resume > start) {
            // Back to the last break; the characters after it are measured again on the new line.
            out.emplace_back(p.substr(start, cut - start));
            start = at = resume;
        } else {
            out.emplace_back(p.substr(start, at - start));  // a word longer than the line
            start = at;
        }
        cut = resume = start;
        prev = {};
    }
    out.emplace_back(p.substr(start));
}

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text, double width, const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t nl = text.find('\n', from);
        const std::string_view paragraph =
            text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (width > 0) {
            wrap_paragraph(paragraph, width, measure, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

}  // namespace platform
