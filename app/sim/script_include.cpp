// Shared lines of input scripts: `#! include` pulls in another script between two of its marks.

#include <climits>
#include <filesystem>
#include <map>

#include "app/sim/script.h"
#include "engine/text.h"

namespace sim {

namespace {

// The words of a `#!` line after the `#!`, or none for any other line.
std::vector<std::string_view> directive(std::string_view text) {
    if (!text.starts_with("#!")) return {};
    return engine::words(text.substr(2));
}

// Resolves the name against the including file's folder, so `../b/y` inside `routes/a/x` becomes
// `routes/b/y`. The normal form matters to the cycle check in `include`, which compares names as
// plain strings; symbolic links are not resolved.
std::string included_name(const std::string& from, std::string_view name) {
    const std::filesystem::path p = std::filesystem::path(from).parent_path() / name;
    return p.lexically_normal().string();
}

// `expand` and `include` call each other, sharing `open` as their stack and appending to `out` in
// reading order. `read` is a reference, so the caller's function must outlive the expander.
struct Expander {
    const ReadFile& read;
    std::vector<std::string> open;  // the files being expanded, outermost first
    std::vector<SourceLine> out;

    [[noreturn]] static void fail(const std::string& file, int line, const std::string& what) {
        throw ScriptError(file + ":" + std::to_string(line) + ": " + what);
    }

    // The line of each `#! mark NAME` of a file.
    static std::map<std::string, int, std::less<>> marks(const std::vector<std::string_view>& lines,
                                                         const std::string& file) {
        std::map<std::string, int, std::less<>> found;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            auto w = directive(lines[i]);
            if (w.empty() || w[0] != "mark") continue;
            if (w.size() != 2) fail(file, n, "expected '#! mark NAME'");
            // `emplace` leaves an existing entry alone, so on a duplicate `at->second` still holds
            // the first line.
            auto [at, fresh] = found.emplace(std::string(w[1]), n);
            if (!fresh)
                fail(file, n,
                     "mark " + engine::quote(w[1]) + " is set twice (first on line " +
                         std::to_string(at->second) + ")");
        }
        return found;
    }

    // Lines first+1 .. last-1 of `text`, with its includes expanded in turn.
    void expand(std::string_view text, const std::string& file, int first, int last) {
        // These are views into `text`, which must stay alive until the loop ends; what goes to
        // `out` is copied.
        const std::vector<std::string_view> lines = engine::lines(engine::without_bom(text));
        // Called only for its errors. The outermost script gets its marks checked nowhere else.
        marks(lines, file);
        open.push_back(file);
        const int depth = static_cast<int>(open.size()) - 1;
        for (int n = first + 1; n < last && n <= static_cast<int>(lines.size()); ++n) {
            const std::string_view line = lines[static_cast<std::size_t>(n) - 1];
            auto w = directive(line);
            if (!w.empty() && w[0] == "mark") continue;
            if (w.empty() || w[0] != "include") {
                out.push_back({std::string(line), file, n, depth});
                continue;
            }
            include(w, file, n);
        }
        // Once popped, a file may be included again further on; only a file still being expanded
        // counts as a cycle.
        open.pop_back();
    }

    void include(const std::vector<std::string_view>& w, const std::string& file, int n) {
        const char* form = "expected '#! include FILE [from MARK] [until MARK]'";
        if (w.size() != 2 && w.size() != 4 && w.size() != 6) fail(file, n, form);
        std::string_view from, until;
        for (std::size_t i = 2; i < w.size(); i += 2) {
            // `from` is accepted only as the first pair and `until` only once. `from A until B`
            // passes, while `until B from A` fails at i = 4.
            const bool ordered = w[i] == "from" ? i == 2 : w[i] == "until" && until.empty();
            if (!ordered) fail(file, n, form);
            (w[i] == "from" ? from : until) = w[i + 1];
        }
        const std::string name = included_name(file, w[1]);
        for (const std::string& o : open)
            if (o == name) {
                std::string chain;
                for (const std::string& f : open) chain += f + " -> ";
                fail(file, n, "include cycle: " + chain + name);
            }
        const std::optional<std::string> text = read(name);
        if (!text) fail(file, n, "cannot read included file " + engine::quote(w[1]));
        const auto found = marks(engine::lines(engine::without_bom(*text)), name);
        auto mark_line = [&](std::string_view mark, int otherwise) {
            if (mark.empty()) return otherwise;
            auto it = found.find(mark);
            if (it == found.end())
                fail(file, n, engine::quote(w[1]) + " has no mark " + engine::quote(mark));
            return it->second;
        };
        // Without marks the bounds are 0 and INT_MAX, outside every real line. The test below can
        // therefore fail only when both marks were given, so its message always has two names to
        // quote.
        const int first = mark_line(from, 0), last = mark_line(until, INT_MAX);
        if (first >= last)
            fail(file, n,
                 "in " + engine::quote(w[1]) + " mark " + engine::quote(from) +
                     " does not come before mark " + engine::quote(until));
        expand(*text, name, first, last);
    }
};

}  // namespace

std::vector<SourceLine> expand_includes(std::string_view text, const std::string& name,
                                        const ReadFile& read) {
    Expander e{read, {}, {}};
    e.expand(text, name, 0, INT_MAX);
    // A member is not moved implicitly on return; without `std::move` the whole vector would be
    // copied.
    return std::move(e.out);
}

}  // namespace sim
