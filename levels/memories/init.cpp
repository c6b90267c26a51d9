// The memories level's init entities: the opening of the switch room, the fixed road of the
// third room and the same road fading away in the last.

#include <array>

#include "engine/world.h"
#include "levels/memories/level.h"
#include "levels/scheme.h"
#include "state/game_state.h"

namespace levels {

namespace {

// Stage k lays ordered piece k + 1 at its opening place; every 60 frames until piece 14.
std::vector<Stage> opening_stages() {
    std::vector<Stage> stages;
    for (int road = 1; road < ordered_piece_count; ++road) {
        const int bb = road + 1;
        stages.push_back(
            {road, bb < ordered_piece_count ? 60 : end_chain, {call([bb](level_init& i) {
                 const engine::Vec2 at = ordered_place(bb, 0);
                 lay_ordered_piece(i.world(), bb, at.x, at.y);
             })}});
    }
    return stages;
}

// The third room's road, from where the crystal arrives (280, 440) to the way out at the
// bottom right; the last room lays it again and lets it fade.
struct Strip {
    double x, y, sx, sy;
};
constexpr std::array<Strip, 11> fixed_road{{
    {240, 400, 0.8, 0.8},   // the arrival, where the room switch stood
    {260, 160, 0.4, 2.4},   // up
    {300, 160, 3, 0.4},     // east along the top
    {560, 200, 0.4, 2},     // down
    {600, 360, 2.2, 0.4},   // east
    {780, 80, 0.4, 2.8},    // up again
    {820, 80, 2.8, 0.4},    // east along the top
    {1060, 120, 0.4, 3.6},  // all the way down
    {860, 480, 2.4, 0.4},   // back west
    {860, 520, 0.4, 1},     // down
    {860, 620, 4.2, 0.6},   // and east to the corner
}};

}  // namespace

struct memories_init_1 : level_init {
    double road = 0;  // the last ordered piece laid, 1..14

    void on_create() override {
        // A checkpoint restart finds the run's phase here and builds nothing: the resume
        // rebuilds that phase instead.
        start_level_music(world(), "memories");
        if (state::g().m_kaiguan != 0) return;
        perform(make<road_memories_1>(160, 10).scale(0.8, 0.8));
        const engine::Vec2 first = ordered_place(1, 0);
        lay_ordered_piece(world(), 1, first.x, first.y);
        road = 1;
        arm_stage(0, 60);
    }
    void on_timer(int n) override {
        static const std::vector<Stage> stages = opening_stages();
        if (n == 0) run_stage(road, stages, 0);
    }
    void describe(engine::Fields& f) override { f.add("road", road); }
};
CRYSTAL_KIND(memories_init_1, level_init);

// Placed before the init entity of the practice room, which is entered from wherever a run
// broke: the phase goes back to 0 before the init entity looks at it.
struct memories_kaiguan_reset : engine::Entity {
    void on_create() override { state::g().m_kaiguan = 0; }
};
CRYSTAL_KIND(memories_kaiguan_reset, engine::Entity);

struct memories_init_2 : level_init {
    void on_create() override {
        world().create(engine::kind_info<memories_kaiguan_3>(), 280, 440);
        for (const Strip& s : fixed_road)
            perform(make<road_memories_1>(s.x, s.y).scale(s.sx, s.sy));
    }
};
CRYSTAL_KIND(memories_init_2, level_init);

struct memories_init_3 : level_init {
    void on_create() override {
        for (const Strip& s : fixed_road)
            perform(make<road_memories_8>(s.x, s.y).scale(s.sx, s.sy));
    }
};
CRYSTAL_KIND(memories_init_3, level_init);

}  // namespace levels
