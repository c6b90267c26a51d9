// The dark challenge: the arrow to the exit and the course end marker. The darkness that
// follows the crystal is the crystal's own (play/crystal.h), which makes it.

#include "challenges/dark.h"

#include "challenges/course_end.h"
#include "engine/draw.h"
#include "engine/numbers.h"
#include "play/crystal.h"
#include "play/road.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace challenges {

using state::g;

namespace {

// Over the darkness (play::dark) and under every panel.
constexpr double arrow_depth = -160;

}  // namespace

struct end_dark : course_end {
    end_dark() : course_end(&state::GameState::cl_dark, 0.5) {}
};
CRYSTAL_KIND(end_dark, play::button_next_parents, "spr_end_dark");

namespace {

engine::Entity* way_out(engine::World& w) {
    if (auto* next = w.first<play::button_next>()) return next;
    return w.first<end_dark>();
}

}  // namespace

// Hangs 50 px above the crystal and points to the room's way out: its next button, or in a
// course's last room its end marker. With no way out left, as after a death, it hides.
struct dark_jiantou : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = arrow_depth;
        visible = false;
    }
    void aim() {
        auto* c = world().first<play::game_crystal>();
        engine::Entity* exit = way_out(world());
        visible = c && exit;
        if (!visible) return;
        x = c->x;
        y = c->y - 50;
        angle = engine::point_direction(x, y, exit->x, exit->y);
    }
    void on_step() override { aim(); }
    void on_draw(engine::DrawList& d) override {
        aim();
        draw_self(d);
    }
};
CRYSTAL_KIND(dark_jiantou, engine::Entity, "spr_dark_jiantou");

}  // namespace challenges
