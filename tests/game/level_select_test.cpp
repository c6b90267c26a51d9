// The level select and its badges, frame by frame through the headless
// runner: the initial card, the card change, the press lock, the hue glide, the sign and its
// plate, the decorations, the easy toggle and the start of a card.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/numbers.h"
#include "engine/path.h"
#include "engine/sprite.h"
#include "menus/level_select.h"
#include "play/level.h"
#include "tests/game/sim_fixture.h"

namespace {

using Sets = std::vector<std::pair<std::string, double>>;

// Owns a headless sim for one test, with the given variables applied before the room is entered.
// Methods that act also advance time: press and click run a frame, so a test's frame arithmetic
// has to count them.
struct Room {
    // Declared before s because the initializer of s uses it, and members are initialized in this
    // order.
    test::SaveDir dir;
    sim::Sim s;
    // The options are completed inside the lambda because the sim takes them at construction, and
    // the menu picks its opening card from these variables on entry.
    explicit Room(const Sets& sets = {}, const std::string& room = "room_choose")
        : s([&] {
              auto o = test::options(dir, room);
              o.sets = sets;
              return o;
          }()) {
        s.frame();  // frame 0: the room is entered
    }
    // Looks the view up afresh at each call, and needs a room that holds one because it returns a
    // reference.
    menus::choose_level_view& view() {
        auto* v = s.world().first<menus::choose_level_view>();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    engine::Entity* first(const char* kind) { return test::first(s, kind); }
    int count(const char* kind) { return test::count(s, kind); }
    // A left press over the first entity of `kind` in this frame's input; runs the frame.
    void press(const char* kind) {
        engine::Entity* e = first(kind);
        ASSERT_NE(e, nullptr) << kind;
        click(e->x, e->y);
    }
    void click(double x, double y) { test::click(s, x, y); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) s.frame();
    }
    // Runs until the card view is idle and decorated (the entry change and its decorations).
    void settle() { run(60); }
    double bgdc() { return state::g().bgdc; }
    std::string room() { return s.world().room().name; }
};

// Expected values are written out by card index and not read from the menu's table, so a change
// there shows up. All are multiples of 5, the step of the hue glide. Cards 0 and 1 share a hue, as
// do 2 and 5, and 3 and 4.
const int hue_of_card[] = {110, 110, 150, 240, 240, 150, 135};
// Cards 0 and 4 share plate 0, and cards 3 and 5 share plate 3, so a plate number does not
// identify a card.
const int plate_of_card[] = {0, 1, 2, 3, 0, 3, 4};

// --- initial card ---

struct InitialCase {
    // Becomes the test's name suffix, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    Sets flags;
    int card;
};

class InitialCard : public ::testing::TestWithParam<InitialCase> {};

TEST_P(InitialCard, LastCompletedTestThatHoldsWins) {
    const InitialCase& c = GetParam();
    Room r(c.flags);
    EXPECT_EQ(r.view().a, c.card);
    // Compared after the entry frame alone, so the hue must be set outright; a glide would still
    // be on its way.
    EXPECT_EQ(r.bgdc(), hue_of_card[c.card]) << "the hue starts on the card's target";
    ASSERT_NE(r.view().sprite(), nullptr);
    EXPECT_EQ(r.view().sprite()->name, menus::card_info(c.card).picture);
    EXPECT_EQ(r.view().xuanze, 0);
    EXPECT_EQ(state::g().easy, 0);
    EXPECT_EQ(state::g().dark, 0);
    EXPECT_EQ(r.count("choose_level_lock"), 1);
}

// The opening card follows a fixed order of checks in which the later one wins: beginning, origin,
// neon, sky, memories or starrysky, ball. With sky and beginning both set the result is 4,
// although beginning is listed second, so the order of setting does not matter. The last row turns
// easy and dark on beforehand, which gives the reset checks something to clear.
INSTANTIATE_TEST_SUITE_P(
    Table, InitialCard,
    ::testing::Values(
        InitialCase{"nothing", {}, 0}, InitialCase{"beginning", {{"beginning", 1}}, 1},
        InitialCase{"origin", {{"origin", 1}}, 2}, InitialCase{"neon", {{"neon", 1}}, 3},
        InitialCase{"sky", {{"sky", 1}}, 4}, InitialCase{"memories", {{"memories", 1}}, 5},
        InitialCase{"starrysky", {{"starrysky", 1}}, 5}, InitialCase{"ball", {{"ball", 1}}, 6},
        InitialCase{"story_not_consulted", {{"story", 1}}, 0},
        InitialCase{"story_with_beginning", {{"beginning", 1}, {"story", 1}}, 1},
        InitialCase{"ball_wins_over_all",
                    {{"beginning", 1},
                     {"origin", 1},
                     {"neon", 1},
                     {"sky", 1},
                     {"memories", 1},
                     {"starrysky", 1},
                     {"ball", 1},
                     {"story", 1}},
                    6},
        InitialCase{"sky_after_neon", {{"neon", 1}, {"sky", 1}}, 4},
        InitialCase{"earlier_order_not_later", {{"sky", 1}, {"beginning", 1}}, 4},
        InitialCase{"dark_and_easy_reset", {{"easy", 1}, {"dark", 1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- card change ---

TEST(LevelSelect, CardChangeFadesOut13FramesIn13AndDecoratesThirtyLater) {
    Room r;
    r.settle();
    ASSERT_EQ(r.view().b, 1);
    ASSERT_EQ(r.view().alpha, 1);
    // press runs frame F itself, so index k - 1 in the vectors below holds the state after frame
    // F+k.
    r.press("choose_right");  // frame F
    std::vector<double> alpha;
    std::vector<double> phase;
    for (int k = 1; k <= 60; ++k) {
        r.s.frame();
        alpha.push_back(r.view().alpha);
        phase.push_back(r.view().b);
        // The change ends at F+25 and the decorations follow 30 frames later. Looking at both 54
        // and 55 fixes the frame, and the picture is exchanged for its background version at the
        // same moment.
        if (k == 54) {
            EXPECT_EQ(r.count("choose_origin_pin"), 0) << "decorations come at F+55";
            EXPECT_EQ(r.view().sprite()->name, "spr_choose_origin");
        }
        if (k == 55) {
            EXPECT_EQ(r.count("choose_origin_pin"), 1);
            EXPECT_EQ(r.count("choose_origin_xuanzhuan"), 1);
            EXPECT_EQ(r.count("choose_origin_shuijing"), 1);
            EXPECT_EQ(r.count("choose_origin_text"), 1);
            EXPECT_EQ(r.view().sprite()->name, "spr_choose_origin_bgd");
        }
    }
    // k is frames after the press: 1..12 fading, 13 the switch (0, then the first rise).
    EXPECT_NEAR(alpha[0], 0.92, 1e-9);
    EXPECT_NEAR(alpha[11], 0.04, 1e-9);
    EXPECT_EQ(phase[11], 1);
    EXPECT_NEAR(alpha[12], 0.08, 1e-9) << "first rise in the frame of the switch";
    EXPECT_EQ(phase[12], 2);
    EXPECT_NEAR(alpha[23], 0.96, 1e-9);
    EXPECT_EQ(phase[23], 2);
    EXPECT_EQ(alpha[24], 1);
    EXPECT_EQ(phase[24], 1) << "the change ends 25 frames after the press";
    EXPECT_EQ(r.view().timers[2], -1);
}

TEST(LevelSelect, DecorationsFadeWithTheCardAndLeave) {
    Room r;
    r.settle();
    ASSERT_EQ(r.count("choose_beginning_fengche"), 1);
    // This pointer is valid until the fan removes itself, so after the longer run below the test
    // goes by counts.
    auto* fan = r.first("choose_beginning_fengche");
    const double a0 = fan->angle;
    r.run(10);
    EXPECT_NEAR(fan->angle - a0, 10, 1e-9) << "turns 1 degree a frame counter-clockwise";
    r.press("choose_right");
    r.run(3);
    EXPECT_NEAR(fan->alpha, 1 - 3 * 0.08, 1e-9) << "choose_clear takes 0.08 a step";
    // Fifteen frames after the press exceed the 13 steps of 0.08 that opacity 1 needs to reach
    // zero.
    r.run(12);
    EXPECT_EQ(r.count("choose_beginning_fengche"), 0) << "removes itself at opacity 0";
    EXPECT_EQ(r.count("choose_beginning_text"), 0);
    // Ends at F+75, which is 20 frames after the new decorations appear. The pin pattern holds its
    // first phase, a single pin, for 60 frames; sampled in the next phase there would be two pins
    // and a total of 6.
    r.run(60);
    EXPECT_EQ(r.count("choose_parents"), 5) << "card 1's four decorations and one pin";
}

TEST(LevelSelect, WalkingDecorationsStopAtTheirRouteEnd) {
    Room r;
    r.settle();
    auto* crystal = r.first("choose_beginning_shuijing");
    ASSERT_NE(crystal, nullptr);
    const double x0 = crystal->x;
    r.run(5);
    EXPECT_LT(crystal->x, x0);
    // Ample time for the whole route, so what follows checks the resting state: on the last point
    // and no longer attached to a path.
    r.run(400);
    ASSERT_NE(r.s.world().path("path_choose_beginning_shuijing"), nullptr);
    const engine::Path& p = *r.s.world().path("path_choose_beginning_shuijing");
    EXPECT_NEAR(crystal->x, p.points.back().x, 1e-6);
    EXPECT_NEAR(crystal->y, p.points.back().y, 1e-6);
    EXPECT_EQ(crystal->path(), nullptr);
}

TEST(LevelSelect, PinPatternCyclesEvery240Frames) {
    // With beginning finished the menu opens on card 1, whose decorations include the pin, so no
    // arrow is needed.
    Room r({{"beginning", 1}});
    // Stops in the frame the pin appears, which makes that frame the zero point of the phase
    // timing. The limit keeps a missing pin from looping forever.
    for (int f = 0; f < 100 && !r.first("choose_origin_pin"); ++f) r.s.frame();
    auto* pin = r.first("choose_origin_pin");
    ASSERT_NE(pin, nullptr);
    auto xs = [&] {
        std::vector<double> out;
        for (auto* e : r.s.world().each(test::kind("choose_origin_pin_1")))
            out.push_back(e->x - pin->x);
        return out;
    };
    EXPECT_EQ(xs(), (std::vector<double>{0}));
    // Starts with the second phase, since the single centre pin has just been checked, and ends on
    // the centre again. Four phases of 60 frames make the 240, and the second round shows that the
    // pattern repeats without drift.
    const std::vector<std::vector<double>> rows = {{-30, 30}, {-60, 60}, {-30, 30}, {0}};
    for (int cycle = 0; cycle < 2; ++cycle)
        for (const auto& row : rows) {
            // After 59 frames the new row must not be there yet, and one frame later it must, so a
            // change that comes early or late fails.
            r.run(59);
            EXPECT_NE(xs(), row);
            r.run(1);
            EXPECT_EQ(xs(), row);
        }
}

// --- arrows ---

struct ArrowCase {
    const char* arrow;
    int from;
    int to;
};

class Arrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(Arrows, StepJumpAndClamp) {
    const ArrowCase& c = GetParam();
    // Indexed by the wanted card: finishing the named level makes the menu open there. Index 4
    // uses sky and index 5 memories, following the order of the opening checks.
    static const Sets start_on[] = {
        {},           {{"beginning", 1}}, {{"origin", 1}}, {{"neon", 1}},
        {{"sky", 1}}, {{"memories", 1}},  {{"ball", 1}}};
    Room r(start_on[c.from]);
    r.settle();
    ASSERT_EQ(r.view().a, c.from);
    r.press(c.arrow);
    // The index moves in the frame of the press, well before the picture switches at F+13.
    EXPECT_EQ(r.view().a, c.to);
    EXPECT_EQ(state::g().press, 1);
    EXPECT_EQ(r.count("choose_sign_text"), 0) << "the plate is removed";
    r.run(1);
    EXPECT_NEAR(r.view().alpha, 0.92, 1e-9) << "a press that keeps the card still replays it";
    // A counter of 1 means that the sign has begun its swing, also for a press that left the card
    // where it was.
    EXPECT_EQ(test::field(*r.first("choose_sign"), "counter"), 1);
}

// Single arrows move by one and skip arrows go straight to 0 or 6. The rows from 0 and 6 cover the
// ends, where the index stays put.
INSTANTIATE_TEST_SUITE_P(
    Table, Arrows,
    ::testing::Values(ArrowCase{"choose_left", 3, 2}, ArrowCase{"choose_left", 0, 0},
                      ArrowCase{"choose_right", 3, 4}, ArrowCase{"choose_right", 6, 6},
                      ArrowCase{"choose_skip_left", 5, 0}, ArrowCase{"choose_skip_left", 0, 0},
                      ArrowCase{"choose_skip_right", 1, 6}, ArrowCase{"choose_skip_right", 6, 6}),
    [](const auto& info) {
        // Arrow and starting card together must be unique among the rows, as gtest rejects
        // duplicate names.
        return std::string(info.param.arrow) + "_from_" + std::to_string(info.param.from);
    });

class PressLock : public ::testing::TestWithParam<const char*> {};

TEST_P(PressLock, AnyArrowWithin30FramesIsIgnored) {
    Room r;
    r.settle();
    r.press("choose_right");  // card 1
    // Either branch runs one frame, so k keeps in step with F+k, and the press at 29 falls in the
    // last locked frame.
    for (int k = 1; k < 30; ++k) {
        if (k == 29) {
            r.press(GetParam());  // frame F+29: still locked
            EXPECT_EQ(r.view().a, 1) << GetParam();
        } else {
            r.s.frame();
        }
    }
    EXPECT_EQ(state::g().press, 1);
    // Also shows that the ignored press did not extend the lock: counted from F+29 it would still
    // hold here.
    r.press("choose_right");  // frame F+30: the lock was released in this frame's timers
    EXPECT_EQ(r.view().a, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, PressLock,
                         ::testing::Values("choose_left", "choose_right", "choose_skip_left",
                                           "choose_skip_right"));

TEST(LevelSelect, ArrowCreationReleasesALeftOverLock) {
    // The variable is set before entry, as if a visit had ended with the lock held. Without the
    // reset on entry the arrows would stay dead.
    Room r({{"press", 1}});
    EXPECT_EQ(state::g().press, 0);
    r.press("choose_right");
    EXPECT_EQ(r.view().a, 1);
}

// --- hue glide ---

class Glide : public ::testing::TestWithParam<int> {};

TEST_P(Glide, LandsOnEveryTargetFromEveryCard) {
    const int target = GetParam();
    for (int from = 0; from < menus::card_count; ++from) {
        Room r;
        r.settle();
        // Walk to `from` with the skip arrows and single steps, letting each lock pass.
        r.press("choose_skip_left");
        r.run(40);
        for (int i = 0; i < from; ++i) {
            r.press("choose_right");
            r.run(40);
        }
        ASSERT_EQ(r.view().a, from);
        ASSERT_EQ(r.bgdc(), hue_of_card[from]);
        // Placed after the two checks, so the walk to this card is verified even when there is
        // nowhere further to go.
        if (from == target) continue;
        const char* arrow = target > from ? "choose_right" : "choose_left";
        const int steps = std::abs(target - from);
        for (int i = 0; i < steps; ++i) {
            r.press(arrow);
            int frames = 0;
            // Counts frames until the hue matches the card now shown. The limit of 40 ends the
            // loop if the hue steps past its target and never equals it.
            while (r.bgdc() != hue_of_card[r.view().card()] && frames < 40) {
                // Moving by 5 between multiples of 5 lets the hue meet its target exactly; a
                // remainder would mean that it could jump over it.
                EXPECT_EQ(static_cast<int>(r.bgdc()) % 5, 0);
                r.s.frame();
                ++frames;
            }
            EXPECT_LE(frames, 26) << "the farthest glide takes 26 frames";
            // Together with the press frame this outlasts the 30-frame lock, so the next arrow in
            // the loop is accepted.
            r.run(30);
        }
        EXPECT_EQ(r.view().a, target);
        EXPECT_EQ(r.bgdc(), hue_of_card[target]) << "from card " << from;
    }
}

// The upper end is excluded, giving targets 0 to 6, one for each card.
INSTANTIATE_TEST_SUITE_P(Targets, Glide, ::testing::Range(0, 7));

TEST(LevelSelect, FarthestGlideTakes26Frames) {
    Room r({{"neon", 1}});  // card 3, hue 240
    r.settle();
    // From 240 to 110 is 130, or 26 steps of 5. The press frame is not counted, so the first step
    // comes in the frame after it.
    r.press("choose_skip_left");  // to 110
    int frames = 0;
    while (r.bgdc() != 110) {
        r.s.frame();
        ++frames;
        ASSERT_LT(frames, 40);
    }
    EXPECT_EQ(frames, 26);
    // A few frames more show that the glide has stopped and does not run past the target.
    r.run(5);
    EXPECT_EQ(r.bgdc(), 110);
}

// --- sign and plate ---

TEST(LevelSelect, SignSwingsAndHangsANewPlate34FramesAfterThePress) {
    Room r;
    r.settle();
    ASSERT_EQ(r.count("choose_sign_text"), 1) << "a plate stands on entry";
    auto* sign = r.first("choose_sign");
    r.press("choose_right");
    std::vector<double> angles;
    for (int k = 1; k <= 34; ++k) {
        r.s.frame();
        angles.push_back(sign->angle);
        if (k < 34) {
            EXPECT_EQ(r.count("choose_sign_text"), 0) << k;
        }
    }
    // The swing goes out by 5 degrees a frame and reaches 80 at F+16, rests at F+17, comes back
    // from 75 at F+18 to 0 at F+33, and hangs the plate at F+34. Index 0 is F+1.
    EXPECT_EQ(angles[0], 5);
    EXPECT_EQ(angles[15], 80);
    EXPECT_EQ(angles[16], 80) << "one frame's pause";
    EXPECT_EQ(angles[17], 75);
    EXPECT_EQ(angles[32], 0);
    EXPECT_EQ(angles[33], 0);
    ASSERT_EQ(r.count("choose_sign_text"), 1);
    auto* plate = r.first("choose_sign_text");
    EXPECT_EQ(plate->x, 1061);
    EXPECT_EQ(plate->y, 446);
    EXPECT_EQ(plate->frame, plate_of_card[1]);
    // Back to 0, the state in which a further press may start a new swing.
    EXPECT_EQ(test::field(*sign, "counter"), 0);
}

TEST(LevelSelect, APressWhileTheSignTurnsBackStartsNoSecondSwing) {
    Room r;
    r.settle();
    r.press("choose_right");  // F
    r.run(29);
    // The first frame in which the lock allows a press. The sign is then 13 steps into its way
    // back, at 80 - 65 = 15 degrees.
    r.press("choose_right");  // F+30: card 2, the sign turning back
    r.run(3);                 // F+33
    EXPECT_EQ(r.count("choose_sign_text"), 0);
    r.run(1);  // F+34
    ASSERT_EQ(r.count("choose_sign_text"), 1);
    // The plate comes on the first swing's schedule but shows the card current at that moment, so
    // the late press changes its picture and not its timing.
    EXPECT_EQ(r.first("choose_sign_text")->frame, plate_of_card[2]);
    auto* sign = r.first("choose_sign");
    // Runs to F+74. A second swing begun at F+30 would have ended at F+64 and hung another plate
    // by now.
    r.run(40);
    EXPECT_EQ(sign->angle, 0);
    EXPECT_EQ(r.count("choose_sign_text"), 1) << "no second plate";
}

TEST(LevelSelect, PlateFollowsTheCardTable) {
    for (int card = 0; card < menus::card_count; ++card) {
        Room r;
        // Sets the index directly, without an arrow or a swing, so the standing plate has to take
        // its picture from the card within one frame.
        r.view().a = card;
        r.s.frame();
        EXPECT_EQ(r.first("choose_sign_text")->frame, plate_of_card[card]) << card;
    }
}

// --- badges ---

struct BadgeCase {
    const char* name;
    int card;
    Sets flags;
    bool complete, diamond, perfect;
};

class Badges : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(Badges, ShowTheFlagsOfTheCardShown) {
    const BadgeCase& c = GetParam();
    Room r(c.flags);
    // Written straight to the view to reach any card without the matching finish flags, which
    // would alter the badges under test.
    r.view().a = c.card;
    r.s.frame();
    EXPECT_EQ(r.first("complete_view")->visible, c.complete);
    EXPECT_EQ(r.first("diamond_view")->visible, c.diamond);
    EXPECT_EQ(r.first("perfect_view")->visible, c.perfect);
}

// The diamond and perfect badges exclude each other. A diamond alone shows the diamond, a diamond
// with the crown shows perfect instead, and a crown without the diamond shows neither. Card 6
// shows no badge even with the flags of the ball level set.
INSTANTIATE_TEST_SUITE_P(
    Table, Badges,
    ::testing::Values(
        BadgeCase{"none", 0, {}, false, false, false},
        BadgeCase{"finished", 0, {{"beginning", 1}}, true, false, false},
        BadgeCase{"diamond", 1, {{"origin", 1}, {"origin_diamond", 1}}, true, true, false},
        BadgeCase{
            "perfect", 2, {{"neon", 1}, {"neon_diamond", 1}, {"neon_crown", 1}}, true, false, true},
        BadgeCase{"crown_without_diamond",
                  3,
                  {{"memories", 1}, {"memories_crown", 1}},
                  true,
                  false,
                  false},
        BadgeCase{"story", 4, {{"story", 1}, {"story_diamond", 1}}, true, true, false},
        BadgeCase{
            "ball", 5, {{"ball", 1}, {"ball_diamond", 1}, {"ball_crown", 1}}, true, false, true},
        BadgeCase{"other_level_flags",
                  5,
                  {{"beginning", 1}, {"beginning_diamond", 1}},
                  false,
                  false,
                  false},
        BadgeCase{"coming_soon",
                  6,
                  {{"ball", 1}, {"ball_diamond", 1}, {"ball_crown", 1}},
                  false,
                  false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- starting ---

TEST(LevelSelect, AClickDuringACardChangeStartsTheIndexHeldThen) {
    Room r({{"beginning", 1}});  // opens on card 1
    r.settle();
    r.press("choose_left");  // card 0
    // Four steps into the fade the opacity is 0.68 and the old picture is still up, but the index
    // has been 0 since the press. The click therefore starts the first level, not the one
    // pictured.
    r.run(4);
    ASSERT_EQ(r.view().b, 1);
    ASSERT_LT(r.view().alpha, 1);
    r.click(640, 360);
    EXPECT_EQ(r.view().xuanze, 1);
    // Summed so that one comparison covers the four arrows. The easy toggle and the back button
    // must remain.
    EXPECT_EQ(r.count("choose_left") + r.count("choose_right") + r.count("choose_skip_left") +
                  r.count("choose_skip_right"),
              0);
    EXPECT_EQ(r.count("easy_choose"), 1);
    EXPECT_EQ(r.count("back"), 1);
    EXPECT_EQ(r.count("jianbian_1"), 1);
    EXPECT_EQ(r.s.platform().take_sounds(), (std::vector<std::string>{"snd_pass"}));
    EXPECT_EQ(r.s.platform().music(), "") << "all audio stops";
    r.click(640, 360);  // a second click does nothing
    EXPECT_TRUE(r.s.platform().take_sounds().empty());
    // The second click was frame 1 after the start, so this ends at frame 119. Frame 120 fires the
    // timer with the old room still current, and the new room is there after frame 121.
    r.run(118);  // timer 3 fires at the 120th frame after the click
    EXPECT_EQ(r.room(), "room_choose");
    r.run(1);
    EXPECT_EQ(r.room(), "room_choose");
    r.run(1);
    EXPECT_EQ(r.room(), "room_level_beginning_1");
    EXPECT_EQ(state::g().lech, 1);
}

struct StartCase {
    int card;
    const char* room;
    int lech;
};

class Start : public ::testing::TestWithParam<StartCase> {};

TEST_P(Start, EachCardStartsItsLevelAndClearsTheRun) {
    const StartCase& c = GetParam();
    // The run variables begin at values other than zero, so the checks at the end show a real
    // reset. lech starts at 9, a value no level row expects, which reveals whether it was written.
    Room r({{"save", 3},
            {"save_use", 2},
            {"save_tongji", 1},
            {"diamond_get", 1},
            {"fuhuo", 1},
            {"jn_mengnan", 1},
            {"lech", 9}});
    r.view().a = c.card;
    r.s.frame();
    r.click(640, 360);
    r.run(121);
    // A level whose rooms are not built yet says so on its card and starts nothing.
    if (c.lech != 9 && !play::room_is_built(r.s.world(), c.room)) {
        EXPECT_EQ(r.room(), "room_choose");
        // Back at 0, so the menu accepts a click again.
        EXPECT_EQ(r.view().xuanze, 0);
        EXPECT_EQ(state::g().lech, 9);
        return;
    }
    EXPECT_EQ(r.room(), c.room);
    EXPECT_EQ(state::g().lech, c.lech);
    for (const char* v : {"save", "save_use", "save_tongji", "diamond_get", "fuhuo", "jn_mengnan"})
        EXPECT_EQ(*state::g().find(v), 0) << v;
}

INSTANTIATE_TEST_SUITE_P(Table, Start,
                         ::testing::Values(StartCase{0, "room_level_beginning_1", 1},
                                           StartCase{1, "room_level_origin_1", 2},
                                           StartCase{2, "room_level_neon_1", 3},
                                           StartCase{3, "room_level_memories_1", 5},
                                           StartCase{4, "room_level_story_1", 6},
                                           StartCase{5, "room_level_ball_1", 4},
                                           StartCase{6, "room_choose_choose", 9}));

TEST(LevelSelect, Card6ReturnsToTheMainMenuWithTheTitleMusic) {
    Room r;
    r.settle();
    r.press("choose_skip_right");
    r.run(60);
    // Discards what was played so far, so that the next take holds the sound of the click alone.
    r.s.platform().take_sounds();
    r.click(640, 360);
    EXPECT_EQ(r.s.platform().take_sounds(), (std::vector<std::string>{"snd_pass"}));
    // Silent at the click; the title music is expected after the room change, at frame 121.
    EXPECT_EQ(r.s.platform().music(), "");
    r.run(121);
    EXPECT_EQ(r.room(), "room_choose_choose");
    EXPECT_EQ(r.s.platform().music(), "m_titleroom");
    EXPECT_TRUE(r.s.platform().music_loops());
}

TEST(LevelSelect, Card6WithMusicOffStartsNoMusic) {
    Room r({{"music", 0}});
    r.view().a = 6;
    r.s.frame();
    r.click(640, 360);
    r.run(121);
    EXPECT_EQ(r.room(), "room_choose_choose");
    EXPECT_EQ(r.s.platform().music(), "");
}

TEST(LevelSelect, EasyToggleFlipsOncePerPressAndStaysUsableDuringTheStartFade) {
    Room r;
    r.settle();
    // Held across the start fade, which works because the toggle is not removed with the arrows.
    // It must not be used after the room change.
    auto* toggle = r.first("easy_choose");
    ASSERT_EQ(toggle->sprite()->name, "spr_hard_choose");
    r.press("easy_choose");
    // The sprite is compared one frame after the press, when the toggle has had a turn to show the
    // new value.
    r.s.frame();
    EXPECT_EQ(state::g().easy, 1);
    EXPECT_EQ(toggle->sprite()->name, "spr_easy_choose");
    r.click(640, 360);  // start card 0
    // With the click as frame 0, the presses fall on frames 51 and 72, both before timer 3 at 120,
    // and the final run ends at 132 in the new room. The three presses leave easy at 1.
    r.run(50);
    r.press("easy_choose");
    EXPECT_EQ(state::g().easy, 0);
    r.run(20);
    r.press("easy_choose");
    EXPECT_EQ(state::g().easy, 1) << "the value at timer 3 is the one the run starts with";
    r.run(60);
    EXPECT_EQ(r.room(), "room_level_beginning_1");
    // The picker in the first room has not been confirmed yet: easy is still the toggle's.
    EXPECT_EQ(state::g().easy, 1);
    EXPECT_EQ(state::g().lech, 1);
}

TEST(LevelSelect, EveryVisitStartsInNormalMode) {
    // Set to 1 before entry, so the zero must come from entering the room.
    Room r({{"easy", 1}});
    EXPECT_EQ(state::g().easy, 0);
}

TEST(LevelSelect, BackButtonLeadsToTheMainMenu) {
    Room r;
    // Pressed right after the entry frame, without waiting for the decorations. Unlike a card
    // start there is no 120-frame fade: one more frame is enough to change rooms.
    r.press("back");
    r.s.frame();
    EXPECT_EQ(r.room(), "room_choose_choose");
}

}  // namespace
