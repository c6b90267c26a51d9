// The origin level's switch: lit while the crystal stands on it, counted once in `kaiguan`.

#include "engine/world.h"
#include "play/crystal.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

struct origin_kaiguan : engine::Entity {
    double touched = 0;  // 1 once counted

    void on_create() override {
        frame_speed = 0;
        depth = -4;
        state::g().kaiguan = 0;
        listen_overlap<play::game_crystal>();
    }
    // Back to the resting picture each frame; a touch later in the frame lights it again.
    // A counted switch rests with its ring lit, so the player sees which ones are done.
    void on_step() override {
        set_sprite("spr_kaiguan");
        frame = touched;
    }
    void on_overlap(engine::Entity&) override {
        set_sprite("spr_kaiguan_kai");
        frame = 0;
        if (touched == 1) return;
        touched = 1;
        state::g().kaiguan += 1;
        state::play_sound(world(), "snd_key");
    }
    void describe(engine::Fields& f) override { f.add("touched", touched); }
};
CRYSTAL_KIND(origin_kaiguan, engine::Entity, "spr_kaiguan");

}  // namespace levels
