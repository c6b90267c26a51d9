/*
 * Runs the pickups, which look up their level's record on creation and listen for the crystal only
 * if they can be taken. The overlap handlers can therefore use the record without a null check;
 * they set its flag in the game state, play a sound and remove the pickup.
 */
#include "play/pickups.h"

#include <string>

#include "engine/numbers.h"
#include "play/crystal.h"
#include "play/level.h"
#include "state/audio.h"
#include "state/progress_store.h"

namespace play {

using state::GameState;

void diamond::on_create() {
    frame_speed = 0.25;
    depth = -5;
    if (!level.empty()) record = record_of(level, *this);
    if (record) {
        listen_overlap<game_crystal>();
    } else {
        alpha = 0.5;
    }
}

void diamond::on_overlap(engine::Entity&) {
    state::g()[record->diamond] = 1;
    state::g().diamond_get = 1;
    state::play_sound(world(), "snd_diamond");
    // Copied first, because the burst comes after this entity is removed.
    const double px = x, py = y;
    engine::World& w = world();
    w.remove(*this);
    shard_burst(w, px, py);
}

void fragment::on_create() {
    frame_speed = 0.25;
    depth = -5;
    record = record_of(level, *this);
    if (!record || !record->hides_fragment || state::g()[record->fragment] == 1) {
        world().remove(*this);
        return;
    }
    listen_overlap<game_crystal>();
}

void fragment::on_overlap(engine::Entity&) {
    state::g()[record->fragment] = 1;
    state::g().*count += 1;
    state::play_sound(world(), "snd_suipian");
    world().remove(*this);
    // Comes after both writes, so the flag and the count are saved together.
    state::Save();
}

struct game_diamond_trymode : diamond {
    game_diamond_trymode() : diamond(std::string_view{}) {}
};
CRYSTAL_KIND(game_diamond_trymode, engine::Entity, "spr_game_diamond");

}  // namespace play
