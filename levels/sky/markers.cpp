// The sky level's markers: next and back markers between screens, the key and its locks, and
// the four switches that open the way step by step.

#include "engine/world.h"
#include "levels/sky/level.h"
#include "play/crystal.h"
#include "play/pickups.h"
#include "play/practice.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

struct sky_init;

using state::g;

namespace {

// Moves the level on by `step` screens, once, and only without a bubble.
struct screen_marker : play::button_next_parents {
    explicit screen_marker(double step) : step(step) {}
    double step;
    double a = 0;  // 1 once it has fired

    void on_create() override {
        frame_speed = 0;
        depth = -5;
        listen_overlap<play::game_crystal>();
        listen_overlap<play::game_crystal_trymode>();
    }
    void on_overlap(engine::Entity&) override {
        if (a != 0 || g().paopao != 0) return;
        a = 1;
        engine::World& w = world();
        const double px = x, py = y;
        w.remove(*this);
        g().sky_road += step;
        // The crystal stays where it is; the next screen is built around it a frame later.
        if (engine::Entity* init = w.first(engine::kind_info<sky_init>())) init->timers[1] = 1;
        state::play_sound(w, "snd_diamond");
        play::shard_burst(w, px, py);
    }
    void describe(engine::Fields& f) override { f.add("a", a); }
};

// Kills the crystal until the key is taken, then goes in the first frame after.
struct sky_lock : play::lock {
    void on_step() override {
        if (g().sky_key == 1) world().remove(*this);
    }
};

// Sets `sky_kaiguan` to its number on the first touch. Made again by every screen build, it
// goes at once when the switch state already passed it.
struct sky_switch : play::button_next_parents {
    sky_switch(int number, unsigned gone_at) : number(number), gone_at(gone_at) {}
    int number;
    unsigned gone_at;  // bit k: removes itself at creation while `sky_kaiguan` is k
    double a = 0;

    void on_create() override {
        frame_speed = 0;
        frame = number - 1;
        depth = -5;
        const double k = g().sky_kaiguan;
        if (k >= 0 && k < 32 && (gone_at >> static_cast<int>(k) & 1u)) {
            world().remove(*this);
            return;
        }
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override {
        if (a != 0) return;
        a = 1;
        g().sky_kaiguan = number;
        world().remove(*this);
        state::play_sound(world(), "snd_key");
    }
    void describe(engine::Fields& f) override { f.add("a", a); }
};

}  // namespace

struct next_sky : screen_marker {
    next_sky() : screen_marker(+1) {}
};
CRYSTAL_KIND(next_sky, play::button_next_parents, "spr_next_sky");

struct back_sky : screen_marker {
    back_sky() : screen_marker(-1) {}
};
CRYSTAL_KIND(back_sky, play::button_next_parents, "spr_back_sky");

// Taken once a run: it does not come back on a later visit.
struct key_sky : play::button_next_parents {
    void on_create() override {
        frame_speed = 0;
        depth = -5;
        if (g().sky_key == 1) {
            world().remove(*this);
            return;
        }
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override {
        g().sky_key = 1;
        world().remove(*this);
        state::play_sound(world(), "snd_key");
    }
};
CRYSTAL_KIND(key_sky, play::button_next_parents, "spr_key");

struct lock_sky : sky_lock {};
CRYSTAL_KIND(lock_sky, play::lock, "spr_lock_sky");

// The unseen lock piece: it kills like a lock and goes with the key, and is not drawn. It stands
// only where the visible locks already bar the way, so it never surprises a player.
struct lock_unvisible_sky : sky_lock {
    void on_create() override {
        sky_lock::on_create();
        visible = false;
    }
};
CRYSTAL_KIND(lock_unvisible_sky, play::lock, "spr_lock_sky");

struct kaiguan_sky : sky_switch {
    kaiguan_sky() : sky_switch(1, 1u << 1 | 1u << 2) {}
};
CRYSTAL_KIND(kaiguan_sky, play::button_next_parents, "spr_kaiguan_sky");

struct kaiguan_sky_2 : sky_switch {
    kaiguan_sky_2() : sky_switch(2, 1u << 2) {}
};
CRYSTAL_KIND(kaiguan_sky_2, play::button_next_parents, "spr_kaiguan_sky");

struct kaiguan_sky_3 : sky_switch {
    kaiguan_sky_3() : sky_switch(3, 1u << 3) {}
};
CRYSTAL_KIND(kaiguan_sky_3, play::button_next_parents, "spr_kaiguan_sky");

struct kaiguan_sky_4 : sky_switch {
    kaiguan_sky_4() : sky_switch(4, 1u << 4) {}
};
CRYSTAL_KIND(kaiguan_sky_4, play::button_next_parents, "spr_kaiguan_sky");

}  // namespace levels
