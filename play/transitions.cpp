/*
 * Moves play between rooms and controls what bars the way inside one. Buttons, keys and locks act
 * when a crystal overlaps them, while the two fades run on timer 0, which they set again after
 * each step until the end value is reached.
 */
#include "play/transitions.h"

#include "play/crystal.h"
#include "play/practice.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace play {

void button_next::on_create() {
    frame_speed = 0;
    depth = -2;  // over every road piece, the turning and sliding ones too; under the crystal
    listen_overlap<game_crystal>();
    listen_overlap<game_crystal_trymode>();  // a kind of its own
}

void button_next::on_overlap(engine::Entity&) {
    if (touched == 1) return;
    // Set before the room change, so continued overlap cannot skip a second room.
    touched = 1;
    state::play_sound(world(), "snd_pass");
    world().goto_next_room();
}

void key::on_create() {
    frame_speed = 0;
    listen_overlap<game_crystal>();
}

void key::on_overlap(engine::Entity&) {
    state::play_sound(world(), "snd_key");
    world().remove(*this);
    // Clears all locks in the room, whichever key was taken.
    world().remove_all<lock>();
    world().remove_all<lock_unvisible>();
}

void lock::on_create() {
    frame_speed = 0;
    listen_overlap<game_crystal>();
}

void lock::on_overlap(engine::Entity&) {
    kill_crystal(world());
}

// A 10 by 10 picture stretched over the whole field.
static void cover_field(engine::Entity& e, double alpha) {
    e.frame_speed = 0;
    // Ten pixels times 128 and 72 cover 1280 by 720.
    e.sx = 128;
    e.sy = 72;
    e.alpha = alpha;
    e.depth = -10000;
    e.timers[0] = 10;
}

void jianbian_1::on_create() {
    cover_field(*this, 0);
}

void jianbian_1::on_timer(int n) {
    // The tolerance ends the fade even if a hundred additions of 0.01 land a hair below 1.
    if (n != 0 || alpha >= 1 - 1e-9) return;
    alpha = std::min(1.0, alpha + 0.01);
    timers[0] = 1;
}

void jianbian_2::on_create() {
    cover_field(*this, 1);
}

void jianbian_2::on_timer(int n) {
    if (n != 0 || alpha <= 1e-9) return;
    alpha = std::max(0.0, alpha - 0.05);
    // Twenty steps of 0.05 can leave a tiny remainder; this makes the end exactly clear.
    if (alpha < 1e-6) alpha = 0;
    timers[0] = 1;
}

CRYSTAL_KIND(button_next_parents, engine::Entity);
CRYSTAL_KIND(button_next, button_next_parents, "spr_button_next");
CRYSTAL_KIND(key, engine::Entity, "spr_key");
CRYSTAL_KIND(lock, engine::Entity, "spr_lock");
CRYSTAL_KIND(lock_unvisible, engine::Entity, "spr_lock_unvisible");
CRYSTAL_KIND(jianbian_1, engine::Entity, "spr_jianbian");
CRYSTAL_KIND(jianbian_2, engine::Entity, "spr_jianbian");

}  // namespace play
