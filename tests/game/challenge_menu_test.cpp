// The challenge menu: cards and course markers by progress, the play and award presses, the
// page rebuild, and what a death in a challenge does to the chains.

#include <gtest/gtest.h>

#include <string>

#include "engine/sprite.h"
#include "play/crystal.h"
#include "play/level.h"
#include "tests/game/sim_fixture.h"

namespace {

// Drives the challenge page by booting the sim straight into room_challenge with chosen state
// variables, then clicking its buttons as a player would. A Menu owns one save directory and one
// sim; tests look entities up by kind name and read the outcome from the global state::g(), the
// platform's dialogs and music, and the save text. Presses act at once on state, while changes of
// page or room are checked a frame or more later. Two death tests start in a level room instead
// and come to the menu through the restart button.
struct Menu {
    // Declared before the sim so that it is built first and destroyed last: the constructor makes
    // the sim's options from it.
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> s;
    explicit Menu(std::vector<std::pair<std::string, double>> sets) {
        auto o = test::options(dir, "room_challenge");
        o.sets = std::move(sets);
        s = std::make_unique<sim::Sim>(o);
        // One frame lets the room lay out its cards, markers and buttons, so tests can look them
        // up as soon as the Menu exists.
        s->frame();
    }
    int count(const char* kind) { return test::count(*s, kind); }
    std::string button_picture(const char* kind) {
        auto* b = test::first(*s, kind);
        // A missing button or sprite gives an empty name, which fails a comparison instead of
        // dereferencing null.
        return b && b->sprite() ? b->sprite()->name : "";
    }
    // The button of the card standing at y.
    engine::Entity* button_at(const char* kind, double card_y) {
        // Kind alone can't tell the buttons apart, because the cards at y 180 and y 600 both carry
        // a challenge_button_dark. A button stands 19 px below its card, so card 180 means a
        // button at exactly 199.
        for (engine::Entity* e : s->world().each(test::kind(kind)))
            if (e->y == card_y + 19) return e;
        return nullptr;
    }
    void press(engine::Entity* e) {
        // A fatal assertion leaves only this helper: on null the click is skipped and the failure
        // recorded, but the calling test carries on.
        ASSERT_NE(e, nullptr);
        test::click(*s, e->x, e->y);
    }
};

TEST(ChallengeMenu, CardsShowOneMarkerPerClearedCourseAndTheAwardAtThree) {
    for (int p = 0; p <= 3; ++p) {
        // The chains run in opposite directions, so a page that mixed up the two counters would
        // fail: p = 1 must give one dark marker and two speed markers.
        Menu m({{"cl_dark", p}, {"cl_speed", 3 - p}});
        EXPECT_EQ(m.count("challenge_finish_dark"), p) << p;
        EXPECT_EQ(m.count("challenge_finish_speed"), 3 - p) << p;
        EXPECT_EQ(m.button_at("challenge_button_dark", 180)->sprite()->name,
                  p == 3 ? "spr_challenge_button_awards" : "spr_challenge_button_play")
            << p;
        // Speed progress is 3 - p, so its award picture belongs to p = 0, where all three courses
        // are cleared.
        EXPECT_EQ(m.button_picture("challenge_button_speed"),
                  p == 0 ? "spr_challenge_button_awards" : "spr_challenge_button_play")
            << p;
        auto* card = test::first(*m.s, "challenge_dark");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->x, 641);
        EXPECT_EQ(card->y, 180);
        // With p = 0 there is no marker to look up. Otherwise the first one stands at (963, 132),
        // offset from the card at (641, 180).
        if (p >= 1) {
            auto* first_marker = test::first(*m.s, "challenge_finish_dark");
            EXPECT_EQ(first_marker->x, 641 + 322);
            EXPECT_EQ(first_marker->y, 180 - 48);
        }
    }
}

// The shake card's button is a dark challenge button: both give the same award.
class Award : public ::testing::TestWithParam<double> {};

TEST_P(Award, GivesFiveFragmentsInOneMessageAndStartsTheChainOver) {
    // Three cleared courses turn the button into the award. The run variables all start away from
    // their reset values, so the checks below can tell a reset from a variable that was never
    // touched.
    Menu m({{"cl_dark", 3},
            {"lech", 2},
            {"save", 2},
            {"save_use", 1},
            {"save_tongji", 1},
            {"diamond_get", 1}});
    // Drops dialogs raised during start-up, so the list taken after the press can be held to
    // exactly one message.
    m.s->platform().take_dialogs();
    m.press(m.button_at("challenge_button_dark", GetParam()));
    const auto& gs = state::g();
    // How the five split among the three kinds is left open; 2 + 2 + 1 passes as well as 5 + 0 +
    // 0.
    EXPECT_EQ(gs.steaks_xianbei + gs.steaks_rainbowcat + gs.steaks_nightmare, 5);
    const auto dialogs = m.s->platform().take_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    std::string rest = dialogs[0];
    const std::string head = "恭喜获得：";
    ASSERT_EQ(rest.rfind(head, 0), 0u) << rest;
    rest = rest.substr(head.size());
    int parts = 0;
    // The parts follow one another without a separator, so each pass strips one known part from
    // the front. The assertion after the inner loop ends the test on unknown text, which would
    // otherwise loop forever.
    while (!rest.empty()) {
        bool matched = false;
        for (const std::string part : {"猛男碎片x1", "彩虹猫碎片x1", "梦魇碎片x1"})
            if (!matched && rest.rfind(part, 0) == 0) {
                rest = rest.substr(part.size());
                matched = true;
            }
        ASSERT_TRUE(matched) << rest;
        ++parts;
    }
    EXPECT_EQ(parts, 5);
    EXPECT_EQ(gs.cl_dark, 0);
    EXPECT_EQ(gs.lech, -1);
    for (const char* v : {"save", "save_use", "save_tongji", "diamond_get"})
        EXPECT_EQ(*gs.find(v), 0) << v;
    EXPECT_NE(m.dir.read().find("dark = 0"), std::string::npos) << "saved";
    m.s->frame();
    EXPECT_EQ(m.count("challenge_finish_dark"), 0) << "the markers go the next frame";
    EXPECT_EQ(m.button_at("challenge_button_dark", 180)->sprite()->name,
              "spr_challenge_button_play");
    EXPECT_EQ(m.s->world().room().name, "room_challenge");
}

INSTANTIATE_TEST_SUITE_P(DarkAndShakeCards, Award, ::testing::Values(180.0, 600.0));

TEST(ChallengeMenu, EitherArrowRebuildsThePageWithoutDuplicates) {
    Menu m({{"cl_dark", 2}, {"cl_speed", 1}});
    // Both arrows are pressed on the same Menu, so the second rebuild starts from the page the
    // first one made, and leftovers from either would raise the counts.
    for (const char* arrow : {"challenge_button_right", "button_challenge_left"}) {
        m.press(test::first(*m.s, arrow));
        m.s->frame();
        m.s->frame();
        EXPECT_EQ(m.count("challenge_dark"), 1) << arrow;
        EXPECT_EQ(m.count("challenge_finish_dark"), 2) << arrow;
        EXPECT_EQ(m.count("challenge_button_dark"), 2) << arrow << ": the dark and shake cards'";
        EXPECT_EQ(m.count("challenge_speed"), 1) << arrow;
        EXPECT_EQ(m.count("challenge_finish_speed"), 1) << arrow;
        EXPECT_EQ(m.count("challenge_button_speed"), 1) << arrow;
        EXPECT_EQ(test::field(*test::first(*m.s, "challenge_init"), "shunxu"), 1);
    }
}

// The dark card's button and the shake card's, which is a dark challenge button too.
TEST(ChallengeMenu, EitherDarkButtonStartsTheNextCourseAndClearsTheRun) {
    for (double card_y : {180.0, 600.0})
        for (int p = 0; p <= 2; ++p) {
            // Progress stops at 2 here because at 3 the same button gives the award instead of
            // starting a course.
            Menu m({{"cl_dark", p},
                    {"lech", 3},
                    {"save", 3},
                    {"save_use", 1},
                    {"save_tongji", 1},
                    {"diamond_get", 1}});
            // Starts a track so that the empty name after the press shows a real stop, not a menu
            // that was silent all along.
            m.s->world().audio().play_music("m_titleroom", true);
            m.press(m.button_at("challenge_button_dark", card_y));
            EXPECT_EQ(m.s->platform().music(), "") << "the press stops the menu's music";
            EXPECT_FALSE(m.s->platform().cursor_shown()) << "and hides the pointer for play";
            m.s->frame();
            // With p courses cleared the next is p + 1, entered at its first room: p = 2 leads to
            // room_challenge_dark_3_1.
            const std::string course = "room_challenge_dark_" + std::to_string(p + 1) + "_1";
            EXPECT_EQ(m.s->world().room().name, course) << card_y << " " << p;
            EXPECT_EQ(state::g().lech, -1);
            EXPECT_EQ(state::g().dark, 1);
            for (const char* v : {"save", "save_use", "save_tongji", "diamond_get"})
                EXPECT_EQ(*state::g().find(v), 0) << v;
        }
}

// The speed button plays the speed chain's next course, as a run of its own.
TEST(ChallengeMenu, TheSpeedButtonStartsTheNextSpeedCourse) {
    for (int p = 0; p <= 2; ++p) {
        // The dark chain gets a value of its own, so a speed start that touched it would show.
        Menu m({{"cl_speed", p}, {"cl_dark", 1}, {"save", 4}, {"diamond_get", 1}, {"lech", 5}});
        m.press(test::first(*m.s, "challenge_button_speed"));
        m.s->frame();
        EXPECT_EQ(m.s->world().room().name, "room_challenge_speed_" + std::to_string(p + 1) + "_1");
        EXPECT_EQ(state::g().lech, -1) << p;
        EXPECT_EQ(state::g().save, 0) << p;
        EXPECT_EQ(state::g().diamond_get, 0) << p;
        EXPECT_EQ(state::g().cl_speed, p) << "cleared only at the course's end";
        EXPECT_EQ(state::g().cl_dark, 1) << "the other chain is left alone";
    }
}

// A checkpoint armed in a level before is forgotten: a death in the course offers only the
// restart that leads back to the menu.
TEST(ChallengeMenu, ACourseStartedFromTheMenuNeverOffersAnOldCheckpoint) {
    Menu m({{"cl_dark", 0}, {"save", 1}, {"fuhuo", 0}});
    m.press(m.button_at("challenge_button_dark", 180));
    m.s->run_until(m.s->frame_number() + 6);
    ASSERT_EQ(m.s->world().room().name, "room_challenge_dark_1_1");
    play::kill_crystal(m.s->world());
    // Waits long enough for the restart button to appear. Its count of 1 gives the zero for
    // restart_save meaning, since before the buttons come both would be absent.
    m.s->run_until(m.s->frame_number() + 80);
    EXPECT_EQ(m.count("restart_button"), 1);
    EXPECT_EQ(m.count("restart_save"), 0);
}

TEST(ChallengeMenu, ADeathInAChallengeClearsTheDarkChainOnlyAndSavesAtOnce) {
    test::SaveDir dir;
    // With -1 the run counts as a challenge even in room_test, which is no course: the restart at
    // the end leads to room_challenge.
    auto s = test::level_room(dir, "room_test", -1, {{"cl_dark", 2}, {"cl_speed", 2}});
    s->run_until(5);
    play::kill_crystal(s->world());
    // Only three frames after the kill, well before the restart button is used, so the reset and
    // the save must come from the death itself.
    s->run_until(8);
    EXPECT_EQ(state::g().cl_dark, 0);
    EXPECT_EQ(state::g().cl_speed, 2);
    EXPECT_NE(dir.read().find("dark = 0"), std::string::npos);
    EXPECT_NE(dir.read().find("speed = 2"), std::string::npos);
    s->run_until(90);
    auto* restart = test::first(*s, "restart_button");
    ASSERT_NE(restart, nullptr);
    test::click(*s, restart->x, restart->y);
    s->frame();
    EXPECT_EQ(s->world().room().name, "room_challenge");
}

// Two dark courses and two speed courses cleared; a death in the third dark course starts the
// dark chain over and leaves the speed chain as it was.
TEST(ChallengeMenu, ADeathInTheThirdDarkCourseClearsTheDarkMarkersOnly) {
    test::SaveDir dir;
    // Sets dark to 1 as a press on the dark button does, so the zero at the end shows that leaving
    // through the restart cleared it.
    auto s = test::level_room(dir, "room_challenge_dark_3_2", -1,
                              {{"cl_dark", 2}, {"cl_speed", 2}, {"dark", 1}});
    s->run_until(5);
    play::kill_crystal(s->world());
    s->run_until(90);
    auto* restart = test::first(*s, "restart_button");
    ASSERT_NE(restart, nullptr);
    test::click(*s, restart->x, restart->y);
    s->frame();
    ASSERT_EQ(s->world().room().name, "room_challenge");
    // The room name has already changed; one more frame lets the menu lay out its markers before
    // they are counted.
    s->frame();
    EXPECT_EQ(test::count(*s, "challenge_finish_dark"), 0);
    EXPECT_EQ(test::count(*s, "challenge_finish_speed"), 2);
    EXPECT_EQ(state::g().dark, 0) << "the restart ends the dark run";
}

}  // namespace
