// Course 3 of the speed challenge: the origin rooms at twice their pace. The first four rooms
// place the level's own init entities; the last one lays the level's ladder, whose three
// switches bring out the course's end on the far side of the pulsing piece.

#include "challenges/speed.h"
#include "levels/origin/init.h"

namespace challenges {

struct init_speed_3_5 : levels::origin_init {
    init_speed_3_5()
        : origin_init(levels::origin_ladder(), false, {levels::make<end_speed>(1070, 360)}) {}
};
CRYSTAL_KIND(init_speed_3_5, levels::level_init);

}  // namespace challenges
