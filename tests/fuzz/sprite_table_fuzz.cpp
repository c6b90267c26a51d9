// Sprite tables: any text loads or is a LoadError naming its line; a loaded sprite has its
// frames' files and shapes that can be placed and tested against each other.

#include <string>

#include "engine/error.h"
#include "engine/geometry.h"
#include "engine/sprite.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SpriteTable table;
    try {
        table.load(fuzz::text_of(data, size), "fuzz.table");
    } catch (const engine::LoadError& e) {
        fuzz::must(std::string(e.what()).starts_with("fuzz.table:"), "an error without its line");
        return 0;
    }
    for (const auto& [name, sprite] : table.all()) {
        fuzz::must(sprite.frames >= 1 && sprite.files.size() == std::size_t(sprite.frames),
                   "a sprite whose frames have no files");
        const engine::Transform here{10, 20, sprite.origin_x, sprite.origin_y, -1.5, 2, 33};
        const engine::Transform there{12, 18, sprite.origin_x, sprite.origin_y, 1, 0, 0};
        for (const engine::Shape& a : sprite.shapes) {
            const engine::PlacedShape pa = engine::place(a, here);
            engine::bounds(pa);
            engine::contains(pa, {10, 20});
            for (const engine::Shape& b : sprite.shapes)
                engine::overlap(pa, engine::place(b, there));
        }
    }
    return 0;
}
