/*
 * Runs practice from the button that opens it to the marker that ends it. A press on the button
 * leads to the room that `practice_room` finds for `lech`; there the practice crystal hides the
 * cursor, follows the pointer and tests itself against the road. Its tint carries the result of
 * that test from the step to the drawing. The end marker leads back to the level select and shows
 * the cursor again.
 */
#include "play/practice.h"

#include "engine/draw.h"
#include "engine/sprite.h"
#include "play/level.h"
#include "play/road.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace state {
struct button_end;  // the exit question, made by the practice crystal
}

namespace play {

using state::g;

void trymode_button::on_create() {
    frame_speed = 0;
    depth = -901;
}

void trymode_button::on_left_press_self() {
    if (const std::string* room = practice_room(g().lech)) world().goto_room(*room);
    state::stop_audio(world());
    g().save = 0;
    g().save_use = 0;
    g().save_tongji = 0;
}

void trymode_button::on_draw(engine::DrawList& d) {
    draw_self(d);
    d.text("练习模式", x + 22, y,
           {24, engine::white, alpha, engine::Align::centre, engine::Align::centre});
}

void game_crystal_trymode::on_create() {
    frame_speed = 0;
    depth = -100;
    world().system().show_cursor(false);
    world().create(engine::kind_info<state::button_end>(), 0, 0);
}

bool game_crystal_trymode::on_road() const {
    // Any `road` piece under the crystal will do. `road_cloud` is not derived from `road`, so
    // cloud alone counts as off the road.
    return world().overlapping<road>(*this) != nullptr;
}

void game_crystal_trymode::on_step() {
    x = world().input().pointer_x;
    y = world().input().pointer_y;
    // Tested after the move, so the colour belongs to this frame's position. `on_draw` reads white
    // as "on the road" and picks the ring by it: another on-road tint would show the off ring
    // throughout.
    tint = on_road() ? engine::white : engine::Rgb{255, 0, 0};
}

void game_crystal_trymode::on_draw(engine::DrawList& d) {
    const bool off = tint != engine::white;
    if (const engine::Sprite* m =
            world().sprite(off ? "spr_crystal_trymode_marker_off" : "spr_crystal_trymode_marker")) {
        engine::SpriteDraw ring;
        ring.sprite = m;
        ring.x = x;
        ring.y = y;
        ring.alpha = alpha;
        d.sprite(ring);
    }
    engine::SpriteDraw gem;
    gem.sprite = sprite();
    gem.frame = drawn_frame();
    gem.x = x;
    gem.y = y;
    // `drawn_scale` enters only here; the entity's own `sx` and `sy` stay as they are.
    gem.sx = sx * drawn_scale;
    gem.sy = sy * drawn_scale;
    gem.angle = angle;
    gem.alpha = alpha;
    gem.tint = tint;
    if (gem.sprite) d.sprite(gem);
}

void game_crystal_trymode::on_draw_layer(int, engine::DrawList& d) {
    const engine::Sprite* pill = world().sprite("spr_trymode_hint");
    if (!pill) return;
    constexpr double left = 12, top = 689;
    engine::SpriteDraw p;
    p.sprite = pill;
    p.x = left;
    p.y = top;
    d.sprite(p);
    // Centred on the pill's height: a pill 40 high puts the text at 689 + 20 = 709.
    d.text("练习模式：离开道路时水晶变红，但不会碎", left + 32, top + pill->height / 2,
           {18, engine::Rgb{236, 244, 255}, 1, engine::Align::start, engine::Align::centre});
}

void button_end_trymode_1::on_create() {
    frame_speed = 0.5;
    depth = -2;
    listen_overlap<game_crystal_trymode>();
}

void button_end_trymode_1::on_overlap(engine::Entity&) {
    // The crystal can still overlap the marker before the room changes; without this the music
    // would start anew each time.
    if (touched == 1) return;
    touched = 1;
    engine::World& w = world();
    // Has to come before `play_music`, or it would silence the new music too.
    state::stop_audio(w);
    state::play_music(w, "m_titleroom", true);  // gated by `music`
    w.goto_room("room_choose");
    w.system().show_cursor(true);
}

CRYSTAL_KIND(trymode_button, engine::Entity, "spr_trymode_button");
CRYSTAL_KIND(game_crystal_trymode, engine::Entity, "spr_game_crystal_trymode");
CRYSTAL_KIND(key_trymode, engine::Entity, "spr_key");
CRYSTAL_KIND(lock_trymode, engine::Entity, "spr_lock");
CRYSTAL_KIND(button_end_trymode_1, engine::Entity, "spr_button_end_level");

}  // namespace play
