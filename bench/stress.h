#pragma once
// The stress room the benchmarks share: movers that travel, turn and bounce, tinted and half
// see-through, over road pieces they may test for overlap every frame.

#include "engine/world.h"

namespace stress {

// The sprite table of the stress kinds; its art is the game's own.
extern const char* const sprite_table;

struct Counts {
    int movers = 1000;
    int pieces = 50;
    bool overlaps = true;  // each mover asks every frame whether it stands on a piece
    bool pieces_move = false;
    double spread = 1;  // the pieces cover this many field widths, the rest off screen
    bool movers_turn = true;
};

// Assets holding the stress sprites and the one room they play in.
void load(engine::Assets& assets);
// Enters the stress room and fills it; pieces on a grid across the field, turned and scaled.
void populate(engine::World& world, const Counts& counts);

}  // namespace stress
