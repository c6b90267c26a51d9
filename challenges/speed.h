#pragma once
// What the speed challenge's files share: its courses' end marker, named by type.

namespace challenges {

struct end_speed;  // speed.cpp

}  // namespace challenges
