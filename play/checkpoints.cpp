#include "play/checkpoints.h"

#include "engine/draw.h"
#include "play/crystal.h"
#include "play/level.h"
#include "play/pickups.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace play {

using state::g;

void button_save::on_create() {
    frame_speed = 0.3;
    depth = -3;
    listen_overlap<game_crystal>();
}

void button_save::on_overlap(engine::Entity&) {
    engine::World& w = world();
    g().save = save;
    const double px = x, py = y;
    w.remove(*this);
    state::play_sound(w, "snd_diamond");
    shard_burst(w, px, py);
    g().save_diamond = g().diamond_get;
}
CRYSTAL_KIND(button_save, engine::Entity, "spr_button_save");

void save_load::on_create() {
    visible = false;
    if (g().save_use == 0) return;
    g().save_use = 0;
    engine::World& w = world();
    w.remove_all<game_crystal>();
    timers[0] = 2;
    w.create<road_beginning_1>(0, 0);
    w.system().show_cursor(true);
}

void save_load::on_timer(int n) {
    if (n != 0) return;
    engine::World& w = world();
    w.freeze_all_except(*this);
    w.system().show_cursor(true);
    const Checkpoint* c = checkpoint(g().save);
    if (!c) return;
    w.create<button_save_load>(c->resume_x, c->resume_y);
    if (c->on_freeze) c->on_freeze(w);
}
CRYSTAL_KIND(save_load, engine::Entity);

void road_beginning_1::on_create() {
    frame_speed = 0;
    sx = 12.8;
    sy = 7.2;
    alpha = 0.12;  // a faint veil: it only stands for the three frames of a resume
}
CRYSTAL_KIND(road_beginning_1, road, "spr_road_beginning");

void button_save_load::on_create() {
    frame_speed = 0;
    depth = -150;
}

void button_save_load::on_draw(engine::DrawList& d) {
    draw_self(d);
    d.text("继续", x + 14, y,
           {30, engine::Rgb{236, 255, 253}, alpha, engine::Align::centre, engine::Align::centre});
}

void button_save_load::on_left_press_self() {
    engine::World& w = world();
    w.unfreeze_all();
    w.create<game_crystal>(w.input().pointer_x, w.input().pointer_y);
    timers[0] = 1;
    timers[11] = 3;
    w.remove_all<button_save>();
    w.system().show_cursor(false);
    g().diamond_get = g().save_diamond;
}

void button_save_load::on_timer(int n) {
    engine::World& w = world();
    if (n == 0) {
        const Checkpoint* c = checkpoint(g().save);
        if (c && !c->resume_music.empty()) state::play_music(w, c->resume_music, false);
    }
    if (n == 11) {
        w.remove_all<road_beginning_1>();
        w.remove(*this);
    }
}

void button_save_load::on_remove() {
    const Checkpoint* c = checkpoint(g().save);
    if (c && c->rebuild) c->rebuild(world());
}
CRYSTAL_KIND(button_save_load, engine::Entity, "spr_button_save_load");

}  // namespace play
