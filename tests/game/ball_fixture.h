#pragma once
// What the ball level's tests share: the show room at a screen, and the crystal in it.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "play/crystal.h"
#include "tests/game/sim_fixture.h"

namespace ball_test {

inline constexpr const char* show_room = "room_level_ball_2";
inline constexpr const char* practice_room = "room_level_ball_trymode_1";

// The show room as the approach room leaves it (`ball_init` 1), or at another screen.
inline std::unique_ptr<sim::Sim> show(const test::SaveDir& dir, double screen = 1,
                                      std::vector<std::pair<std::string, double>> sets = {}) {
    sets.emplace_back("ball_init", screen);
    sets.emplace_back("music", 1);
    return test::level_room(dir, show_room, 4, std::move(sets));
}

inline play::game_crystal_mobile& crystal(sim::Sim& s) {
    auto* c = s.world().first<play::game_crystal_mobile>();
    if (!c) throw std::runtime_error("no player crystal");
    return *c;
}

// Puts the player crystal at (x, y) with no drag in progress.
inline void put_crystal(sim::Sim& s, double x, double y) {
    auto& c = crystal(s);
    c.anchor_x = c.x = x;
    c.anchor_y = c.y = y;
    state::g().x_chazhi = state::g().y_chazhi = 0;
}

// Every live entity of a kind, frozen ones included.
inline std::vector<engine::Entity*> all_of(sim::Sim& s, const char* kind) {
    std::vector<engine::Entity*> out;
    for (engine::Entity* e : s.world().all())
        if (e->kind().name == kind) out.push_back(e);
    return out;
}

inline engine::Entity& only(sim::Sim& s, const char* kind) {
    auto list = all_of(s, kind);
    if (list.size() != 1) throw std::runtime_error(std::string("not one ") + kind);
    return *list.front();
}

}  // namespace ball_test
