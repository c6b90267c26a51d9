// The dark challenge: the darkness from the spawn on, the arrow to the exit, the course end
// marker, and the course rooms' music and start values.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/numbers.h"
#include "play/crystal.h"
#include "tests/game/sim_fixture.h"

namespace {

std::unique_ptr<sim::Sim> course_room(const test::SaveDir& dir, const char* room,
                                      std::vector<std::pair<std::string, double>> sets = {}) {
    sets.emplace_back("dark", 1);
    return test::level_room(dir, room, -1, std::move(sets));
}

TEST(DarkChallenge, TheDarknessComesWithThePlayerCrystalTwoFramesAfterTheStart) {
    test::SaveDir dir;
    auto s = course_room(dir, "room_challenge_dark_1_1", {{"skins_choose", 3}, {"dark", 0}});
    s->frame();
    EXPECT_EQ(state::g().dark, 1) << "the first room sets it";
    EXPECT_EQ(state::g().skins_choose, 0) << "and plays the crystal";
    // The room is seen without darkness until the placed crystal hands over.
    while (!s->world().first<play::game_crystal_mobile>() && s->frame_number() < 10) {
        EXPECT_EQ(test::count(*s, "dark"), 0) << s->frame_number();
        s->frame();
    }
    auto* c = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(s->frame_number(), 2) << "two frames after the room started";
    ASSERT_EQ(test::count(*s, "dark"), 1);
    auto* d = test::first(*s, "dark");
    EXPECT_EQ(d->x, c->x);
    EXPECT_EQ(d->y, c->y);
    EXPECT_EQ(d->sx, 5);
    EXPECT_EQ(d->sy, 5);
}

TEST(DarkChallenge, TheDarknessFollowsTheCrystalAlsoAfterADeathAndTheArrowHides) {
    test::SaveDir dir;
    auto s = course_room(dir, "room_challenge_dark_1_1");
    test::script(*s, "5 move 620 530\n6 down\n7 glide 700 560 4\n");
    s->run_until(12);
    auto* c = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(c, nullptr);
    auto* d = test::first(*s, "dark");
    auto* arrow = test::first(*s, "dark_jiantou");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(d->x, c->x);
    EXPECT_EQ(arrow->x, c->x);
    EXPECT_EQ(arrow->y, c->y - 50);
    auto* exit = test::first(*s, "button_next");
    EXPECT_NEAR(arrow->angle, engine::point_direction(arrow->x, arrow->y, exit->x, exit->y), 1e-9);
    EXPECT_TRUE(arrow->visible);
    s->run_until(20);  // the drag has ended
    play::kill_crystal(s->world());
    const double dead_x = c->x;
    s->run_until(30);
    EXPECT_EQ(test::count(*s, "button_next"), 0) << "a death removes the exits";
    EXPECT_EQ(test::first(*s, "dark")->x, dead_x);
    EXPECT_FALSE(test::first(*s, "dark_jiantou")->visible) << "nothing to point at";
}

TEST(DarkChallenge, TheEndMarkerClearsTheCourseSavesAndReturnsToTheMenu) {
    test::SaveDir dir;
    auto s = course_room(dir, "room_challenge_dark_1_5", {{"cl_dark", 0}, {"music", 1}});
    s->run_until(4);
    s->world().audio().play_music("m_beginning", true);
    auto* end = test::first(*s, "end_dark");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(test::field(*end, "dead"), 1);
    auto* c = s->world().first<play::game_crystal_mobile>();
    c->anchor_x = c->x = end->x;
    c->anchor_y = c->y = end->y;
    s->run_until(6);
    EXPECT_EQ(state::g().cl_dark, 1);
    EXPECT_NE(dir.read().find("dark = 1"), std::string::npos);
    EXPECT_EQ(s->platform().music(), "");
    EXPECT_TRUE(s->platform().cursor_shown());
    EXPECT_EQ(test::count(*s, "game_crystal"), 0) << "removed, not killed";
    EXPECT_EQ(state::g().death, 0);
    s->frame();
    EXPECT_EQ(s->world().room().name, "room_challenge");
}

TEST(DarkChallenge, AnEndMarkerTakenAwayByADeathClearsNothing) {
    test::SaveDir dir;
    auto s = course_room(dir, "room_challenge_dark_1_5", {{"cl_dark", 2}});
    s->run_until(4);
    play::kill_crystal(s->world());
    s->run_until(10);
    EXPECT_EQ(test::count(*s, "end_dark"), 0);
    EXPECT_EQ(state::g().cl_dark, 0) << "a death in a challenge starts the dark chain over";
    EXPECT_EQ(s->world().room().name, "room_challenge_dark_1_5");
}

TEST(DarkChallenge, TheFirstRoomPlaysItsTrackOnlyWithMusicOn) {
    for (double music : {1.0, 0.0}) {
        test::SaveDir dir;
        auto s = course_room(dir, "room_challenge_dark_1_1", {{"music", music}});
        s->run_until(3);
        EXPECT_EQ(s->platform().music(), music == 1 ? "m_beginning" : "") << music;
        if (music == 1) {
            EXPECT_TRUE(s->platform().music_loops());
        }
    }
}

}  // namespace
