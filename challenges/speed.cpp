// The speed challenge's course end marker. The courses replay level designs at twice the
// levels' pace (their rooms run at 60 frames a second, challenges/courses.cpp); the frame
// counts of every stage stay those of the levels.

#include "challenges/speed.h"

#include "challenges/course_end.h"

namespace challenges {

struct end_speed : course_end {
    end_speed() : course_end(&state::GameState::cl_speed, 0) {}
};
CRYSTAL_KIND(end_speed, play::button_next_parents, "spr_end_speed");

}  // namespace challenges
