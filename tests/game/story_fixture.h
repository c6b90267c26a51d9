#pragma once
// The story tests' fixture: a room of the story run, its crystal put where a test wants it,
// and the pieces of a kind found by their place.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/error.h"
#include "play/crystal.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace story_test {

using Sets = std::vector<std::pair<std::string, double>>;

struct Story : test::LevelRoomTest {
    Story() : LevelRoomTest(6) {}
    double dead() { return player() ? test::field(*player(), "dead") : -1; }
    // The entity of kind standing at (x, y), or null.
    engine::Entity* at(const char* kind, double x, double y) {
        for (engine::Entity* e : all(kind))
            if (std::abs(e->x - x) < 1e-6 && std::abs(e->y - y) < 1e-6) return e;
        return nullptr;
    }
    engine::Entity& create(const char* kind, double x, double y) {
        return w().create(test::kind(kind), x, y);
    }
};

}  // namespace story_test
