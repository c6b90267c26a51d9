#pragma once
// The line loop every content table shares: numbered lines of words, and errors that name them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of a table that holds words (comments cut), numbered from 1 as editors count.
struct ContentLine {
    const std::string& file;
    int number = 0;
    std::vector<std::string_view> words;

    // Throws LoadError("file:line: what").
    [[noreturn]] void fail(const std::string& what) const;
    // `w` as a number, or fail naming it.
    double number_in(std::string_view w) const;
};

// Calls `each` with every line of `text` that holds words, in order; blank and comment-only
// lines are passed over but still counted. A line that fails does not stop the rest: the
// LoadError thrown at the end lists every bad line.
void each_content_line(std::string_view text, const std::string& file,
                       const std::function<void(const ContentLine&)>& each);

}  // namespace engine
