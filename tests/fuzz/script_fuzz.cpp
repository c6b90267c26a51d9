// The runner's input scripts: any text is a script or a ScriptError naming its line, and a
// script's frames and counts stay within the bound that keeps the runner's sums in range.

#include <string>

#include "app/sim/script.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::Script script;
    try {
        script = sim::parse_script(fuzz::text_of(data, size), "fuzz");
    } catch (const sim::ScriptError& e) {
        fuzz::must(std::string(e.what()).starts_with("fuzz:"), "an error without its line");
        return 0;
    }
    long previous = 0;
    int section = 0;
    for (const sim::Event& e : script.events) {
        fuzz::must(e.section >= section, "events out of section order");
        if (e.section != section) previous = 0;
        section = e.section;
        fuzz::must(e.frame >= previous, "events out of frame order");
        fuzz::must(e.frame <= sim::kMaxScriptFrames, "a frame beyond the bound");
        fuzz::must(e.n >= 0 && e.n <= sim::kMaxScriptFrames, "a count beyond the bound");
        previous = e.frame;
    }
    return 0;
}
