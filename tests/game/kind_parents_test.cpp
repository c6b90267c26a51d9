// The kind tree and the kinds' C++ types agree. A typed query on a kind hands out every entity
// of it and its child kinds as its type, so each child's type must derive from its parent's
// (the registrar holds each registration to that; the sanitizer build stops on such a cast),
// and a kind whose type derives from another kind's is below that kind, or the query misses it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/achievements.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace {

// Across the whole registry: kind A's type derives from kind B's exactly when A is B or lies
// below it.
TEST(KindParents, EveryKindLiesBelowEveryKindWhoseTypeItsTypeDerivesFrom) {
    const std::vector<const engine::KindInfo*> kinds = engine::Kinds::all();
    ASSERT_GT(kinds.size(), 1u);
    for (const engine::KindInfo* a : kinds) {
        ASSERT_TRUE(a->make && a->holds_type) << a->name;
        const std::unique_ptr<engine::Entity> e = a->make();
        for (const engine::KindInfo* b : kinds)
            EXPECT_EQ(b->holds_type(*e), a->is_a(*b))
                << a->name << (a->is_a(*b) ? " lies below " : " does not lie below ") << b->name;
    }
}

template <class Parent>
std::map<std::string, int> kinds_through(sim::Sim& s) {
    std::map<std::string, int> out;
    for (Parent* e : s.world().template each<Parent>()) ++out[e->kind().name];
    return out;
}

// The challenge menu's dark card and its parts, the shake card's dark button with them, are of
// the page family; the speed card's parts stand outside it.
TEST(KindParents, TheDarkCardsPartsAreOfThePageFamily) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_challenge");
    o.sets = {{"cl_dark", 2}, {"cl_speed", 1}};
    sim::Sim s(o);
    s.frame();
    const std::map<std::string, int> family = kinds_through<menus::chengjiu_parents>(s);
    EXPECT_EQ(family, (std::map<std::string, int>{{"challenge_dark", 1},
                                                  {"challenge_finish_dark", 2},
                                                  {"challenge_button_dark", 2}}));
    EXPECT_EQ(test::count(s, "challenge_finish_speed"), 1);
    EXPECT_EQ(test::count(s, "challenge_button_speed"), 1);
}

// The ball level's next marker is a transition, which a death or a screen build takes away.
TEST(KindParents, TheBallLevelsNextMarkerIsATransition) {
    for (const char* room : {"room_level_ball_2", "room_level_ball_trymode_1"}) {
        test::SaveDir dir;
        auto s = test::level_room(dir, room, 4);
        s->frame();
        EXPECT_EQ(kinds_through<play::button_next_parents>(*s)["button_next_ball"], 1) << room;
    }
}

}  // namespace
