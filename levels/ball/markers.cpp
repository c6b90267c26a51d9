// The show room's next marker: touching it moves the room on to its next screen in place,
// while the show and the music go on.

#include "engine/world.h"
#include "play/crystal.h"
#include "play/practice.h"
#include "play/road.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

struct ball_init_1;
struct ball_trymode_init;

struct button_next_ball : play::button_next_parents {
    double dead = 1;  // 0 once a crystal reached it; only then does its removal advance

    void on_create() override {
        dead = 1;
        frame_speed = 0;
        depth = -2;
        listen_overlap<play::game_crystal>();
        listen_overlap<play::game_crystal_trymode>();  // a kind of its own
    }
    void on_overlap(engine::Entity&) override {
        dead = 0;
        world().remove(*this);
    }
    // Removed by a screen layout or by a death, it leaves the screen as it is.
    void on_remove() override {
        if (dead != 0) return;
        engine::World& w = world();
        state::play_sound(w, "snd_pass");
        state::g().ball_init += 1;
        for (engine::Entity* init : w.each(engine::kind_info<ball_init_1>())) init->timers[11] = 1;
        for (engine::Entity* init : w.each(engine::kind_info<ball_trymode_init>()))
            init->timers[11] = 1;
    }
    void describe(engine::Fields& f) override { f.add("dead", dead); }
};
CRYSTAL_KIND(button_next_ball, play::button_next_parents, "spr_button_next");

}  // namespace levels
