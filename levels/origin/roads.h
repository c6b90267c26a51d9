#pragma once
// Origin road kinds that rooms outside the level make by type.

namespace levels {

struct road_origin_4;  // the turning bar

}  // namespace levels
