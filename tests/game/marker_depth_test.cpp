// Next buttons, end markers and checkpoint markers show over every road piece they stand on,
// pieces made later by a stage table included, and under the crystal, in every room of every
// level, practice and course, through their first seconds.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "play/checkpoints.h"
#include "play/crystal.h"
#include "play/level.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace {

// Where in the frame's draw list an entity's own picture is drawn: the sprite at its place.
std::optional<std::size_t> drawn_at(const engine::DrawList& d, const engine::Entity& e) {
    if (!e.sprite() || !e.visible) return std::nullopt;
    for (std::size_t i = 0; i < d.commands.size(); ++i) {
        const auto* s = std::get_if<engine::SpriteDraw>(&d.commands[i]);
        if (s && s->sprite == e.sprite() && s->x == e.x && s->y == e.y) return i;
    }
    return std::nullopt;
}

std::vector<engine::Entity*> markers(engine::World& w) {
    // By kind record, not C++ type: some markers are kinds of button_next_parents without
    // deriving from its struct.
    std::vector<engine::Entity*> out = w.each(engine::kind_info<play::button_next_parents>());
    for (engine::Entity* e : w.each(engine::kind_info<play::button_save>())) out.push_back(e);
    return out;
}

// The problems of one frame, "" when none.
std::string check_frame(engine::World& w) {
    const engine::DrawList& d = w.draw_list();
    std::string problems;
    for (engine::Entity* m : markers(w)) {
        const auto mi = drawn_at(d, *m);
        if (!mi) continue;
        const std::string name =
            m->kind().name + " at (" + std::to_string(m->x) + ", " + std::to_string(m->y) + ")";
        for (play::road* r : w.each<play::road>()) {
            if (!w.overlaps(*r, *m)) continue;
            const auto ri = drawn_at(d, *r);
            if (ri && *ri > *mi) problems += " " + r->kind().name + " draws over " + name + ";";
        }
        for (play::game_crystal* c : w.each<play::game_crystal>()) {
            const auto ci = drawn_at(d, *c);
            if (ci && *ci < *mi) problems += " the crystal draws under " + name + ";";
        }
    }
    return problems;
}

TEST(MarkerDepth, MarkersShowOverTheRoadAndUnderTheCrystalInEveryPlayRoom) {
    int checked = 0;
    for (const play::Chain* chain : play::chains()) {
        for (const std::string& room : chain->rooms) {
            const play::Level* level = play::level_of_room(room);
            test::SaveDir dir;
            auto s = test::level_room(dir, room, level ? level->code : -1);
            s->frame();
            if (!s->world().has_room()) continue;  // a room not built yet
            bool seen = false;
            for (int f = 2; f <= 150 && s->world().has_room() && s->world().room().name == room;
                 ++f) {
                s->frame();
                if (f % 5 != 0 && f > 3) continue;
                seen = seen || !markers(s->world()).empty();
                const std::string problems = check_frame(s->world());
                EXPECT_EQ(problems, "") << room << ", frame " << f;
                if (!problems.empty()) break;
            }
            checked += seen ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 20) << "rooms with a marker in them";
}

}  // namespace
