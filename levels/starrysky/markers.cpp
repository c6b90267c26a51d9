// The starry sky level's exits, its two keys and the locks they open, and the picture of the
// secret screen.

#include "engine/world.h"
#include "levels/starrysky/level.h"
#include "levels/starrysky/maze.h"
#include "play/crystal.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

using state::g;
using state::GameState;

namespace {

// Taken once a run: a screen built again after it was taken does not show it.
struct maze_key : play::button_next_parents {
    maze_key(double GameState::*flag, int number) : flag(flag), number(number) {}
    double GameState::*flag;
    int number;

    void on_create() override {
        frame_speed = 0;
        frame = number - 1;
        depth = -5;
        if (g().*flag == 1) {
            world().remove(*this);
            return;
        }
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override {
        g().*flag = 1;
        world().remove(*this);
        state::play_sound(world(), "snd_key");
    }
};

// Kills the crystal until its key is taken; then it goes, and a later build shows none.
struct maze_lock : play::lock {
    maze_lock(double GameState::*flag, int number) : flag(flag), number(number) {}
    double GameState::*flag;
    int number;

    void on_create() override {
        play::lock::on_create();
        frame = number - 1;
        depth = -4;
        if (g().*flag == 1) world().remove(*this);
    }
    void on_step() override {
        if (g().*flag == 1) world().remove(*this);
    }
};

}  // namespace

struct next_starrysky : maze_exit {
    next_starrysky() : maze_exit(false, engine::kind_info<starrysky_init>()) {}
};
CRYSTAL_KIND(next_starrysky, play::button_next_parents, "spr_next_starrysky");

struct next_starrysky_paopao : maze_exit {
    next_starrysky_paopao() : maze_exit(true, engine::kind_info<starrysky_init>()) {}
};
CRYSTAL_KIND(next_starrysky_paopao, play::button_next_parents, "spr_next_starrysky_paopao");

struct key_starrysky_1 : maze_key {
    key_starrysky_1() : maze_key(&GameState::starrysky_key1, 1) {}
};
CRYSTAL_KIND(key_starrysky_1, play::button_next_parents, "spr_key_starrysky");

struct key_starrysky_2 : maze_key {
    key_starrysky_2() : maze_key(&GameState::starrysky_key2, 2) {}
};
CRYSTAL_KIND(key_starrysky_2, play::button_next_parents, "spr_key_starrysky");

struct lock_starrysky_1 : maze_lock {
    lock_starrysky_1() : maze_lock(&GameState::starrysky_key1, 1) {}
};
CRYSTAL_KIND(lock_starrysky_1, play::lock, "spr_lock_starrysky");

struct lock_starrysky_2 : maze_lock {
    lock_starrysky_2() : maze_lock(&GameState::starrysky_key2, 2) {}
};
CRYSTAL_KIND(lock_starrysky_2, play::lock, "spr_lock_starrysky");

// The secret screen's picture, scenery behind the road.
struct starrysky_design : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = 80;
    }
};
CRYSTAL_KIND(starrysky_design, engine::Entity, "spr_starrysky_design");

}  // namespace levels
