// The staged room of the story level: twenty stages grow road ahead of the crystal and take
// it away behind, and end with pieces that flash up and fade to nothing while they still
// carry the crystal.

#include <vector>

#include "engine/world.h"
#include "levels/scheme.h"
#include "levels/story/level.h"

namespace levels {

struct suipian_story;

namespace {

// The one delay the room gives in seconds: seven thirds of one.
constexpr int long_pause = frames_per_second * 7 / 3;

// The turning crosses go square and still, the cubes and pages fade where they stood.
Action crosses_vanish() {
    return vanish_kind<road_story_2>();
}
Action cubes_vanish() {
    return vanish_kind<road_memories_3>();
}

const std::vector<Stage>& stages() {
    static const std::vector<Stage> table = {
        // Up from the page the crystal enters by, and out to two pages at the ends of a bar.
        {1, 40, {make<road_memories_3>(620, 360).scale(0.8, 0.8)}},
        {2, 40, {make<road_memories_3>(540, 280).scale(2.4, 0.8)}},
        {3, 40, {make<road_story_1>(760, 190), make<road_story_1>(560, 190).scale(-1, 1)}},
        {4, 40, {make<road_story_2>(460, 210), make<road_story_2>(860, 210)}},
        // Everything but the two crosses goes; only the left one leads on.
        {5, 40, {cubes_vanish(), vanish_kind<road_story_1>(), fade_out<road_memories_1>()}},
        {6, 70, {crosses_vanish(), make<road_memories_3>(420, 170).scale(0.8, 0.8)}},
        // A chain of crosses down the left, which all go at once.
        {7, 40, {make<road_story_2>(330, 210)}},
        {8, 40, {cubes_vanish(), make<road_story_2>(330, 360)}},
        {9, 40, {make<road_story_2>(330, 510)}},
        {10, 40, {make<road_story_2>(180, 530)}},
        {11, 40, {crosses_vanish(), make<road_story_2>(460, 210)}},
        // Round the field: the top bar, the right column, the bottom bar with the fragment.
        {12, 40, {make<road_memories_3>(540, 170).scale(4.8, 0.8)}},
        {13, long_pause, {make<road_memories_3>(940, 250).scale(0.8, 4)}},
        {14,
         40,
         {make<road_memories_3>(540, 650).scale(6.8, 0.8).as("bottom_bar"),
          make<suipian_story>(1180, 690)}},
        {15, 40, {crosses_vanish(), make<road_story_2>(460, 650)}},
        // The bottom bar's copy is only 4.8 wide: the road under the fragment goes at once.
        {16,
         40,
         {remove("bottom_bar"), make<road_story_cube_xiaoshi>(540, 650).scale(4.8, 0.8),
          cubes_vanish(), make<road_memories_3>(290, 650).scale(0.8, 0.8)}},
        {17, 40, {make<road_memories_3>(290, 250).scale(0.8, 4)}},
        // The round flashes once and is gone from sight; the left column only dips.
        {18,
         40,
         {remove_kind<road_memories_3>(), remove_kind<road_story_2>(),
          make<road_story_4>(540, 170).scale(4.8, 0.8), make<road_story_4>(940, 250).scale(0.8, 4),
          make<road_story_4>(540, 650).scale(4.8, 0.8),
          make<road_story_3>(290, 650).scale(0.8, 0.8), make<road_story_3>(290, 250).scale(0.8, 4),
          make<road_story_2_xiaoshi>(460, 650)}},
        {19, 40, {make<road_memories_3>(370, 250).scale(4.1, 0.8)}},
        {20, 40, {make<road_memories_3>(700, 330).scale(0.8, 2.2)}},
    };
    return table;
}

}  // namespace

struct story_init_1 : level_init {
    double road = 0;  // the next stage

    void on_create() override {
        start_level_music(world(), "story");
        perform(make<road_memories_1>(580, 620).scale(0.8, 0.8));
        perform(make<road_story_1>(640, 530));
        road = 1;
        arm_stage(0, 40);
    }
    void on_timer(int n) override {
        if (n == 0) run_stage(road, stages(), 0);
    }
    void describe(engine::Fields& f) override { f.add("road", road); }
};
CRYSTAL_KIND(story_init_1, level_init);

}  // namespace levels
