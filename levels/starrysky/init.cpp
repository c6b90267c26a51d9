// The starry sky level's init entity: the maze of seven screens with the level's own exits.

#include "levels/starrysky/level.h"
#include "levels/starrysky/maze.h"

namespace levels {

struct starrysky_init : starrysky_maze {
    starrysky_init()
        : starrysky_maze(starrysky_screen, {&engine::kind_info<next_starrysky>(),
                                            &engine::kind_info<next_starrysky_paopao>()}) {}
};
CRYSTAL_KIND(starrysky_init, level_init);

}  // namespace levels
