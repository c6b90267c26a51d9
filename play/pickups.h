#pragma once
// Pickups: the diamond of each level (and the practice look that cannot be taken) and the
// skin fragments that are found once for all time.

#include "engine/world.h"
#include "state/game_state.h"

namespace play {

// One each of crystal_suipian_1..5 at (x, y): the burst of diamonds and checkpoint markers,
// whose shards then settle below the road as a faint glint.
void shard_burst(engine::World& w, double x, double y);

// A level's diamond: taking it sets the level's flag and the run's `diamond_get`.
struct diamond : engine::Entity {
    explicit diamond(double state::GameState::*flag) : flag(flag) {}
    double state::GameState::*flag;  // null: cannot be taken (practice)
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
};

// A skin fragment: gone at creation once its level's flag is set; taking it saves at once.
struct fragment : engine::Entity {
    fragment(double state::GameState::*flag, double state::GameState::*count)
        : flag(flag), count(count) {}
    double state::GameState::*flag;
    double state::GameState::*count;
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
};

}  // namespace play
