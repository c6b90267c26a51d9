/*
 * Cuts a table's text into numbered lines of words, hands them to the caller's parser and pools
 * its LoadErrors into one.
 */
#include "engine/content_lines.h"

#include "engine/error.h"
#include "engine/text.h"

namespace engine {

void ContentLine::fail(const std::string& what) const {
    throw LoadError(where(file, number) + what);
}

double ContentLine::number_in(std::string_view w) const {
    auto v = parse_number(w);
    if (!v) fail(quote(w) + " is not a number");
    // fail never returns, so v holds a number here.
    return *v;
}

void each_content_line(std::string_view text, const std::string& file,
                       const std::function<void(const ContentLine&)>& each) {
    int n = 0;
    std::vector<std::string> faults;
    for (std::string_view raw : lines(without_bom(text))) {
        ++n;
        ContentLine line{file, n, words(raw)};
        // Only a LoadError is gathered; any other exception ends the loop and drops the faults so
        // far.
        if (!line.words.empty()) gather_faults(faults, [&] { each(line); });
    }
    if (!faults.empty()) throw LoadError(std::move(faults));
}

}  // namespace engine
