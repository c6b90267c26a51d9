#pragma once
// What the story level's files share: its road colour, the kinds its rooms create, and the
// mirror by which the left half of a mirror room shows the hidden road of the right half.

#include "levels/memories/level.h"
#include "levels/tint.h"

namespace levels {

inline constexpr Hsv story_colour{236, 255, 255};

// The game's fixed step: the delay the staged room gives in seconds is counted in frames.
inline constexpr int frames_per_second = 30;

// Road kinds (roads.cpp); the story rooms also stand on road_memories_1 and road_memories_3.
struct road_story_1;             // a page: standing, in its own colours
struct road_story_1_xiaoshi;     // the page vanishing
struct road_story_2;             // turning cross, fading in
struct road_story_2_xiaoshi;     // the cross vanishing, square to the field
struct road_story_cube_xiaoshi;  // road_memories_3 vanishing
struct road_story_3;             // dips to 0.3 opacity and comes back
struct road_story_4;             // flashes up and fades to nothing, still walkable
struct road_story_5_1;           // slow bar turning counter-clockwise
struct road_story_5_2;           // its mirror image, turning clockwise
struct road_story_6_1;           // bar turning counter-clockwise
struct road_story_6_2;           // its mirror image, turning clockwise

// The mask over the left half of a mirror room (mirror_rooms.cpp).
struct story_zhezhao;

// Where the mirror image of a hidden piece stands: a plain piece anchored at its top-left
// corner and `width` wide at 1280 - x - width, a turning piece (anchored at its hub) at
// 1280 - x.
double mirrored_plain_x(double x, double width);
double mirrored_turning_x(double x);
// The two narrow pieces of the last mirror room have their images this far right of the
// exact mirror place.
inline constexpr double narrow_image_shift = 20;

}  // namespace levels
