#include "levels/starrysky/maze.h"

#include "engine/numbers.h"
#include "levels/starrysky/level.h"
#include "play/crystal.h"
#include "play/pickups.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

using state::g;

MazeItem MazeItem::unseen() const {
    MazeItem out = *this;
    out.seen = false;
    return out;
}

MazeItem MazeItem::scaled(double h, double v) const {
    MazeItem out = *this;
    out.sx = h;
    out.sy = v;
    return out;
}

MazeItem MazeItem::while_no_diamond() const {
    MazeItem out = *this;
    out.until_diamond = true;
    return out;
}

namespace {

MazeItem exit_of(MazeItem::Role role, int screen, double x, double y) {
    MazeItem m;
    m.role = role;
    m.to = screen;
    m.x = x;
    m.y = y;
    return m;
}

}  // namespace

MazeItem exit_to(int screen, double x, double y) {
    return exit_of(MazeItem::Role::exit, screen, x, y);
}

MazeItem bubble_exit_to(int screen, double x, double y) {
    return exit_of(MazeItem::Role::bubble_exit, screen, x, y);
}

void starrysky_maze::on_create() {
    g().starrysky_road = 0;
    g().starrysky_key1 = 0;
    g().starrysky_key2 = 0;
    start_level_music(world(), "starrysky");
    timers[1] = 1;
}

void starrysky_maze::on_timer(int n) {
    if (n == 1) build();
}

void starrysky_maze::build() {
    engine::World& w = world();
    w.remove_all<play::road>();
    w.remove_all<play::road_cloud>();
    w.remove_all(engine::kind_info<road_starrysky_2>());
    // Exits, bubbles, keys and end markers are transitions.
    w.remove_all<play::button_next_parents>();
    w.remove_all<play::lock>();
    // Whatever else the last screen made (the diamond, the fragment, the picture) goes too, so
    // a screen never shows what belongs to another.
    for (engine::EntityId id : made_) w.remove(id);
    made_.clear();

    // Held to int's range only: the maze's table says which numbers are screens.
    const int screen = engine::clamp_int(g().starrysky_road);
    const bool has_diamond = g().diamond_get != 0;
    for (const MazeItem& item : screens_(screen)) {
        if (item.until_diamond && has_diamond) continue;
        const engine::KindInfo* kind = item.kind;
        if (item.role == MazeItem::Role::exit) kind = exits_.walk;
        if (item.role == MazeItem::Role::bubble_exit) kind = exits_.bubble;
        if (!kind) continue;
        engine::Entity& e = w.create(*kind, item.x, item.y);
        if (!e.alive()) continue;  // a key already taken, a lock already opened
        if (item.sx != 0) e.sx = item.sx;
        if (item.sy != 0) e.sy = item.sy;
        if (!item.seen) e.visible = false;
        if (auto* exit = dynamic_cast<maze_exit*>(&e)) exit->chuansong = item.to;
        made_.push_back(e.id());
    }
}

void maze_exit::on_create() {
    frame_speed = 0;
    depth = -5;
    listen_overlap<play::game_crystal>();
}

void maze_exit::on_overlap(engine::Entity&) {
    if (a != 0 || g().paopao != (in_bubble ? 1 : 0)) return;
    a = 1;
    engine::World& w = world();
    const double px = x, py = y;
    w.remove(*this);
    g().starrysky_road = chuansong;
    // The old screen stays for the rest of this frame; the next one is built in the next.
    if (engine::Entity* init = w.first(maze)) init->timers[1] = 1;
    state::play_sound(w, in_bubble ? "snd_paopao_destroy" : "snd_diamond");
    play::shard_burst(w, px, py);
}

void maze_exit::describe(engine::Fields& f) {
    f.add("chuansong", chuansong);
    f.add("a", a);
}

}  // namespace levels
