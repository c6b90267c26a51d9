// Stand-ins for the play core's full-screen fades `jianbian_1` and `jianbian_2` (Part 2.3),
// registered only while no other folder registers those names, so the menus and the first rooms
// of levels work before the play core is linked in. A registration of the real kinds replaces
// these whatever the order of static initialisation: the stand-in registers only when the name
// is free, and a later registration of the same name takes the table's slot.

#include <algorithm>
#include <memory>

#include "engine/numbers.h"
#include "menus/level_select.h"

namespace menus {

namespace {

void cover_field(engine::Entity& e) {
    e.set_sprite("spr_menus_fade");
    e.sx = 128;
    e.sy = 72;
    e.depth = -10000;
    e.frame_speed = 0;
}

// Fade to black: clear, then after 10 frames 0.01 darker a frame.
struct fallback_jianbian_1 : engine::Entity {
    void on_create() override {
        cover_field(*this);
        alpha = 0;
        timers[0] = 10;
    }
    void on_timer(int n) override {
        if (n != 0 || !engine::below(alpha, 1)) return;
        alpha = std::min(1.0, alpha + 0.01);
        timers[0] = 1;
    }
};

// Fade from black: black, then after 10 frames 0.05 clearer a frame until clear.
struct fallback_jianbian_2 : engine::Entity {
    void on_create() override {
        cover_field(*this);
        alpha = 1;
        timers[0] = 10;
    }
    void on_timer(int n) override {
        if (n != 0 || !engine::above(alpha, 0)) return;
        alpha -= 0.05;
        if (!engine::above(alpha, 0)) alpha = 0;
        timers[0] = 1;
    }
};

template <class K>
bool register_if_free(const char* name) {
    if (engine::Kinds::find(name)) return false;
    engine::KindInfo& info = engine::kind_info<K>();
    info.name = name;
    info.make = [] { return std::make_unique<K>(); };
    engine::Kinds::add(info);
    return true;
}

[[maybe_unused]] const bool fallback_1 = register_if_free<fallback_jianbian_1>("jianbian_1");
[[maybe_unused]] const bool fallback_2 = register_if_free<fallback_jianbian_2>("jianbian_2");

}  // namespace

const engine::KindInfo* kind_named(std::string_view name) {
    return engine::Kinds::find(name);
}

}  // namespace menus
