// The dark challenge: the darkness that follows the crystal, the arrow to the exit, the
// course end marker, and the init entities that build its rooms from the tutorial's kinds.

#include "engine/draw.h"
#include "engine/numbers.h"
#include "levels/beginning/level.h"
#include "levels/scheme.h"
#include "play/crystal.h"
#include "play/road.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace challenges {

using levels::make;
using state::g;

namespace {

// Over the road and the crystal, under the arrow and every panel.
constexpr double darkness_depth = -150;
constexpr double arrow_depth = -160;

}  // namespace

// Dark away from its centre, clear near it; drawn five times its picture's size.
struct dark : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        sx = sy = 5;
        depth = darkness_depth;
    }
    void follow() {
        // The dead crystal stays in the room until its timer removes it, so the darkness
        // stays centred on it after a death too.
        if (auto* c = world().first<play::game_crystal>()) {
            x = c->x;
            y = c->y;
        }
    }
    void on_step() override { follow(); }
    void on_draw(engine::DrawList& d) override {
        follow();  // after this frame's motion, so the clear spot never lags the crystal
        draw_self(d);
    }
};
CRYSTAL_KIND(dark, engine::Entity, "spr_dark");

// Hangs 50 px above the crystal and points to the room's way out; with no way out left, as
// after a death, it hides.
struct dark_jiantou : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = arrow_depth;
        visible = false;
    }
    void aim() {
        auto* c = world().first<play::game_crystal>();
        auto* exit = world().first<play::button_next_parents>();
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

// A course's end: the first touch clears the course; a removal without a touch (a death)
// does nothing.
struct end_dark : play::button_next_parents {
    double dead = 1;
    void on_create() override {
        frame_speed = 0.5;
        depth = -2;
        dead = 1;
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override {
        dead = 0;
        world().remove(*this);
    }
    void on_remove() override {
        if (dead != 0) return;
        engine::World& w = world();
        g().cl_dark += 1;
        state::Save();
        state::stop_audio(w);
        w.system().show_cursor(true);
        w.remove_all<play::game_crystal>();
        w.goto_room("room_challenge");
    }
    void describe(engine::Fields& f) override { f.add("dead", dead); }
};
CRYSTAL_KIND(end_dark, play::button_next_parents, "spr_end_dark");

namespace {

// Builds one room's road at its creation; no stages.
struct dark_init : levels::level_init {
    dark_init(std::vector<levels::Action> pieces, const char* track)
        : pieces(std::move(pieces)), track(track) {}
    std::vector<levels::Action> pieces;
    const char* track;
    void on_create() override {
        visible = false;
        if (track) state::play_music(world(), track, true);  // gated by `music`
        perform(pieces);
    }
};

}  // namespace

// Two plain slabs with a windmill turning in the gap between them.
struct init_dark_1_1 : dark_init {
    init_dark_1_1()
        : dark_init({make<levels::road_beginning_2>(435, 20).scale(4, 3),
                     make<levels::road_beginning_2>(435, 520).scale(4, 3),
                     make<levels::road_beginning_4>(635, 420).scale(1.2, 1.2)},
                    "m_beginning") {}
};
CRYSTAL_KIND(init_dark_1_1, engine::Entity);

// Up from the start on the sliding piece, across to the column, along the top to the exit.
struct init_dark_1_3 : dark_init {
    init_dark_1_3()
        : dark_init({make<levels::road_beginning_2>(560, 560).scale(1.4, 1.2),
                     make<levels::road_beginning_3>(560, 450).scale(1.8, 1.2),
                     make<levels::road_beginning_2>(250, 300).scale(2.2, 1.8),
                     make<levels::road_beginning_2>(250, 80).scale(1.2, 2.2),
                     make<levels::road_beginning_5>(310, 200).scale(1.5, 1.5),
                     make<levels::road_beginning_2>(370, 80).scale(5, 1)},
                    nullptr) {}
};
CRYSTAL_KIND(init_dark_1_3, engine::Entity);

}  // namespace challenges
