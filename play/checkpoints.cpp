/*
 * Carries a run over a checkpoint restart, passing its state through g(). Touching a marker stores
 * its number and the diamond count, then removes the marker. In a room entered with save_use set,
 * the restore entity swaps the crystal for a floor, waits on timer 0, pictures the room, freezes
 * it and sets up the resume button. Pressing that button thaws the room, makes a new crystal at
 * the pointer and puts the stored diamond count back; the button's removal then runs the
 * checkpoint's rebuild.
 */
#include "play/checkpoints.h"

#include <algorithm>
#include <string>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "play/crystal.h"
#include "play/level.h"
#include "play/pickups.h"
#include "play/skins.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace play {

using state::g;

namespace {

// The room's picture as it freezes: what its entities would draw, in drawing order, leaving
// out the floor laid for the resume and the markers the resume removes.
std::vector<engine::DrawCommand> still_picture(engine::World& w, const engine::Entity& self) {
    struct Item {
        engine::Entity* e;
        int layer;  // -1: the entity's own drawing
        double depth;
    };
    std::vector<Item> shown;
    for (engine::Entity* e : w.all()) {
        if (e == &self || !e->alive() || e->frozen() || !e->visible) continue;
        if (e->kind().is_a(engine::kind_info<road_beginning_1>()) ||
            e->kind().is_a(engine::kind_info<button_save>()))
            continue;
        // Layers are listed apart from the entity's own drawing because each has its own depth and
        // may fall between other entities.
        shown.push_back({e, -1, e->depth});
        for (int i = 0; i < e->layer_count(); ++i) shown.push_back({e, i, e->layer_depth(i)});
    }
    // Greatest depth first, so lower depths end up in front. A stable sort keeps the world's order
    // among equals, and an entity's own drawing before its layers of the same depth.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    engine::DrawList d;
    for (const Item& item : shown) {
        if (item.layer < 0)
            item.e->on_draw(d);
        else
            item.e->on_draw_layer(item.layer, d);
    }
    // The move is spelled out because a member of a local is not moved on return by itself.
    return std::move(d.commands);
}

// Dims the still picture enough that the live resume button reads first, not so much that the
// road is lost.
constexpr engine::Rgb still_veil{4, 8, 24};
constexpr double still_veil_alpha = 0.5;

}  // namespace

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
    // The resume restores this count, so a diamond taken after the marker is lost on resuming.
    g().save_diamond = g().diamond_get;
}
CRYSTAL_KIND(button_save, engine::Entity, "spr_button_save");

void save_load::on_create() {
    visible = false;
    if (g().save_use == 0) return;
    // Cleared at once, so one restart freezes one room; at 0 the entity stays hidden and idle.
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
    // Must come before the freeze: still_picture skips frozen entities, so afterwards the picture
    // would be empty.
    still_ = still_picture(w, *this);
    // Takes the first restart entry for this room that fits the armed checkpoint; an entry with
    // save 0 fits any. The flag keeps later matches from replacing it.
    for (const Chain* chain : chains())
        for (const Entry& e : chain->entries)
            if (!resume_known_ && e.room == w.room().name && e.when == Entry::When::restart &&
                (e.save == 0 || e.save == g().save)) {
                resume_known_ = true;
                resume_x_ = e.x;
                resume_y_ = e.y;
            }
    visible = true;
    depth = 1001;  // behind everything that still draws itself
    w.freeze_all_except(*this);
    w.system().show_cursor(true);
    const Checkpoint* c = checkpoint(g().save);
    if (!c) return;
    w.create<button_save_load>(c->resume_x, c->resume_y);
    if (c->on_freeze) c->on_freeze(w);
}

void save_load::on_draw(engine::DrawList& d) {
    for (const engine::DrawCommand& c : still_) d.commands.push_back(c);
    d.rect(0, 0, 1280, 720, still_veil, still_veil_alpha);
    if (!resume_known_) return;
    // One SpriteDraw serves both pictures, so the skin lands exactly on the marker.
    engine::SpriteDraw m;
    m.x = resume_x_;
    m.y = resume_y_;
    if ((m.sprite = world().sprite("spr_crystal_marker"))) d.sprite(m);
    m.alpha = 0.6;
    if ((m.sprite = world().sprite(skin_sprite(engine::clamp_int(g().skins_choose), false))))
        d.sprite(m);
}

void save_load::thaw() {
    still_.clear();
    resume_known_ = false;
    visible = false;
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
    for (save_load* s : w.each<save_load>()) s->thaw();
    w.create<game_crystal>(w.input().pointer_x, w.input().pointer_y);
    // Timer 0 starts the music a frame later; timer 11 takes away the floor and this button, and
    // that removal triggers the rebuild.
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
