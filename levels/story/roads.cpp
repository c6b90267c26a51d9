// The story level's road kinds: the page, the turning crosses of the staged room, their
// vanishing copies, the dip and flash pieces, and the turning bars of the mirror rooms.

#include "engine/numbers.h"
#include "engine/world.h"
#include "levels/memories/level.h"
#include "levels/piece_behaviours.h"
#include "levels/scheme.h"
#include "levels/story/level.h"
#include "state/game_state.h"

namespace levels {

namespace {

// Turning pieces are drawn over the standing road they sweep, so their arms read.
constexpr double over_standing = -0.5;

const Behaviour untinted{.outline = story_colour};
const Behaviour vanishing{.tint = story_colour, .vanish = Behaviour::Vanish::every_frame};
const Behaviour turning_cross{.tint = story_colour,
                              .fade_in = true,
                              .fade_out = true,
                              .spin = 3.8,
                              .random_angle = true,
                              .scale_x = 1.08,
                              .scale_y = 1.08};
// Easy mode, chosen before the run, makes the copy larger than the cross it replaces.
const Behaviour vanishing_cross{
    .tint = story_colour, .vanish = Behaviour::Vanish::every_frame, .scale_x = 1, .scale_y = 1};
const Behaviour vanishing_cross_easy{
    .tint = story_colour, .vanish = Behaviour::Vanish::every_frame, .scale_x = 1.2, .scale_y = 1.2};
const Behaviour tinted{.tint = story_colour};
const Behaviour slow_bar{.tint = story_colour, .spin = 1, .scale_x = 1.16, .scale_y = 1.16};
const Behaviour slow_bar_back{.tint = story_colour, .spin = -1, .scale_x = 1.16, .scale_y = 1.16};
const Behaviour bar{.tint = story_colour, .spin = 2};
const Behaviour bar_back{.tint = story_colour, .spin = -2};

struct turning_piece : piece {
    using piece::piece;
    void on_create() override {
        piece::on_create();
        depth = over_standing;
    }
};

}  // namespace

// A page of the story: it keeps the colours of its own picture.
struct road_story_1 : piece {
    road_story_1() : piece(untinted) {}
};
CRYSTAL_KIND(road_story_1, play::road, "spr_road_story_1");

struct road_story_1_xiaoshi : piece {
    road_story_1_xiaoshi() : piece(vanishing) {}
};
CRYSTAL_KIND(road_story_1_xiaoshi, play::road, "spr_road_story_1");

struct road_story_2 : turning_piece {
    road_story_2() : turning_piece(turning_cross) {}
};
CRYSTAL_KIND(road_story_2, play::road, "spr_road_story_2");

// Square to the field, still: a crystal near the hub keeps its road, one out on an arm that
// pointed elsewhere may not.
struct road_story_2_xiaoshi : piece {
    road_story_2_xiaoshi() : piece(state::g().easy == 1 ? vanishing_cross_easy : vanishing_cross) {}
};
CRYSTAL_KIND(road_story_2_xiaoshi, play::road, "spr_road_story_2");

// Wears the cube's own picture, so the cube seems to fade where it stood.
struct road_story_cube_xiaoshi : piece {
    road_story_cube_xiaoshi() : piece(vanishing) {}
};
CRYSTAL_KIND(road_story_cube_xiaoshi, play::road, "spr_road_memories");

// Dips from full opacity to 0.3 in 14 frames and comes back in 14; never fainter than that.
struct road_story_3 : piece {
    road_story_3() : piece(tinted) {}
    bool rising = false;
    void on_step() override {
        piece::on_step();
        if (world().frame_count() == created_frame) return;
        if (!rising) {
            alpha -= 0.05;
            if (!engine::above(alpha, 0.3)) {
                alpha = 0.3;
                rising = true;
            }
        } else if (engine::below(alpha, 1)) {
            alpha += 0.05;
            if (!engine::below(alpha, 1)) alpha = 1;
        }
    }
};
CRYSTAL_KIND(road_story_3, play::road, "spr_road_story");

// Flashes up from 0.05 to 0.7 in 13 frames, then fades to nothing in 14 and stays: never
// removed, so the road it was still carries the crystal.
struct road_story_4 : piece {
    road_story_4() : piece(tinted) {}
    bool falling = false;
    void on_create() override {
        piece::on_create();
        alpha = 0.05;
    }
    void on_step() override {
        piece::on_step();
        if (world().frame_count() == created_frame) return;
        if (!falling) {
            alpha += 0.05;
            if (!engine::below(alpha, 0.7)) {
                alpha = 0.7;
                falling = true;
            }
        } else if (engine::above(alpha, 0)) {
            alpha -= 0.05;
            if (!engine::above(alpha, 0)) alpha = 0;
        }
    }
};
CRYSTAL_KIND(road_story_4, play::road, "spr_road_story");

struct road_story_5_1 : turning_piece {
    road_story_5_1() : turning_piece(slow_bar) {}
};
CRYSTAL_KIND(road_story_5_1, play::road, "spr_road_story_5");

struct road_story_5_2 : turning_piece {
    road_story_5_2() : turning_piece(slow_bar_back) {}
};
CRYSTAL_KIND(road_story_5_2, play::road, "spr_road_story_5");

struct road_story_6_1 : turning_piece {
    road_story_6_1() : turning_piece(bar) {}
};
CRYSTAL_KIND(road_story_6_1, play::road, "spr_road_story_6");

struct road_story_6_2 : turning_piece {
    road_story_6_2() : turning_piece(bar_back) {}
};
CRYSTAL_KIND(road_story_6_2, play::road, "spr_road_story_6");

const VanishingPairRegistrar<road_story_1, road_story_1_xiaoshi> page_pair;
// The copy of a cross keeps the size its kind gives it, not the cross's.
const VanishingPairRegistrar<road_story_2, road_story_2_xiaoshi> cross_pair(CopyScale::own);
const VanishingPairRegistrar<road_memories_3, road_story_cube_xiaoshi> cube_pair;

}  // namespace levels
