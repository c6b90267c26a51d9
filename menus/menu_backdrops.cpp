// The menu backdrops: sky, cover and mountains, tinted every frame from the backdrop hue `bgdc`
// that the level select glides.

#include "engine/color.h"
#include "engine/world.h"
#include "state/game_state.h"

namespace menus {

using state::g;

struct choose_bgd : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        g().bgdc = 108;
    }
    void on_step() override { tint = engine::hsv(g().bgdc, 255, 255); }
};
CRYSTAL_KIND(choose_bgd, engine::Entity, "spr_choose_bgd");

struct choose_bgd_zhelan : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_step() override { tint = engine::hsv(g().bgdc, 255, 255); }
};
CRYSTAL_KIND(choose_bgd_zhelan, engine::Entity, "spr_choose_bgd_zhelan");

struct choose_mountains : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_step() override { tint = engine::hsv(g().bgdc, 225, 225); }
};
CRYSTAL_KIND(choose_mountains, engine::Entity, "spr_choose_mountains");

}  // namespace menus
