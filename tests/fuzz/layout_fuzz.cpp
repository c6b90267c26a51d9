// Room layouts: any text is a layout or a LoadError naming its line, and every creation value
// of a layout that loads goes into a fresh entity of its kind without undefined behaviour.

#include <string>

#include "engine/error.h"
#include "engine/kind.h"
#include "engine/room.h"
#include "engine/world.h"
#include "tests/engine/fixture.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Layout layout;
    try {
        layout = engine::parse_layout(fuzz::text_of(data, size), "fuzz.room");
    } catch (const engine::LoadError& e) {
        fuzz::must(std::string(e.what()).starts_with("fuzz.room:"), "an error without its line");
        return 0;
    }
    static const engine::Assets assets;
    static test::QuietHost host;
    static engine::World world(assets, host.host(), 1);
    for (const engine::Placement& p : layout.placements) {
        const engine::KindInfo* kind = engine::Kinds::find(p.kind);
        fuzz::must(kind != nullptr, "a placement of an unknown kind loaded");
        auto entity = kind->make();
        for (const auto& [name, value] : p.values) world.set_value(*entity, name, value);
    }
    return 0;
}
