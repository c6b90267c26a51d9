#pragma once
// Pickups: the diamond of each level (and the practice look that cannot be taken) and the
// skin fragments that are found once for all time.

#include "engine/world.h"
#include "state/game_state.h"
#include "state/level_records.h"

namespace play {

// One each of crystal_suipian_1..5 at (x, y): the burst of diamonds and checkpoint markers,
// whose shards then settle below the road as a faint glint.
void shard_burst(engine::World& w, double x, double y);

// A level's diamond: taking it sets the diamond flag of the level's record and the run's
// `diamond_get`.
struct diamond : engine::Entity {
    explicit diamond(std::string_view level) : level(level) {}
    std::string_view level;  // the level key; empty: cannot be taken (practice)
    void on_create() override;
    void on_overlap(engine::Entity& other) override;

  private:
    const state::LevelRecord* record = nullptr;
};

// Practice shows where the diamond lies but never takes it.
struct game_diamond_trymode;

// A skin fragment: gone at creation once its level's record has it found; taking it raises
// the skin's fragment count and saves at once.
struct fragment : engine::Entity {
    fragment(std::string_view level, double state::GameState::*count)
        : level(level), count(count) {}
    std::string_view level;
    double state::GameState::*count;
    void on_create() override;
    void on_overlap(engine::Entity& other) override;

  private:
    const state::LevelRecord* record = nullptr;
};

}  // namespace play
