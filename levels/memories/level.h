#pragma once
// What the memories level's kinds share, and what other levels and courses reuse of it: its
// road colour, its kinds by type, the places of the ordered pieces in each phase.

#include <optional>

#include "engine/geometry.h"
#include "levels/tint.h"

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace levels {

inline constexpr Hsv memories_colour{236, 255, 255};

// Road kinds (roads.cpp, ordered_pieces.cpp); the story level stands on 1 and 3 as well.
struct road_memories_1;  // standing, opaque; fades out
struct road_memories_2;  // ordered piece, numbered by `bb`; glides in each phase
struct road_memories_3;  // standing with fade-in and fade-out
struct road_memories_4;  // spinning bar on path_memories_1
struct road_memories_5;  // spinning short bar
struct road_memories_6;  // ferry on path_memories_2
struct road_memories_7;  // spinning gear
struct road_memories_8;  // fades to nothing and stays walkable

// The switch room's init entity, switches and markers, and their practice twins (init.cpp,
// switches.cpp).
struct memories_init_1;
struct memories_init_2;
struct memories_init_3;
struct memories_kaiguan;
struct memories_kaiguan_2;
struct memories_kaiguan_3;
struct memories_trymode_kaiguan;
struct memories_kaiguan_trymode_2;
struct memories_kaiguan_reset;
struct lock_unlock;
struct game_diamond_memories;

inline constexpr int ordered_piece_count = 14;
inline constexpr int last_phase = 4;

// Where ordered piece `bb` (1..14) is sent in `phase` (0 the opening, 1..4): none where it
// stays in that phase.
std::optional<engine::Vec2> ordered_target(int bb, int phase);
// Where it stands once `phase` is over: its last target up to that phase.
engine::Vec2 ordered_place(int bb, int phase);

// Creates ordered piece `bb` at (x, y), at the size the level lays it.
engine::Entity& lay_ordered_piece(engine::World& w, int bb, double x, double y);

// A checkpoint restart of the switch room: the fourteen ordered pieces where `phase` left
// them, then the switch placed in the room builds that phase again a frame later.
void rebuild_switch_phase(engine::World& w, int phase);

}  // namespace levels
