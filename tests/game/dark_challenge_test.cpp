// The dark challenge: the darkness from the spawn on, the arrow to the exit, the course end
// markers, the cloud corner, and the course rooms' music and skins.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/numbers.h"
#include "engine/sprite.h"
#include "play/crystal.h"
#include "tests/game/sim_fixture.h"

namespace {

// Starts a room as if the dark chain were already under way, with dark set to 1 and -1 in the
// level argument's place. Callers declare the SaveDir before the returned simulation, so the
// simulation is destroyed first and the directory object outlives it.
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
        // Checked before each further step, so frame 1 is covered. The frame that brings the
        // crystal leaves the loop and is held to exactly one darkness below.
        EXPECT_EQ(test::count(*s, "dark"), 0) << s->frame_number();
        s->frame();
    }
    // The loop gives up at frame 10, so a crystal that never comes fails at the assertion instead
    // of hanging the test.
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
    // The crystal comes at frame 2, so pointer input from frame 5 on finds it in the room. The
    // checks at frame 12 compare with the crystal's current place rather than fixed numbers, so
    // they do not depend on how far the drag took it.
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
    // The direction is taken from the arrow, not the crystal 50 below it, and the difference
    // matters near the exit: an exit 100 to the right at the crystal's height would be about 27
    // degrees off if measured from the crystal.
    EXPECT_NEAR(arrow->angle, engine::point_direction(arrow->x, arrow->y, exit->x, exit->y), 1e-9);
    EXPECT_TRUE(arrow->visible);
    s->run_until(20);  // the drag has ended
    play::kill_crystal(s->world());
    // Copied as a value straight after the kill, before another frame runs, so the check at frame
    // 30 does not read through a pointer to an entity that may be gone by then.
    const double dead_x = c->x;
    s->run_until(30);
    EXPECT_EQ(test::count(*s, "button_next"), 0) << "a death removes the exits";
    EXPECT_EQ(test::first(*s, "dark")->x, dead_x);
    EXPECT_FALSE(test::first(*s, "dark_jiantou")->visible) << "nothing to point at";
}

// The last room of each course, with the progress it starts from.
struct CourseEnd {
    const char* room;
    // The value of cl_dark on entry; touching the marker must raise it by exactly one.
    double cleared_before;
};

class EndMarker : public ::testing::TestWithParam<CourseEnd> {};

TEST_P(EndMarker, ClearsTheCourseSavesAndReturnsToTheMenu) {
    const CourseEnd& e = GetParam();
    test::SaveDir dir;
    auto s = course_room(dir, e.room, {{"cl_dark", e.cleared_before}, {"music", 1}});
    s->run_until(4);
    // None of the three end rooms starts a track of its own, so one is started here. Otherwise the
    // empty music name expected later would hold even if the marker stopped nothing.
    s->world().audio().play_music("m_beginning", true);
    auto* end = test::first(*s, "end_dark");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(test::field(*end, "dead"), 1);
    auto* c = s->world().first<play::game_crystal_mobile>();
    // The crystal is placed by hand instead of dragged. Anchor and position are set together so
    // that the two agree when the next frame runs.
    c->anchor_x = c->x = end->x;
    c->anchor_y = c->y = end->y;
    s->run_until(6);
    const double cleared = e.cleared_before + 1;
    EXPECT_EQ(state::g().cl_dark, cleared);
    // The cast makes the number read "1", where to_string of the double would give "1.000000". The
    // search is for a substring, so a longer form of the number in the save still matches.
    EXPECT_NE(dir.read().find("dark = " + std::to_string(static_cast<int>(cleared))),
              std::string::npos);
    EXPECT_EQ(s->platform().music(), "");
    EXPECT_TRUE(s->platform().cursor_shown());
    EXPECT_EQ(test::count(*s, "game_crystal"), 0) << "removed, not killed";
    EXPECT_EQ(state::g().death, 0);
    // The clear and the save are already done while the room change is still awaited: one frame
    // brings the menu, and its finish marks are counted a frame later.
    s->frame();
    EXPECT_EQ(s->world().room().name, "room_challenge");
    s->frame();
    EXPECT_EQ(test::count(*s, "challenge_finish_dark"), cleared);
    if (cleared == 3) {
        auto* button = test::first(*s, "challenge_button_dark");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->sprite()->name, "spr_challenge_button_awards") << "the award is offered";
    }
}

// Progress of 0, 1 and 2 becomes 1, 2 and 3, so only the last case reaches the award check.
// Dropping the 15 characters of "room_challenge_" leaves test names such as dark_1_5.
INSTANTIATE_TEST_SUITE_P(EachCourse, EndMarker,
                         ::testing::Values(CourseEnd{"room_challenge_dark_1_5", 0},
                                           CourseEnd{"room_challenge_dark_2_5", 1},
                                           CourseEnd{"room_challenge_dark_3_3", 2}),
                         [](const auto& info) { return std::string(info.param.room).substr(15); });

TEST(DarkChallenge, AnEndMarkerTakenAwayByADeathClearsNothing) {
    test::SaveDir dir;
    // Starting from 2 tells the outcomes apart: 3 would mean the marker counted, 2 that nothing
    // was reset, and 0 that the death reset the chain.
    auto s = course_room(dir, "room_challenge_dark_1_5", {{"cl_dark", 2}});
    s->run_until(4);
    play::kill_crystal(s->world());
    s->run_until(10);
    EXPECT_EQ(test::count(*s, "end_dark"), 0);
    EXPECT_EQ(state::g().cl_dark, 0) << "a death in a challenge starts the dark chain over";
    EXPECT_EQ(s->world().room().name, "room_challenge_dark_1_5");
}

// Every dark room, entered with the course under way, and the track it starts.
struct DarkRoom {
    const char* room;
    const char* track;  // empty: the course's music plays on from its first room
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DarkRoom's namespace;
// failures then show the room's name instead of raw bytes.
void PrintTo(const DarkRoom& r, std::ostream* os) {
    *os << r.room;
}

const DarkRoom dark_rooms[] = {
    {"room_challenge_dark_1_1", "m_beginning"},
    {"room_challenge_dark_1_2", ""},
    {"room_challenge_dark_1_3", ""},
    {"room_challenge_dark_1_4", ""},
    {"room_challenge_dark_1_5", ""},
    {"room_challenge_dark_2_1", "m_origin"},
    {"room_challenge_dark_2_2", ""},
    {"room_challenge_dark_2_3", ""},
    {"room_challenge_dark_2_4", ""},
    {"room_challenge_dark_2_5", ""},
    {"room_challenge_dark_3_1", ""},
    {"room_challenge_dark_3_2", "m_ball"},
    {"room_challenge_dark_3_3", ""},
};

class EveryDarkRoom : public ::testing::TestWithParam<DarkRoom> {};

// The room is seen without darkness until the player crystal comes, two frames after the
// start; from then on the darkness sits on the crystal and the arrow points at the way out.
TEST_P(EveryDarkRoom, DarkensWithTheSpawnAndPointsAtItsWayOut) {
    test::SaveDir dir;
    auto s = course_room(dir, GetParam().room);
    s->frame();
    EXPECT_EQ(test::count(*s, "dark"), 0);
    EXPECT_EQ(test::count(*s, "game_crystal_mobile"), 0);
    s->frame();
    auto* c = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(test::count(*s, "dark"), 1);
    EXPECT_EQ(test::first(*s, "dark")->x, c->x);
    EXPECT_EQ(test::first(*s, "dark")->y, c->y);
    // The arrow is looked for on frame 3, one after the darkness; nothing is claimed about it on
    // frame 2.
    s->frame();
    auto* arrow = test::first(*s, "dark_jiantou");
    ASSERT_NE(arrow, nullptr);
    engine::Entity* exit = test::first(*s, "button_next");
    // A room without a next button is held to its course end marker instead, and fails only if it
    // has neither.
    if (!exit) exit = test::first(*s, "end_dark");
    ASSERT_NE(exit, nullptr) << "a way out";
    EXPECT_TRUE(arrow->visible);
    EXPECT_EQ(arrow->y, c->y - 50);
    EXPECT_NEAR(arrow->angle, engine::point_direction(arrow->x, arrow->y, exit->x, exit->y), 1e-9);
    EXPECT_EQ(c->dead, 0) << "the entry stands on the road";
}

TEST_P(EveryDarkRoom, StartsItsCoursesTrackOnlyWithMusicOn) {
    for (double music : {1.0, 0.0}) {
        // Each pass gets its own directory and simulation, so the track of the pass with music on
        // cannot carry over into the silent one.
        test::SaveDir dir;
        auto s = course_room(dir, GetParam().room, {{"music", music}});
        s->run_until(5);
        // The room is entered directly, so no earlier room has started the course's music: an
        // empty track means silence here even with music on.
        const std::string track = music == 1 ? GetParam().track : "";
        EXPECT_EQ(s->platform().music(), track) << music;
        if (!track.empty()) {
            EXPECT_TRUE(s->platform().music_loops());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, EveryDarkRoom, ::testing::ValuesIn(dark_rooms),
                         [](const auto& info) { return std::string(info.param.room).substr(15); });

// The cloud at the foot of the hook in course 1, room 2 holds the crystal only in a bubble.
TEST(DarkChallenge, TheCloudCornerOfTheHookKillsWithoutABubble) {
    for (double bubble : {0.0, 1.0}) {
        test::SaveDir dir;
        auto s = course_room(dir, "room_challenge_dark_1_2");
        s->run_until(4);
        auto* cloud = test::first(*s, "road_sky_cloud_1");
        ASSERT_NE(cloud, nullptr);
        // The spot used below depends on this placing. At 100 units per step of scale the cloud is
        // 240 by 150, which puts its middle at about (265, 615), close to the crystal's (250,
        // 620).
        EXPECT_EQ(cloud->x, 145);
        EXPECT_EQ(cloud->y, 540);
        EXPECT_EQ(cloud->sx, 2.4);
        EXPECT_EQ(cloud->sy, 1.5);
        // Written in both passes, so a value left in the shared state by the first cannot decide
        // the second.
        state::g().paopao = bubble;
        // into the cloud's middle, clear of the column above and the bar beside it
        auto* c = s->world().first<play::game_crystal_mobile>();
        c->anchor_x = c->x = 250;
        c->anchor_y = c->y = 620;
        s->run_until(8);
        // This is a count, so expecting 1 also rules out a second death by frame 8.
        EXPECT_EQ(state::g().death, bubble == 1 ? 0 : 1) << bubble;
    }
}

// The first two courses are played as the crystal, the third as the rainbow cat, owned or not.
TEST(DarkChallenge, EachCourseChoosesItsSkinWhateverThePlayerOwns) {
    struct Case {
        const char* room;
        double owned;
        double skin;
        const char* sprite;
    };
    for (const Case& k : {Case{"room_challenge_dark_1_1", 1, 0, "spr_game_crystal"},
                          Case{"room_challenge_dark_2_1", 1, 0, "spr_game_crystal"},
                          Case{"room_challenge_dark_3_1", 0, 1, "spr_skins_rainbowcat"},
                          Case{"room_challenge_dark_3_1", 1, 1, "spr_skins_rainbowcat"}}) {
        test::SaveDir dir;
        // The starting skin 2 is one that no case expects, so finding 0 or 1 shows that the room
        // made the choice.
        auto s = course_room(dir, k.room, {{"skins_choose", 2}, {"rainbowcat", k.owned}});
        s->run_until(4);
        EXPECT_EQ(state::g().skins_choose, k.skin) << k.room;
        auto* c = s->world().first<play::game_crystal_mobile>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->sprite()->name, k.sprite) << k.room;
        // With owned at 0 the third course still shows the cat, yet the ownership flag must stay
        // 0.
        EXPECT_EQ(state::g().rainbowcat, k.owned) << "nothing is given away";
    }
}

}  // namespace
