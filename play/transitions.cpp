#include "play/transitions.h"

#include <string_view>

#include "play/crystal.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace play {

namespace {

struct Spawn {
    std::string_view room;
    double x, y;
    double save = 0;  // 0: any checkpoint number
};

// Whatever `save_tongji` is.
constexpr Spawn first_rooms[] = {
    {"room_level_beginning_1", 620, 530},
    {"room_level_origin_1", 620, 530},
    {"room_level_neon_1", 620, 530},
    {"room_level_ball_1", 620, 530},
    {"room_level_memories_1", 620, 530},
    {"room_level_story_1", 620, 530},
    {"room_level_sky_1", 620, 530},
    {"room_level_starrysky_1", 620, 530},
    {"room_challenge_dark_1_1", 620, 530},
    {"room_challenge_dark_2_1", 620, 530},
    {"room_challenge_dark_3_1", 620, 530},
    {"room_challenge_speed_1_1", 620, 530},
    {"room_challenge_speed_2_1", 620, 530},
    {"room_challenge_speed_3_1", 620, 530},
    // The room for trying the crystal out; no chain leads there.
    {"room_test", 620, 530},
};

// While the run has not restarted from a checkpoint.
constexpr Spawn normal_entries[] = {
    {"room_level_beginning_2", 620, 100},   {"room_challenge_dark_1_2", 620, 100},
    {"room_level_beginning_3", 620, 610},   {"room_challenge_dark_1_3", 620, 610},
    {"room_level_beginning_4", 840, 90},    {"room_challenge_dark_1_4", 840, 90},
    {"room_level_beginning_5", 260, 130},   {"room_challenge_dark_1_5", 260, 130},
    {"room_level_origin_2", 600, 200},      {"room_challenge_dark_2_2", 600, 200},
    {"room_challenge_speed_3_2", 600, 200}, {"room_level_origin_3", 260, 600},
    {"room_challenge_dark_2_3", 260, 600},  {"room_challenge_speed_3_3", 260, 600},
    {"room_level_origin_4", 600, 600},      {"room_challenge_dark_2_4", 600, 600},
    {"room_challenge_speed_3_4", 600, 600}, {"room_level_origin_5", 640, 360},
    {"room_challenge_dark_2_5", 640, 360},  {"room_challenge_speed_3_5", 640, 360},
    {"room_level_neon_2", 100, 180},        {"room_level_ball_2", 100, 180},
    {"room_challenge_dark_3_2", 100, 180},  {"room_challenge_dark_3_3", 1050, 100},
    {"room_level_memories_2", 180, 40},     {"room_challenge_speed_2_2", 180, 40},
    {"room_level_memories_3", 280, 440},    {"room_level_memories_4", 1250, 670},
    {"room_level_story_2", 610, 680},       {"room_level_story_3", 730, 480},
    {"room_level_story_4", 1140, 70},       {"room_level_story_5", 710, 650},
    {"room_level_story_6", 880, 100},       {"room_level_sky_2", 640, 360},
    {"room_level_starrysky_2", 640, 360},   {"room_challenge_speed_1_2", 640, 360},
};

// After a checkpoint restart; a row with a checkpoint number needs that number.
constexpr Spawn restart_entries[] = {
    {"room_level_beginning_2", 856, 140},   {"room_level_beginning_3", 620, 610},
    {"room_challenge_dark_1_3", 620, 610},  {"room_level_beginning_4", 840, 90},
    {"room_challenge_dark_1_4", 840, 90},   {"room_level_beginning_5", 260, 130},
    {"room_challenge_dark_1_5", 260, 130},  {"room_level_origin_3", 720, 130},
    {"room_level_origin_4", 600, 600},      {"room_challenge_dark_2_4", 600, 600},
    {"room_challenge_speed_3_4", 600, 600}, {"room_level_origin_5", 640, 360},
    {"room_challenge_dark_2_5", 640, 360},  {"room_challenge_speed_3_5", 640, 360},
    {"room_level_memories_2", 860, 480, 3}, {"room_level_memories_2", 660, 600, 4},
    {"room_level_memories_3", 280, 440},    {"room_level_memories_4", 1250, 670},
    {"room_level_story_3", 1140, 210},      {"room_level_story_4", 1140, 70},
    {"room_level_story_5", 710, 650},       {"room_level_story_6", 880, 100},
    {"room_level_ball_2", 840, 650, 7},     {"room_level_ball_2", 940, 450, 8},
};

template <std::size_t N>
void spawn_matching(engine::World& w, const Spawn (&rows)[N]) {
    const std::string& room = w.room().name;
    for (const Spawn& s : rows)
        if (s.room == room && (s.save == 0 || s.save == state::g().save))
            w.create<game_crystal_mobile>(s.x, s.y);
}

}  // namespace

void room_setting(engine::World& w) {
    spawn_matching(w, first_rooms);
    if (state::g().save_tongji == 0) spawn_matching(w, normal_entries);
    if (state::g().save_tongji == 1) spawn_matching(w, restart_entries);
}

void button_next::on_create() {
    frame_speed = 0;
    listen_overlap<game_crystal>();
    // The practice crystal is a kind of its own; it exists once practice mode is built.
    if (const engine::KindInfo* trymode = engine::Kinds::find("game_crystal_trymode"))
        listen_overlap(*trymode);
}

void button_next::on_overlap(engine::Entity&) {
    if (touched == 1) return;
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
