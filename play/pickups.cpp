#include "play/pickups.h"

#include <string>

#include "engine/numbers.h"
#include "play/crystal.h"
#include "play/level.h"
#include "state/audio.h"
#include "state/progress_store.h"

namespace play {

using state::GameState;

// The shards of the death pieces' family.
struct crystal_suipian_1;
struct crystal_suipian_2;
struct crystal_suipian_3;
struct crystal_suipian_4;
struct crystal_suipian_5;

void shard_burst(engine::World& w, double x, double y) {
    for (const engine::KindInfo* k :
         {&engine::kind_info<crystal_suipian_1>(), &engine::kind_info<crystal_suipian_2>(),
          &engine::kind_info<crystal_suipian_3>(), &engine::kind_info<crystal_suipian_4>(),
          &engine::kind_info<crystal_suipian_5>()})
        w.create(*k, x, y);
}

void diamond::on_create() {
    frame_speed = 0.25;
    depth = -5;
    if (!level.empty()) record = record_of(level, *this);
    if (record) {
        listen_overlap<game_crystal>();
    } else {
        alpha = 0.5;
    }
}

void diamond::on_overlap(engine::Entity&) {
    state::g()[record->diamond] = 1;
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
    record = record_of(level, *this);
    if (!record || !record->hides_fragment || state::g()[record->fragment] == 1) {
        world().remove(*this);
        return;
    }
    listen_overlap<game_crystal>();
}

void fragment::on_overlap(engine::Entity&) {
    state::g()[record->fragment] = 1;
    state::g().*count += 1;
    state::play_sound(world(), "snd_suipian");
    world().remove(*this);
    state::Save();
}

struct game_diamond_trymode : diamond {
    game_diamond_trymode() : diamond(std::string_view{}) {}
};
CRYSTAL_KIND(game_diamond_trymode, engine::Entity, "spr_game_diamond");

}  // namespace play
