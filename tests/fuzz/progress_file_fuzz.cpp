// The progress file read, written and read again: the same values come back, and a second
// save writes the very same bytes (no line grows, none is lost).

#include <string>

#include "state/game_state.h"
#include "state/progress_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using state::GameState;
using state::ProgressDoc;
using state::SavedKey;

// What Load gives for one key.
double loaded(const ProgressDoc& doc, const SavedKey& k) {
    const char* text = doc.value(k.section, k.key);
    long long value = 0;
    if (text && state::read_whole(text, value) == state::Reading::whole)
        return static_cast<double>(value);
    return k.missing;
}

// Saves into doc as Save does (every key) or as death_save does (the death count only).
std::string save(ProgressDoc& doc, const GameState& gs, bool whole_state) {
    for (const SavedKey& k : state::saved_keys()) {
        if (whole_state || k.name == "death")
            doc.set(k.section, k.key, state::whole_text(gs[k.value], k.missing));
    }
    return doc.render();
}

void check_round_trip(std::string_view bytes, bool whole_state) {
    ProgressDoc doc = ProgressDoc::parse(bytes);
    if (doc.foreign()) return;  // the store never writes over such a file
    GameState gs;
    for (const SavedKey& k : state::saved_keys()) gs[k.value] = loaded(doc, k);
    const std::string first = save(doc, gs, whole_state);

    ProgressDoc again = ProgressDoc::parse(first);
    fuzz::must(again.dropped_lines() == 0, "a line the store wrote does not read back");
    fuzz::must(!again.foreign(), "the store wrote a file it calls foreign");
    for (const SavedKey& k : state::saved_keys()) {
        const char* text = again.value(k.section, k.key);
        if (whole_state) fuzz::must(text != nullptr, "a saved key is missing");
        fuzz::must(loaded(again, k) == gs[k.value], "a value changed from save to load");
    }
    fuzz::must(save(again, gs, whole_state) == first, "a second save changed the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::text_of(data, size);
    check_round_trip(bytes, true);
    check_round_trip(bytes, false);
    return 0;
}
