// Registration of the two road parent kinds.

#include "play/road.h"

namespace play {

CRYSTAL_KIND(road, engine::Entity);
CRYSTAL_KIND(road_cloud, engine::Entity);

}  // namespace play
