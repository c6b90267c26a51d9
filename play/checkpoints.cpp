#include "play/checkpoints.h"

#include <map>
#include <string_view>

#include "engine/draw.h"
#include "play/crystal.h"
#include "play/pickups.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace play {

using state::g;

namespace {

// Where each checkpoint puts its resume button, and what the freeze sets for its stage.
struct Checkpoint {
    int number;
    double button_x, button_y;
    double m_kaiguan = -1, ball_init = -1;  // -1: left alone
};
constexpr Checkpoint checkpoints[] = {
    {1, 856, 140},  {2, 720, 130},        {3, 860, 480, 1},     {4, 660, 600, 3},
    {5, 1140, 210}, {7, 840, 650, -1, 1}, {8, 940, 450, -1, 2},
};

const Checkpoint* checkpoint(double number) {
    for (const Checkpoint& c : checkpoints)
        if (c.number == number) return &c;
    return nullptr;
}

// The track a resumed room plays once; ball starts none here.
std::string_view resume_track(std::string_view room) {
    struct Row {
        std::string_view room, track;
    };
    static constexpr Row rows[] = {
        {"room_level_beginning_4", "m_beginning"}, {"room_level_origin_3", "m_origin"},
        {"room_level_memories_2", "m_memories"},   {"room_level_memories_3", "m_memories"},
        {"room_level_story_4", "m_story"},
    };
    for (const Row& r : rows)
        if (r.room == room) return r.track;
    return {};
}

std::map<int, CheckpointRebuild>& rebuilds() {
    static std::map<int, CheckpointRebuild> table;
    return table;
}

void remove_kind_named(engine::World& w, const char* name) {
    if (const engine::KindInfo* k = engine::Kinds::find(name))
        for (engine::Entity* e : w.each(*k)) w.remove(*e);
}

// Checkpoint rooms number their placed markers when they start.
template <int N>
void number_markers(engine::World& w) {
    for (button_save* b : w.each<button_save>()) b->save = N;
}
const engine::RoomStartRegistrar beginning_4("room_level_beginning_4", number_markers<1>);
const engine::RoomStartRegistrar origin_3("room_level_origin_3", number_markers<2>);
const engine::RoomStartRegistrar story_4("room_level_story_4", number_markers<5>);
const engine::RoomStartRegistrar ball_2("room_level_ball_2", number_markers<7>);

}  // namespace

CheckpointRebuildRegistrar::CheckpointRebuildRegistrar(int number, CheckpointRebuild rebuild) {
    rebuilds()[number] = rebuild;
}

void rebuild_checkpoint(engine::World& w, int number) {
    auto it = rebuilds().find(number);
    if (it != rebuilds().end() && it->second) it->second(w);
}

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
    // A floor under the whole field until the rebuild, so the first road test finds road.
    if (const engine::KindInfo* floor = engine::Kinds::find("road_beginning_1"))
        w.create(*floor, 0, 0);
    w.system().show_cursor(true);
}

void save_load::on_timer(int n) {
    if (n != 0) return;
    engine::World& w = world();
    w.freeze_all_except(*this);
    if (const engine::KindInfo* k = engine::Kinds::find("ball_init_1")) w.unfreeze_kind(*k);
    w.system().show_cursor(true);
    const Checkpoint* c = checkpoint(g().save);
    if (!c) return;
    w.create<button_save_load>(c->button_x, c->button_y);
    if (c->m_kaiguan >= 0) g().m_kaiguan = c->m_kaiguan;
    if (c->ball_init >= 0) g().ball_init = c->ball_init;
}
CRYSTAL_KIND(save_load, engine::Entity);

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
        const std::string_view track = resume_track(w.room().name);
        if (!track.empty()) state::play_music(w, track, false);
    }
    if (n == 11) {
        remove_kind_named(w, "road_beginning_1");
        w.remove(*this);
    }
}

void button_save_load::on_remove() {
    rebuild_checkpoint(world(), static_cast<int>(g().save));
}
CRYSTAL_KIND(button_save_load, engine::Entity, "spr_button_save_load");

}  // namespace play
