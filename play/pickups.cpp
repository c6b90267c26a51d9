#include "play/pickups.h"

#include <string>

#include "engine/numbers.h"
#include "play/crystal.h"
#include "state/audio.h"
#include "state/progress_store.h"

namespace play {

using state::GameState;

void shard_burst(engine::World& w, double x, double y) {
    for (int i = 1; i <= 5; ++i)
        if (const engine::KindInfo* k = engine::Kinds::find("crystal_suipian_" + std::to_string(i)))
            w.create(*k, x, y);
}

void diamond::on_create() {
    frame_speed = 0.25;
    depth = -5;
    if (flag) {
        listen_overlap<game_crystal>();
    } else {
        alpha = 0.5;
    }
}

void diamond::on_overlap(engine::Entity&) {
    state::g().*flag = 1;
    state::g().diamond_get = 1;
    state::play_sound(world(), "snd_diamond");
    const double px = x, py = y;
    engine::World& w = world();
    w.remove(*this);
    shard_burst(w, px, py);
}

void fragment::on_create() {
    frame_speed = 0.25;
    depth = -5;
    if (state::g().*flag == 1) {
        world().remove(*this);
        return;
    }
    listen_overlap<game_crystal>();
}

void fragment::on_overlap(engine::Entity&) {
    state::g().*flag = 1;
    state::g().*count += 1;
    state::play_sound(world(), "snd_suipian");
    world().remove(*this);
    state::Save();
}

// One kind per level, all alike but for the flag they set.
struct game_diamond_beginning : diamond {
    game_diamond_beginning() : diamond(&GameState::beginning_diamond) {}
};
CRYSTAL_KIND(game_diamond_beginning, engine::Entity, "spr_game_diamond");
struct game_diamond_origin : diamond {
    game_diamond_origin() : diamond(&GameState::origin_diamond) {}
};
CRYSTAL_KIND(game_diamond_origin, engine::Entity, "spr_game_diamond");
struct game_diamond_ball : diamond {
    game_diamond_ball() : diamond(&GameState::ball_diamond) {}
};
CRYSTAL_KIND(game_diamond_ball, engine::Entity, "spr_game_diamond");
struct game_diamond_memories : diamond {
    game_diamond_memories() : diamond(&GameState::memories_diamond) {}
};
CRYSTAL_KIND(game_diamond_memories, engine::Entity, "spr_game_diamond");
struct game_diamond_story : diamond {
    game_diamond_story() : diamond(&GameState::story_diamond) {}
};
CRYSTAL_KIND(game_diamond_story, engine::Entity, "spr_game_diamond");
struct game_diamond_sky : diamond {
    game_diamond_sky() : diamond(&GameState::sky_diamond) {}
};
CRYSTAL_KIND(game_diamond_sky, engine::Entity, "spr_game_diamond");
struct game_diamond_starrysky : diamond {
    game_diamond_starrysky() : diamond(&GameState::starrysky_diamond) {}
};
CRYSTAL_KIND(game_diamond_starrysky, engine::Entity, "spr_game_diamond");

// The neon diamond fades in with its road; it can be taken while still fading.
struct game_diamond_neon : diamond {
    game_diamond_neon() : diamond(&GameState::neon_diamond) {}
    void on_create() override {
        diamond::on_create();
        alpha = 0;
    }
    void on_step() override {
        if (!engine::below(alpha, 1)) return;
        alpha += 0.05;
        if (engine::reached(alpha, 1)) alpha = 1;
    }
};
CRYSTAL_KIND(game_diamond_neon, engine::Entity, "spr_game_diamond");

// Practice shows where the diamond lies but never takes it.
struct game_diamond_trymode : diamond {
    game_diamond_trymode() : diamond(nullptr) {}
};
CRYSTAL_KIND(game_diamond_trymode, engine::Entity, "spr_game_diamond");

// Fragments, each tinted after the skin it leads to.
struct suipian_origin : fragment {
    suipian_origin() : fragment(&GameState::steaks_origin, &GameState::steaks_xianbei) {}
};
CRYSTAL_KIND(suipian_origin, engine::Entity, "spr_suipian_mengnan");
struct suipian_ball : fragment {
    suipian_ball() : fragment(&GameState::steaks_ball, &GameState::steaks_rainbowcat) {}
};
CRYSTAL_KIND(suipian_ball, engine::Entity, "spr_suipian_rainbowcat");
struct suipian_story : fragment {
    suipian_story() : fragment(&GameState::steaks_story, &GameState::steaks_nightmare) {}
};
CRYSTAL_KIND(suipian_story, engine::Entity, "spr_suipian_nightmare");
struct suipian_sky : fragment {
    suipian_sky() : fragment(&GameState::steaks_sky, &GameState::steaks_cloud) {}
};
CRYSTAL_KIND(suipian_sky, engine::Entity, "spr_suipian_cloud");
struct suipian_starrysky : fragment {
    suipian_starrysky() : fragment(&GameState::steaks_starrysky, &GameState::steaks_star) {}
};
CRYSTAL_KIND(suipian_starrysky, engine::Entity, "spr_suipian_star");

}  // namespace play
