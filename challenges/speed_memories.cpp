// Course 2 of the speed challenge: the memories level's switch room with a narrower tall
// piece, thinner ferries, no checkpoint markers and the course's end in place of the room
// switch.

#include "challenges/speed.h"
#include "levels/memories/switches.h"

namespace challenges {

struct challenge_speed_kaiguan : levels::memories_switch {
    challenge_speed_kaiguan();
};

namespace {

const levels::SwitchStyle course_style{.next_switch = &engine::kind_info<challenge_speed_kaiguan>(),
                                       .way_on = &engine::kind_info<end_speed>(),
                                       .checkpoints = false,
                                       .tall = {640, 90, 0.8, 5.6},
                                       .ferries = {{700, 280, 0.8, 0.4}, {400, 540, 0.8, 0.2}}};

}  // namespace

challenge_speed_kaiguan::challenge_speed_kaiguan() : levels::memories_switch(course_style) {}
CRYSTAL_KIND(challenge_speed_kaiguan, levels::level_init, "spr_memories_kaiguan");

}  // namespace challenges
