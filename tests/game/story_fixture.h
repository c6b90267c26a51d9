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

struct Story : ::testing::Test {
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> s;

    void SetUp() override { engine::take_content_faults(); }
    void TearDown() override {
        EXPECT_EQ(engine::take_content_faults(), std::vector<std::string>{});
    }

    void start(const std::string& room, Sets sets = {}) {
        s = test::level_room(dir, room, 6, std::move(sets));
    }
    engine::World& w() { return s->world(); }
    play::game_crystal_mobile* player() { return w().first<play::game_crystal_mobile>(); }
    void put_crystal(double x, double y) {
        auto* c = player();
        ASSERT_NE(c, nullptr);
        c->anchor_x = c->x = x;
        c->anchor_y = c->y = y;
    }
    double dead() { return player() ? test::field(*player(), "dead") : -1; }
    std::vector<engine::Entity*> all(const char* kind) { return w().each(test::kind(kind)); }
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
