// The sky level's init entity, which builds the screen that `sky_road` names, and the
// background clouds it sends across the sky.

#include "engine/numbers.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "levels/scheme.h"
#include "levels/sky/level.h"
#include "levels/sky/screens.h"
#include "play/transitions.h"
#include "state/game_state.h"

namespace levels {

using state::g;

// Drifts right at its own pace; not road. Once wholly past the right edge it never comes
// back, so it goes: kept, one more would pile up every few seconds for as long as the room
// lasts.
struct sky_cloud : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = 500;  // behind every road, in front of the backdrop
        motion(0, world().random().real(3.5, 6));
    }
    void on_step() override {
        const double left = sprite() ? x - sprite()->origin_x * sx : x;
        if (left > world().room().width) world().remove(*this);
    }
};
CRYSTAL_KIND(sky_cloud, engine::Entity, "spr_sky_cloud");

struct sky_init : level_init {
    int clouds = 0;  // picks the next cloud's picture, so the sky does not repeat itself

    void on_create() override {
        g().sky_key = 0;
        g().sky_kaiguan = 0;
        g().sky_road = 0;
        start_level_music(world(), "sky");
        timers[0] = world().random().whole(10, 120);
        timers[1] = 1;
    }
    void on_timer(int n) override {
        if (n == 0) {
            engine::World& w = world();
            auto& c = w.create<sky_cloud>(-150, w.random().whole(0, 720));
            c.frame = clouds++ % 3;
            c.alpha = 0.55 + 0.15 * (clouds % 2);
            timers[0] = w.random().whole(20, 240);
        } else if (n == 1) {
            build();
        }
    }

  private:
    void build();
};
CRYSTAL_KIND(sky_init, level_init);

void sky_init::build() {
    engine::World& w = world();
    w.remove_all<play::road>();
    w.remove_all<play::road_cloud>();
    w.remove_all(engine::kind_info<game_diamond_sky>());
    // Markers, bubbles, the key, the switches and the end marker are transitions.
    w.remove_all<play::button_next_parents>();
    // The rest of what every build makes again.
    w.remove_all<play::lock>();
    w.remove_all(engine::kind_info<suipian_sky>());
    const double kaiguan = g().sky_kaiguan, diamond = g().diamond_get;
    // Any number past the screens builds nothing, as one just past the last does.
    const int screen = engine::clamp_int(g().sky_road, -1, sky_screens);
    for (const ScreenItem& item : sky_screen(screen, g().easy == 1)) {
        if (!item.kind || !item.made(kaiguan, diamond)) continue;
        engine::Entity& e = w.create(*item.kind, item.x, item.y);
        if (item.sx != 0) e.sx = item.sx;
        if (item.sy != 0) e.sy = item.sy;
    }
}

}  // namespace levels
