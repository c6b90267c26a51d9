// The fixture level's road: the standing pads and the bridge between them.

#include "levels/piece_behaviours.h"
#include "tests/fixture_level/level.h"

namespace levels {

namespace {

const Behaviour plain{.tint = fixture_colour};
const Behaviour fading_in{.tint = fixture_colour, .fade_in = true};

}  // namespace

struct road_fixture_1 : piece {
    road_fixture_1() : piece(plain) {}
};
CRYSTAL_KIND(road_fixture_1, play::road, "spr_road_beginning");

// Laid again by the init entity each time it comes back.
struct road_fixture_2 : piece {
    road_fixture_2() : piece(fading_in) {}
};
CRYSTAL_KIND(road_fixture_2, play::road, "spr_road_beginning");

}  // namespace levels
