// The main menu's still captions; the room picks each placed caption's picture at its start.

#include "engine/world.h"

namespace menus {

struct choose_text_cts : engine::Entity {
    void on_create() override { frame_speed = 0; }
};
CRYSTAL_KIND(choose_text_cts, engine::Entity, "spr_choose_text_cts");

// The first five placed entities of the room, in placement order.
const engine::RoomStartRegistrar main_menu_frames("room_choose_choose", [](engine::World& w) {
    const double frames[] = {2, 3, 0, 1, 4};
    std::size_t i = 0;
    for (engine::Entity* e : w.all()) {
        if (i == 5) break;
        e->frame = frames[i++];
    }
});

}  // namespace menus
