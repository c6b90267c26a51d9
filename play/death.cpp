/*
 * Shows what follows a death and carries out the player's choice. The flash fades by itself, while
 * the panel dims the field and shows the death count. Each restart button works out its room from
 * the game state, from `lech` for the beginning or from `save` for a checkpoint, and then prepares
 * that state for the new run. Depths order the layers: flash, panel, then buttons in front.
 */
#include "play/death.h"

#include "engine/draw.h"
#include "engine/numbers.h"
#include "play/level.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace play {

std::string first_room_of_level(double lech) {
    if (lech == -1) return "room_challenge";
    const Level* l = level_by_code(lech);
    return l ? l->first_room() : "";
}

std::string checkpoint_room(double save) {
    const Checkpoint* c = checkpoint(save);
    return c ? std::string(c->room) : "";
}

void gameover::on_create() {
    frame_speed = 0;
    depth = -900;
}

// The field dims behind the panel; the panel itself is opaque, and its texts keep clear of the
// picture at its top and of the buttons along its bottom.
void gameover::on_draw(engine::DrawList& d) {
    using engine::Align;
    d.rect(0, 0, 1280, 720, engine::Rgb{4, 8, 24}, 0.55 * alpha);
    draw_self(d);
    d.text("水晶碎了", 640, 333, {46, engine::white, alpha, Align::centre, Align::centre});
    d.text("死亡次数：" + std::to_string(engine::clamp_int(state::g().death)), 640, 408,
           {26, engine::Rgb{180, 220, 235}, alpha, Align::centre, Align::centre});
    // The note follows the button itself instead of repeating the test in game_crystal::game_over,
    // so the two cannot disagree.
    if (world().exists<restart_save>())
        d.text("从存档点继续，本次通关不能获得皇冠", 640, 460,
               {20, engine::Rgb{150, 170, 205}, alpha, Align::centre, Align::centre});
}

// A flash over the field and a ring where the crystal broke: a death that cannot be missed.
void death_flash::on_create() {
    frame_speed = 0;
    depth = -800;
    alpha = 1;
}

void death_flash::on_step() {
    alpha -= 1.0 / flash_frames;
    // Twelve subtractions of 1/12 may leave a tiny remainder instead of exactly 0, so the test
    // allows for rounding.
    if (alpha <= 1e-6) world().remove(*this);
}

void death_flash::on_draw(engine::DrawList& d) {
    d.rect(0, 0, 1280, 720, engine::white, 0.35 * alpha * alpha);
    engine::SpriteDraw ring;
    ring.sprite = sprite();
    ring.x = x;
    ring.y = y;
    // The ring grows from 0.4 to 1.6 times its size as alpha falls from 1 to 0; at alpha 0.5 it is
    // at 1.0.
    ring.sx = ring.sy = 0.4 + 1.2 * (1 - alpha);
    ring.alpha = alpha;
    if (ring.sprite) d.sprite(ring);
}

void restart_button_base::on_create() {
    frame_speed = 0;
    depth = -901;
    // The creator passes positions before this shift: 200 and 600 become 440 and 840, and a lone
    // button at 400 lands on 640, the middle of the field.
    x += 240;
    y += 60;
}

static void draw_caption(engine::Entity& e, engine::DrawList& d, const char* caption, double size) {
    e.draw_self(d);
    d.text(caption, e.x + 22, e.y,
           {size, engine::white, e.alpha, engine::Align::centre, engine::Align::centre});
}

void restart_button::on_left_press_self() {
    state::GameState& g = state::g();
    const std::string room = first_room_of_level(g.lech);
    if (!room.empty()) world().goto_room(room);
    state::stop_audio(world());
    // Clears the checkpoint and its restart count, so the run starts anew; `lech` and the death
    // count are kept.
    g.dark = g.save = g.save_use = g.save_tongji = g.diamond_get = g.fuhuo = g.jn_mengnan = 0;
}

void restart_button::on_draw(engine::DrawList& d) {
    draw_caption(*this, d, "从头开始", 26);
}

void restart_save::on_left_press_self() {
    state::GameState& g = state::g();
    state::stop_audio(world());
    // Spends one of the four checkpoint restarts that game_over allows. `save` is left alone, so
    // the same checkpoint can serve again.
    g.fuhuo += 1;
    g.save_use = 1;
    g.save_tongji = 1;
    const std::string room = checkpoint_room(g.save);
    if (!room.empty()) world().goto_room(room);
    // Runs after the restart values are set, so the hook sees them; it is optional.
    if (const Checkpoint* c = checkpoint(g.save); c && c->on_restart) c->on_restart();
    g.jn_mengnan = 0;
}

void restart_save::on_draw(engine::DrawList& d) {
    draw_caption(*this, d, "从存档点继续", 23);
}

CRYSTAL_KIND(gameover, engine::Entity, "spr_gameover");
CRYSTAL_KIND(death_flash, engine::Entity, "spr_death_ring");
CRYSTAL_KIND(restart_button, engine::Entity, "spr_restart_button");
CRYSTAL_KIND(restart_save, engine::Entity, "spr_restart_save");

}  // namespace play
