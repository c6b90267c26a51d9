// The runner's input scripts: any text is a script or a ScriptError naming its line, a script's
// frames and counts stay within the bound that keeps the runner's sums in range, and a shift
// by any amount keeps them there too, or is refused naming the event it would push out.

#include <limits>
#include <string>

#include "app/sim/script.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Events in section order, then frame order, every frame and count within the bound.
void check_order(const sim::Script& script) {
    long previous = 0;
    int section = 0;
    for (const sim::Event& e : script.events) {
        fuzz::must(e.section >= section, "events out of section order");
        if (e.section != section) previous = 0;
        section = e.section;
        fuzz::must(e.frame >= previous, "events out of frame order");
        fuzz::must(e.frame >= 0 && e.frame <= sim::kMaxScriptFrames, "a frame beyond the bound");
        fuzz::must(e.n >= 0 && e.n <= sim::kMaxScriptFrames, "a count beyond the bound");
        previous = e.frame;
    }
}

// What the route tests shift by, the bound and past it, and what a long holds at its ends.
constexpr long kMax = sim::kMaxScriptFrames;
constexpr long kShifts[] = {
    0,
    3,
    -3,
    1,
    -1,
    kMax,
    -kMax,
    kMax + 1,
    -kMax - 1,
    900'000'000'000,
    std::numeric_limits<long>::max(),
    std::numeric_limits<long>::min(),
    std::numeric_limits<long>::min() + 1,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::Script script;
    try {
        script = sim::parse_script(fuzz::text_of(data, size), "fuzz");
    } catch (const sim::ScriptError& e) {
        fuzz::must(std::string(e.what()).starts_with("fuzz:"), "an error without its line");
        return 0;
    }
    check_order(script);
    for (long by : kShifts) {
        sim::Script moved;
        try {
            moved = sim::shifted(script, by);
        } catch (const sim::ScriptError& e) {
            fuzz::must(std::string(e.what()).starts_with("fuzz:"),
                       "a shift error without its line");
            continue;
        }
        check_order(moved);
        fuzz::must(moved.events.size() == script.events.size(), "a shift lost an event");
        fuzz::must(moved.sections.size() == script.sections.size(), "a shift lost a section");
    }
    return 0;
}
