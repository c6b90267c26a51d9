// Level completion: the lock that holds four end markers back, and the badge and panel
// timetable of each kind of run, frame by frame in the tutorial's last room.

#include <gtest/gtest.h>

#include "play/crystal.h"
#include "play/transitions.h"
#include "tests/game/sim_fixture.h"

namespace {

// Ends a level without playing it: a test places an end marker on the crystal in the tutorial's
// last room and steps frames until the marker acts. The helper brings the room to frame 5 with the
// given state variables, which decide the badges due. Results are read from the global state::g(),
// from the completed_* badges and from the tongguan panel, with times counted from the frame in
// which the level's flag turns 1.
std::unique_ptr<sim::Sim> last_room(const test::SaveDir& dir,
                                    std::vector<std::pair<std::string, double>> sets) {
    auto s = test::level_room(dir, "room_level_beginning_5", 1, std::move(sets));
    s->run_until(5);
    return s;
}

// Throws rather than returning null, so callers can use the reference directly. Read its position
// before the level ends, because the end removes the crystal from the world.
engine::Entity& crystal(sim::Sim& s) {
    auto* c = s.world().first<play::game_crystal_mobile>();
    if (!c) throw std::runtime_error("no player crystal");
    return *c;
}

TEST(Completion, TheLockHoldsBackOnlyTheFourMarkersThatWaitForIt) {
    struct Case {
        const char* marker;
        const char* flag;
        bool waits;
    };
    for (Case c :
         {Case{"button_end_beginning", "beginning", true},
          Case{"button_end_origin", "origin", true}, Case{"button_end_neon", "neon", true},
          Case{"button_end_ball", "ball", true}, Case{"button_end_memories", "memories", false},
          Case{"button_end_story", "story", false}, Case{"button_end_sky", "sky", false},
          Case{"button_end_starrysky", "starrysky", false}}) {
        test::SaveDir dir;
        auto s = last_room(dir, {});
        // The lock stands away from the crystal: its presence alone holds a marker back. It is in
        // place before any frame runs with the marker.
        s->world().create(test::kind("lock"), 1200, 680);
        engine::Entity& cr = crystal(*s);
        s->world().create(test::kind(c.marker), cr.x, cr.y);
        s->run_until(s->frame_number() + 3);
        EXPECT_EQ(*state::g().find(c.flag), c.waits ? 0 : 1) << c.marker;
        EXPECT_EQ(*state::g().find(std::string(c.flag) + "_crown"), c.waits ? 0 : 1) << c.marker;
        // Markers that ignore the lock have already ended the level here, so nothing is left to
        // release.
        if (!c.waits) continue;
        // The marker is not placed again. That it ends the level within two frames of the lock
        // going shows it was held, not used up.
        s->world().remove_all<play::lock>();
        s->run_until(s->frame_number() + 2);
        EXPECT_EQ(*state::g().find(c.flag), 1) << c.marker << " once the lock is gone";
        EXPECT_NE(dir.read().find("[level]"), std::string::npos) << "the end saves";
    }
}

// When each badge starts its flight and the panel shows, in frames after the end.
struct Timetable {
    // Starting values for the run: easy 1 leaves out every badge, save_tongji 1 costs the crown,
    // and diamond_get 1 earns the diamond badge.
    double easy, save_tongji, diamond_get;
    long finished, diamond, crown, panel;  // -1: never
    // Independent of the badges shown: an easy run with save_tongji 0 still records the crown
    // though no crown badge flies.
    bool crown_flag;
};

class CompletionTimetable : public ::testing::TestWithParam<Timetable> {};

TEST_P(CompletionTimetable, BadgesFlyAndThePanelComesOnTime) {
    const Timetable t = GetParam();
    test::SaveDir dir;
    auto s = last_room(
        dir, {{"easy", t.easy}, {"save_tongji", t.save_tongji}, {"diamond_get", t.diamond_get}});
    auto* crown = test::first(*s, "completed_crown_beginning");
    if (t.easy == 1) {
        EXPECT_EQ(crown, nullptr) << "easy mode shows no badges";
        EXPECT_EQ(test::count(*s, "completed_completed_beginning"), 0);
    } else if (t.save_tongji == 1) {
        ASSERT_NE(crown, nullptr);
        // Checked first because a missing path and a crown without a path would both be null and
        // compare equal.
        ASSERT_NE(s->world().path("path_completed_crown_lost"), nullptr);
        EXPECT_EQ(crown->path(), s->world().path("path_completed_crown_lost"))
            << "the crown fell away when the room started";
    }
    engine::Entity& cr = crystal(*s);
    s->world().create(test::kind("button_end_beginning"), cr.x, cr.y);
    const char* badges[] = {"completed_completed_beginning", "completed_diamond_beginning",
                            "completed_crown_beginning"};
    long started[3] = {-1, -1, -1};
    long end = -1, panel = -1;
    // Long enough for the slowest run, whose panel comes 250 frames after the end, plus the few
    // frames the marker needs to act.
    for (int i = 0; i < 320; ++i) {
        s->frame();
        // The counter has already moved on after frame(), so the frame just run is one lower.
        const long f = s->frame_number() - 1;
        // Has to come before the badge and panel checks, which measure from it; the first frame
        // with the flag set is kept.
        if (end < 0 && *state::g().find("beginning") == 1) end = f;
        for (int b = 0; b < 3; ++b) {
            auto* e = test::first(*s, badges[b]);
            // A path alone doesn't prove a badge flight, since a lost crown has been on its
            // falling path since the room started. The depth of -121 tells the two apart, and only
            // the first such frame is kept.
            if (e && started[b] < 0 && e->path() && e->depth == -121) started[b] = f - end;
        }
        auto* p = test::first(*s, "tongguan");
        if (p && panel < 0 && p->visible) panel = f - end;
    }
    // Without an end, the offsets below would be measured from -1 and mean nothing.
    ASSERT_GE(end, 0);
    EXPECT_EQ(started[0], t.finished);
    EXPECT_EQ(started[1], t.diamond);
    EXPECT_EQ(started[2], t.crown);
    EXPECT_EQ(panel, t.panel);
    EXPECT_EQ(*state::g().find("beginning_crown"), t.crown_flag ? 1 : 0);
    EXPECT_EQ(test::count(*s, "game_crystal"), 0) << "removed, not killed";
    EXPECT_EQ(state::g().death, 0);
}

// Badges start 90 frames apart, and a missing one leaves no gap: with all three they start at 1,
// 91 and 181, without the diamond the crown moves up to 91. The panel follows 69 frames after the
// last start, so 181 gives 250 and a lone badge at 1 gives 70. Easy runs have no badges and show
// it at 1.
INSTANTIATE_TEST_SUITE_P(Runs, CompletionTimetable,
                         ::testing::Values(Timetable{0, 0, 1, 1, 91, 181, 250, true},
                                           Timetable{0, 0, 0, 1, -1, 91, 160, true},
                                           Timetable{0, 1, 1, 1, 91, -1, 160, false},
                                           Timetable{0, 1, 0, 1, -1, -1, 70, false},
                                           Timetable{1, 0, 1, -1, -1, -1, 1, true},
                                           Timetable{1, 1, 0, -1, -1, -1, 1, false}));

TEST(Completion, APressBeforeThePanelDoesNothingAndAfterItGoesHomeWithTheTitleMusicIfOn) {
    for (double music : {1.0, 0.0}) {
        test::SaveDir dir;
        auto s = last_room(dir, {{"music", music}, {"save_tongji", 1}});
        engine::Entity& cr = crystal(*s);
        s->world().create(test::kind("button_end_beginning"), cr.x, cr.y);
        const long f = s->frame_number();
        // Panel at 70 frames after the end (checkpoint restart, no diamond).
        test::script(*s, std::to_string(f + 20) + " tap 640 360\n" + std::to_string(f + 80) +
                             " tap 640 360\n");
        // Ten frames past the first tap, time enough for a room change to show if that tap had
        // counted.
        s->run_until(f + 30);
        EXPECT_EQ(s->world().room().name, "room_level_beginning_5");
        EXPECT_TRUE(s->platform().cursor_shown());
        s->run_until(f + 84);
        EXPECT_EQ(s->world().room().name, "room_choose_choose");
        EXPECT_EQ(s->platform().music(), music == 1 ? "m_titleroom" : "") << "music " << music;
    }
}

}  // namespace
