// Replay files from the replays folder: any bytes are a sound replay or refused with the line
// at fault, and a replay read writes back to text that reads as the same replay.

#include <string>

#include "state/replay_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto r = state::parse_replay(fuzz::text_of(data, size), &why);
    if (!r) {
        fuzz::must(why.starts_with("line "), "a refusal without its line");
        return 0;
    }
    fuzz::must(r->frames >= 1 && r->frames <= state::kMaxReplayFrames, "frames out of bounds");
    fuzz::must(!r->rooms.empty() && r->rooms.front().frame == 0, "no room at the start");
    long previous = 0;
    for (const state::ReplayEvent& e : r->events) {
        fuzz::must(e.frame >= previous && e.frame < r->frames, "events out of order or range");
        previous = e.frame;
    }
    const std::string text = state::render_replay(*r);
    const auto again = state::parse_replay(text, &why);
    fuzz::must(again.has_value(), "what was read does not read back");
    fuzz::must(state::render_replay(*again) == text, "what was read writes back otherwise");
    return 0;
}
