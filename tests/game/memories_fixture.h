#pragma once
// The memories tests' fixture: a level room of the memories run, its crystal put where a test
// wants it, the ordered pieces by number, and the switch room ready for a phase.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/error.h"
#include "levels/memories/level.h"
#include "levels/memories/switches.h"
#include "play/crystal.h"
#include "play/transitions.h"
#include "tests/game/sim_fixture.h"

namespace memories_test {

using Sets = std::vector<std::pair<std::string, double>>;

// Where the switch that starts each phase stands: on the piece that stays in that phase.
inline const engine::Vec2 switch_spot[] = {{}, {680, 690}, {940, 640}, {700, 80}, {860, 80}};
// The longest glide of each phase, in frames.
inline const int longest_glide[] = {0, 59, 80, 108, 102};

struct Memories : test::LevelRoomTest {
    Memories() : LevelRoomTest(5) {}
    std::map<int, engine::Entity*> ordered() {
        std::map<int, engine::Entity*> by_number;
        for (engine::Entity* e : w().each(test::kind("road_memories_2")))
            by_number[static_cast<int>(test::field(*e, "bb"))] = e;
        return by_number;
    }

    // The switch room with nothing built, the fourteen pieces where phase `phase` - 1 left
    // them and the crystal on the switch that starts `phase`; the touch comes in the next
    // frame.
    void before_phase(int phase) {
        start("room_level_memories_2", {{"m_kaiguan", 5}});
        s->run_until(1);
        // the spawn point's piece, so the crystal arrives on road
        create("road_memories_1", 160, 10).sx = 0.8;
        state::g().m_kaiguan = phase - 1;
        for (int bb = 1; bb <= levels::ordered_piece_count; ++bb) {
            const engine::Vec2 at = levels::ordered_place(bb, phase - 1);
            levels::lay_ordered_piece(w(), bb, at.x, at.y);
        }
        if (phase > 1) {
            w().remove_all(test::kind("memories_kaiguan"));
            create("memories_kaiguan", switch_spot[phase].x, switch_spot[phase].y);
        }
        s->run_until(3);
        put_crystal(switch_spot[phase].x, switch_spot[phase].y);
    }
};

}  // namespace memories_test
