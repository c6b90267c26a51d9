// The progress file read, written and read again: the same values come back, and a second
// save writes the very same bytes (no line grows, none is lost). An input that starts with
// 0xFF is stretched to a size near a limit, which its save must never pass: mostly a small one,
// so the fuzzer stays quick, and the store's own when the next byte is 0xFF too.

#include <cstddef>
#include <string>

#include "state/game_state.h"
#include "state/progress_file.h"
#include "state/progress_store.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using state::GameState;
using state::ProgressDoc;
using state::SavedKey;

constexpr std::size_t kSmallLimit = 16 << 10;

// What Load gives for one key.
double loaded(const ProgressDoc& doc, const SavedKey& k) {
    const char* text = doc.value(k.section, k.key);
    long long value = 0;
    if (text && state::read_whole(text, value) == state::Reading::whole)
        return static_cast<double>(value);
    return k.missing;
}

// Saves into doc as Save does (every key) or as death_save does (the death count only), at
// most `limit` bytes.
std::string save(ProgressDoc& doc, const GameState& gs, bool whole_state, std::size_t limit,
                 int& left_out) {
    for (const SavedKey& k : state::saved_keys()) {
        if (whole_state || k.name == "death")
            doc.set(k.section, k.key, state::whole_text(gs[k.value], k.missing));
    }
    std::string text = doc.render(limit, &left_out);
    fuzz::must(text.size() <= limit, "a save larger than Load reads");
    return text;
}

void check_round_trip(std::string_view bytes, bool whole_state, std::size_t limit) {
    ProgressDoc doc = ProgressDoc::parse(bytes);
    if (doc.foreign()) return;  // the store never writes over such a file
    GameState gs;
    for (const SavedKey& k : state::saved_keys()) gs[k.value] = loaded(doc, k);
    int left_out = 0;
    const std::string first = save(doc, gs, whole_state, limit, left_out);

    ProgressDoc again = ProgressDoc::parse(first);
    fuzz::must(again.repeated_keys() == 0, "the store wrote a key twice");
    fuzz::must(again.dropped_lines() == 0, "a line the store wrote does not read back");
    fuzz::must(!again.foreign(), "the store wrote a file it calls foreign");
    for (const SavedKey& k : state::saved_keys()) {
        const char* text = again.value(k.section, k.key);
        if (whole_state) fuzz::must(text != nullptr, "a saved key is missing");
        fuzz::must(loaded(again, k) == gs[k.value], "a value changed from save to load");
    }
    fuzz::must(save(again, gs, whole_state, limit, left_out) == first,
               "a second save changed the file");
    fuzz::must(left_out == 0, "a second save left more out");
}

// The pattern repeated up to `size` bytes, each '%' in it standing for the number of the
// repetition, so that keys and sections can differ.
std::string stretched(std::string_view pattern, std::size_t size) {
    std::string out;
    if (pattern.empty()) return out;
    out.reserve(size);
    for (long i = 0; out.size() < size; ++i) {
        std::string copy;
        for (char c : pattern) copy += c == '%' ? std::to_string(i) : std::string(1, c);
        out.append(copy.substr(0, size - out.size()));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::text_of(data, size);
    if (size >= 3 && data[0] == 0xFF) {
        // The limit, and how far short of it the file stops (0 to 255 bytes).
        const std::size_t limit = data[1] == 0xFF ? state::kMaxProgressFileBytes : kSmallLimit;
        const std::string big = stretched(bytes.substr(3), limit - data[2]);
        check_round_trip(big, true, limit);
        check_round_trip(big, false, limit);
        return 0;
    }
    check_round_trip(bytes, true, state::kMaxProgressFileBytes);
    check_round_trip(bytes, false, state::kMaxProgressFileBytes);
    return 0;
}
