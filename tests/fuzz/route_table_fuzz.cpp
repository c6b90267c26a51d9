// Route tables: any text loads or is a LoadError naming its line; every loaded route has a
// length and points along it.

#include <string>

#include "engine/error.h"
#include "engine/path.h"
#include "engine/text.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text_of(data, size);
    engine::PathTable table;
    try {
        table.load(text, "fuzz.table");
    } catch (const engine::LoadError& e) {
        fuzz::must(std::string(e.what()).starts_with("fuzz.table:"), "an error without its line");
        return 0;
    }
    // Lines as the loader reads them: a byte order mark at the start is none of the first.
    for (std::string_view line : engine::lines(engine::without_bom(text))) {
        const auto words = engine::words(line);
        if (words.empty()) continue;
        const engine::Path* path = table.find(words[0]);
        fuzz::must(path != nullptr && path->points.size() >= 2, "a loaded route went missing");
        path->length();
        for (double t : {-1.0, 0.0, 0.25, 0.5, 0.999, 1.0, 2.0}) path->at(t);
    }
    return 0;
}
