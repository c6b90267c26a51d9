#include "play/crystal.h"

#include "engine/draw.h"
#include "engine/numbers.h"
#include "play/death.h"
#include "play/level.h"
#include "play/practice.h"
#include "play/road.h"
#include "play/skins.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace play {

using state::g;

namespace {

int skin() {
    return engine::clamp_int(g().skins_choose);
}

// Under the game-over panel, apart from its restart buttons.
constexpr double practice_button_x = 640, practice_button_y = 628;

}  // namespace

void kill_crystal(engine::World& w) {
    // Only the flag is set here; the crystal's own step runs the death. Once `w` is 1 that step
    // turns the flag into 2, so further kills do not count another death.
    for (game_crystal* c : w.each<game_crystal>()) c->dead = 1;
}

// --- placed crystal ---

void game_crystal::reset_fields() {
    depth = -100;  // over roads and trails; the nightmare trail stands just behind it
    dead = w = nightm = jn_use = 0;
    bb = cc = 1;
    frame_speed = 0;
    timers[9] = 1;
}

void game_crystal::on_create() {
    g().paopao = 0;
    reset_fields();
    timers[1] = 2;
}

void game_crystal::describe(engine::Fields& f) {
    f.add("dead", dead);
    f.add("w", w);
    f.add("nightm", nightm);
    f.add("jn_use", jn_use);
    f.add("bb", bb);
    f.add("cc", cc);
}

// The marker under the skin stands out on any road colour and on the dark backdrop alike; it
// fades with the skin and goes with it.
void game_crystal::on_draw(engine::DrawList& d) {
    if (const engine::Sprite* marker = world().sprite("spr_crystal_marker")) {
        engine::SpriteDraw m;
        m.sprite = marker;
        m.x = x;
        m.y = y;
        m.alpha = alpha;
        d.sprite(m);
    }
    draw_self(d);
}

void game_crystal::looks() {
    const char* sprite = skin_sprite(skin(), jn_use == 1);
    // An empty name leaves the sprite as it was.
    if (*sprite) set_sprite(sprite);
    if (skin() == rainbowcat_skin) {
        const auto& in = world().input();
        angle = engine::point_direction(x, y, in.pointer_x, in.pointer_y);
    }
}

void game_crystal::handle_death() {
    // `w` is tested first so that a crystal whose sequence has run cannot run it again, even
    // though the player crystal's step sets `dead` back to 0 or 1 every frame.
    if (w == 1) dead = 2;
    if (dead == 1) death_sequence();
}

void game_crystal::trails() {
    if (dead != 0) return;
    engine::World& wd = world();
    if (skin() == rainbowcat_skin) {
        rainbowcat_tail(wd, x, y);
        rainbowcat_tail(wd, x, y + 10);
    }
    if (skin() == nightmare_skin) nightmare_tail(wd, x, y, engine::clamp_int(bb));
    // The phase goes 1, 2, 3, 1 and advances under every skin while the crystal lives.
    bb = bb >= 3 ? 1 : bb + 1;
}

void game_crystal::star_form() {
    if (dead != 0 || skin() != star_skin) return;
    // Frame 0 spins 8 degrees a step. Frame 1 stands upright and bursts once, then `cc` stays 2
    // until timer 3 reopens the gate 30 frames later.
    if (frame < 1) {
        angle += 8;
    } else if (cc == 1) {
        angle = 0;
        cc = 2;
        star_sparks(world(), x, y - 10);
        timers[3] = 30;
    }
}

void game_crystal::on_step() {
    looks();
    handle_death();
    trails();
    star_form();
}

void game_crystal::skill(bool placed) {
    state::GameState& s = g();
    switch (skin()) {
        case mengnan_skin:
            // jn_mengnan counts the uses of this skill and of the cloud skill together; this one
            // allows two, each holding `jn_use` at 1 for 180 frames until timer 11 clears it.
            if (s.jn_mengnan < 2 && jn_use == 0) {
                jn_use = 1;
                s.jn_mengnan += 1;
                timers[11] = 180;
            }
            break;
        case cloud_skin:
            // One use only, and no timer is armed here, so `jn_use` is not cleared after 180
            // frames as it is above.
            if (s.jn_mengnan < 1 && jn_use == 0) {
                jn_use = 1;
                s.jn_mengnan += 1;
                if (placed) {
                    cloud_marker(world(), x, y);
                } else {
                    const auto& in = world().input();
                    world().create<cloud_jineng_road>(in.pointer_x, in.pointer_y);
                }
            }
            break;
        case star_skin:
            frame = frame < 1 ? 1 : 0;
            break;
        default:
            break;
    }
}

void game_crystal::on_right_press() {
    skill(true);
}

void game_crystal::fade_tick() {
    // From an alpha of 1 the fade takes 34 ticks: 33 leave about 0.01, and the last is held at 0.
    // That ends well before the panel at frame 70.
    if (nightm == 1 && alpha > 0) alpha = std::max(0.0, alpha - 0.03);
    timers[9] = 1;
}

void game_crystal::bubble() {
    if (g().paopao == 1)
        bubble_on(world(), x, y);
    else
        bubbles_off(world());
}

void game_crystal::death_sequence() {
    state::GameState& s = g();
    if (s.paopao == 1) bubbles_off(world());
    w = 1;
    s.death += 1;
    state::death_save();
    if (s.lech == -1) {
        s.cl_dark = 0;
        state::Save();
    }
    // True means the skin fades instead of breaking. In the other case the crystal is hidden, not
    // removed, because its timer 0 still has to call game_over.
    if (break_apart(world(), skin(), x, y))
        nightm = 1;
    else
        visible = false;
    world().create<death_flash>(x, y);
    state::play_sound(world(), "snd_posui");
    // With these gone, a crystal that has just died can no longer reach an end marker.
    world().remove_all<button_next_parents>();
    timers[0] = 70;
}

void game_crystal::game_over() {
    engine::World& wd = world();
    wd.create<gameover>(400, 300);
    if (g().save != 0 && g().fuhuo < 4) {
        wd.create<restart_button>(200, 500);
        wd.create<restart_save>(600, 500);
    } else {
        wd.create<restart_button>(400, 500);
    }
    // Practice is offered where a run of a level has just failed, if the level has a room.
    if (const std::string* room = practice_room(g().lech); room && room_is_built(wd, *room))
        wd.create<trymode_button>(practice_button_x, practice_button_y);
    wd.system().show_cursor(true);
    wd.remove(*this);
}

void game_crystal::on_timer(int n) {
    switch (n) {
        case 0:
            game_over();
            break;
        case 1: {
            // Two frames after the room started: darkness first, then the player crystal.
            engine::World& wd = world();
            if (g().dark == 1) wd.create<dark>(x, y);
            wd.remove(*this);
            room_setting(wd);
            break;
        }
        case 3:
            if (skin() == star_skin) cc = 1;
            break;
        case 9:
            fade_tick();
            break;
        case 10:
            bubble();
            break;
        case 11:
            jn_use = 0;
            break;
        default:
            break;
    }
}

// --- player crystal ---

void game_crystal_mobile::on_create() {
    anchor_x = x;
    anchor_y = y;
    // An offset left over from the last drag would otherwise shift the crystal off its entry point
    // in the first step.
    g().x_chazhi = g().y_chazhi = 0;
    reset_fields();
    world().create<game_crystal_jiance>(x, y);
    g().jn_mengnan = 0;
}

void game_crystal_mobile::describe(engine::Fields& f) {
    game_crystal::describe(f);
    f.add("anchor_x", anchor_x);
    f.add("anchor_y", anchor_y);
}

// Pressing and releasing both move the anchor to where the crystal stands. Without the one at
// release, zeroing the offset would throw it back to where the drag began. Example: anchor 300 and
// offset 40 put it at 340, so the anchor becomes 340 as the offset returns to 0.
void game_crystal_mobile::on_left_press() {
    anchor_x = x;
    anchor_y = y;
}

void game_crystal_mobile::on_left_release() {
    anchor_x = x;
    anchor_y = y;
}

void game_crystal_mobile::on_right_press() {
    skill(false);
}

void game_crystal_mobile::on_step() {
    looks();
    // The road test uses the position reached in the frame before: the move comes last.
    engine::World& wd = world();
    const bool on_road =
        wd.overlapping<road>(*this) || (g().paopao == 1 && wd.overlapping<road_cloud>(*this));
    // A kill made since the last step (`dead` 1) survives even on a road. Otherwise the road alone
    // decides: on it 0, off it 1. After the sequence, handle_death replaces either value with 2.
    dead = on_road && dead != 1 ? 0 : 1;
    handle_death();
    trails();
    star_form();
    x = anchor_x + g().x_chazhi;
    y = anchor_y + g().y_chazhi;
}

void game_crystal_mobile::on_timer(int n) {
    if (n == 1) return;  // the spawn belongs to the placed crystal
    game_crystal::on_timer(n);
}

// --- drag tracker ---

namespace {

void to_pointer(engine::Entity& e) {
    e.x = e.world().input().pointer_x;
    e.y = e.world().input().pointer_y;
}

}  // namespace

void game_crystal_jiance::on_create() {
    visible = false;
    to_pointer(*this);
    // Gives a hold that begins without a press in this room a fresh starting point, not one kept
    // from an earlier press.
    g().x = x;
    g().y = y;
}

void game_crystal_jiance::on_step() {
    to_pointer(*this);
}

void game_crystal_jiance::on_left_press() {
    to_pointer(*this);
    g().x = x;
    g().y = y;
    g().x_chazhi = g().y_chazhi = 0;
}

void game_crystal_jiance::on_left_hold() {
    g().x_chazhi = x - g().x;
    g().y_chazhi = y - g().y;
}

void game_crystal_jiance::on_left_release() {
    g().x_chazhi = g().y_chazhi = 0;
}

CRYSTAL_KIND(game_crystal, engine::Entity, "spr_game_crystal");
CRYSTAL_KIND(game_crystal_mobile, game_crystal, "spr_game_crystal");
CRYSTAL_KIND(game_crystal_jiance, engine::Entity);

void dark::on_create() {
    frame_speed = 0;
    sx = sy = 5;
    depth = -150;  // over the road and the crystal, under the arrow and every panel
}

void dark::follow() {
    // The dead crystal stays in the room until its timer removes it, so the darkness stays
    // centred on it after a death too.
    if (auto* c = world().first<game_crystal>()) {
        x = c->x;
        y = c->y;
    }
}

void dark::on_step() {
    follow();
}

void dark::on_draw(engine::DrawList& d) {
    follow();  // after this frame's motion, so the clear spot never lags the crystal
    draw_self(d);
}
CRYSTAL_KIND(dark, engine::Entity, "spr_dark");

}  // namespace play
