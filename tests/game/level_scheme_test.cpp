// The level scheme on small fixtures: the stage chain, handles, vanishing copies, fades,
// pulsing pieces and the music start table.

#include <gtest/gtest.h>

#include <vector>

#include "engine/error.h"
#include "levels/piece_behaviours.h"
#include "levels/scheme.h"
#include "play/road.h"
#include "state/audio.h"
#include "tests/game/sim_fixture.h"

namespace {

using levels::Behaviour;

// The behaviours differ on purpose, so that a fixture built on one of them shows its effect alone.
// This one leaves all members at their defaults and serves as the neutral case.
const Behaviour solid{};
const Behaviour fading_in{.fade_in = true, .fade_out = true};
const Behaviour vanishing{.vanish = Behaviour::Vanish::on_timer};
// The two scales differ from 1 and from each other, so a lost size and swapped axes would both
// fail a comparison.
const Behaviour own_size{.scale_x = 1.3, .scale_y = 0.7};

struct fixture_solid : levels::piece {
    fixture_solid() : piece(solid) {}
};
// The registered name is what the tests count and look up by text, so it has to match strings such
// as "fixture_solid" further down. The road fixtures use one sprite, which keeps their shapes
// comparable.
CRYSTAL_KIND(fixture_solid, play::road, "spr_road_beginning");
struct fixture_fading : levels::piece {
    fixture_fading() : piece(fading_in) {}
};
CRYSTAL_KIND(fixture_fading, play::road, "spr_road_beginning");
struct fixture_vanishing : levels::piece {
    fixture_vanishing() : piece(vanishing) {}
};
CRYSTAL_KIND(fixture_vanishing, play::road, "spr_road_beginning");
// Registration happens in the constructor of a namespace-scope object, before the tests run. It
// makes fixture_vanishing the copy that stands in when a fixture_solid vanishes; the vanishing
// tests look for exactly that kind.
const levels::VanishingPairRegistrar<fixture_solid, fixture_vanishing> fixture_pair;

struct fixture_own_size : levels::piece {
    fixture_own_size() : piece(own_size) {}
};
CRYSTAL_KIND(fixture_own_size, play::road, "spr_road_beginning");

// A copy with a size of its own, which it keeps whatever the piece it replaces measured.
struct fixture_big : levels::piece {
    fixture_big() : piece(solid) {}
};
CRYSTAL_KIND(fixture_big, play::road, "spr_road_beginning");
// CopyScale::own is the difference from the pair above: a fixture_big scaled 2.5 by 2.5 leaves a
// copy of 1.3 by 0.7, where a fixture_solid hands its scales on.
const levels::VanishingPairRegistrar<fixture_big, fixture_own_size> fixture_own_pair(
    levels::CopyScale::own);

struct fixture_satellite : levels::piece {
    fixture_satellite() : piece(solid) {}
};
CRYSTAL_KIND(fixture_satellite, play::road, "spr_road_beginning");
struct fixture_pulsing : levels::pulsing_piece {
    // The last two numbers are the spacing and the phase length the pulsing test expects:
    // satellites 30 or 60 to either side, changing after 18 frames.
    fixture_pulsing() : pulsing_piece(solid, engine::kind_info<fixture_satellite>(), 30, 18) {}
};
CRYSTAL_KIND(fixture_pulsing, play::road, "spr_road_beginning");

// Records the frame in which each stage ran; stage 3 turns the counter back to 0 on timer 10,
// the way a level with two phases does.
struct fixture_init : levels::level_init {
    double counter = 0;
    std::vector<std::pair<int, long>> ran;
    // A member and not a local, because on_timer reads it again at later expiries, long after
    // on_create has returned.
    std::vector<levels::Stage> table;

    // Builds an action that notes the frame at the moment it runs, not when the table is filled.
    // It captures this, so the table must not outlive the entity or be handed to another one.
    levels::Action mark(int stage) {
        return levels::call(
            [this, stage](levels::level_init&) { ran.emplace_back(stage, world().frame_count()); });
    }
    void on_create() override {
        // The second number is the wait after a stage, before the next one. With the first expiry
        // at 45, stages run 45, 85 and 110 frames after creation, and the expiry at 210 finds no
        // stage 3. Stages 0 and 1 both store their piece as "a", so the handle is reused within
        // the chain.
        table = {
            {0, 40, {mark(0), levels::make<fixture_solid>(0, 0).as("a")}},
            {1, 25, {mark(1), levels::make<fixture_solid>(100, 0).as("a")}},
            {2, 100, {mark(2)}},
        };
        // This delay comes before stage 0 and belongs to no table row.
        arm_stage(11, 45);
    }
    void on_timer(int n) override {
        // The timer number is passed on so that the chain continues on the timer that woke it.
        if (n == 11) run_stage(counter, table, 11);
    }
    void describe(engine::Fields& f) override { f.add("counter", counter); }
};
CRYSTAL_KIND(fixture_init, levels::level_init);

// Two tables share one counter, the first on timer 11 and the second on timer 10. Counted from
// creation, stage 0 runs at 5 and stage 1 at 15, which ends the first chain with the counter at 2.
// Timer 10 expires at 35, runs mark(2) and turns the counter back to 0; mark(100) follows at 135,
// and the expiry at 165 finds no stage 1 in the second table.
struct fixture_two_phases : levels::level_init {
    double counter = 0;
    std::vector<std::pair<int, long>> ran;
    std::vector<levels::Stage> first, second;
    levels::Action mark(int stage) {
        return levels::call(
            [this, stage](levels::level_init&) { ran.emplace_back(stage, world().frame_count()); });
    }
    void on_create() override {
        first = {{0, 10, {mark(0)}}, {1, levels::end_chain, {mark(1)}}};
        // Known to the second timer: its own stage 0 and, compared last, the change at 2.
        second = {{0, 30, {mark(100)}}, {2, 100, {mark(2)}, 0}};
        arm_stage(11, 5);
    }
    void on_timer(int n) override {
        if (n == 11) {
            run_stage(counter, first, 11);
            // Must come after run_stage, which advances the counter: the first expiry leaves it at
            // 1, the second at 2. Tested beforehand, the value would still be 1 when the chain
            // ends and the second phase would not start.
            if (counter == 2) arm_stage(10, 20);
        }
        if (n == 10) run_stage(counter, second, 10);
    }
};
CRYSTAL_KIND(fixture_two_phases, levels::level_init);

// Creates one entity of a kind inside a frame (in its timer), as levels do.
struct fixture_spawner : engine::Entity {
    // Must be set before the timer expires, since on_timer dereferences it.
    const engine::KindInfo* what = nullptr;
    // An id and not a pointer, so the test can look the entity up again after the frame.
    engine::EntityId made = 0;
    long made_in = -1;
    void on_timer(int) override {
        made = world().create(*what, x, y).id();
        made_in = world().frame_count();
    }
};
CRYSTAL_KIND(fixture_spawner, engine::Entity);

// A sim with an empty room to put fixtures in.
struct Scheme : ::testing::Test {
    test::SaveDir dir;
    // Declared after dir, so it is destroyed first and the save directory outlives the sim that
    // was given it.
    std::unique_ptr<sim::Sim> s;
    void SetUp() override {
        s = std::make_unique<sim::Sim>(test::options(dir, "room_level_beginning_5"));
        // One run fills the room, then its entities are removed, and another run passes before the
        // test body starts. Counts by kind therefore begin at zero.
        s->run_until(1);
        for (engine::Entity* e : s->world().all()) s->world().remove(*e);
        s->run_until(2);
    }
    engine::World& w() { return s->world(); }
    // Made in the timers of the next frame, which is `made_in` afterwards.
    template <class K>
    K& make(double x = 0, double y = 0) {
        auto& spawner = w().create<fixture_spawner>(x, y);
        spawner.what = &test::kind(kind_name<K>());
        spawner.timers[0] = 1;
        s->frame();
        made_in = spawner.made_in;
        // The cast is unchecked. It holds because the kind was looked up by K's own registered
        // name, and it needs an entity that survives the frame of its creation.
        return static_cast<K&>(*w().find(spawner.made));
    }
    // Overwritten by the next call of make, so tests copy it into a local before they go on.
    long made_in = -1;
    template <class K>
    static const char* kind_name() {
        return engine::kind_info<K>().name.c_str();
    }
};

TEST_F(Scheme, StageKRunsAtTheFirstDelayPlusTheDelaysBeforeItOnePerExpiry) {
    auto& init = make<fixture_init>();
    const long made = made_in;
    s->run_until(made + 400);
    // The sums spell out the rule: stage 2 runs at 45 + 40 + 25 = 110. The run of 400 frames also
    // covers the last wait of 100, so the counter can move on to 3 and the timer can stop.
    const std::vector<std::pair<int, long>> expected = {
        {0, made + 45}, {1, made + 45 + 40}, {2, made + 45 + 40 + 25}};
    EXPECT_EQ(init.ran, expected);
    EXPECT_EQ(init.counter, 3) << "the chain ended at a counter without a stage";
    EXPECT_EQ(init.timers[11], -1);
}

TEST_F(Scheme, ACounterTurnedBackRunsTheNewStageOneDelayLaterNotInTheSameExpiry) {
    auto& init = make<fixture_two_phases>();
    const long made = made_in;
    s->run_until(made + 300);
    // Stage 2 turns the counter back to 0 at 35, and the second table's stage 0 (recorded as 100)
    // runs after stage 2's own delay of 100, at 135. Had the new value been compared in the same
    // expiry, it would appear at 35.
    const std::vector<std::pair<int, long>> expected = {
        {0, made + 5}, {1, made + 15}, {2, made + 35}, {100, made + 135}};
    EXPECT_EQ(init.ran, expected);
}

// The suite waits for stages: due from the first chain's start through the second chain's
// end, the frames between the chains included, and never for a timer that runs no stage.
TEST_F(Scheme, StagesAreDueUntilTheLastChainEndsWhateverElseTheInitEntityTimes) {
    auto& init = make<fixture_two_phases>();
    // Long enough to be still running after the 300 frames of the loop, so it would keep
    // stages_due true to the end if it were counted.
    init.timers[5] = 1000;  // no stage's, as the sky's clouds or a wait for switches
    const long made = made_in;
    std::vector<long> due;
    while (s->frame_number() < made + 300) {
        if (init.stages_due()) due.push_back(w().frame_count());
        s->frame();
    }
    ASSERT_FALSE(due.empty());
    // One sample is taken per frame, so the span equals the count only without a hole: frames 10,
    // 11, 12 give 3 and 3, but 10 and 12 give 3 and 2. The stretch that matters lies between 15
    // and 35, where timer 11 has ended and timer 10 is waiting.
    EXPECT_EQ(due.back() - due.front() + 1, static_cast<long>(due.size())) << "no gap";
    EXPECT_LE(due.front(), made + 1);
    EXPECT_GE(due.back(), made + 135) << "the second chain's last stage ran then";
    // The second chain's final expiry is at 165, so the bound leaves some slack while still ending
    // well before the loop does.
    EXPECT_LT(due.back(), made + 200);
    EXPECT_GT(init.timers[5], 0);
}

TEST_F(Scheme, AReusedHandleLeavesTheOldPieceAndRemovesOnlyTheNewestAndAGonePieceIsNothing) {
    // No frame runs after this line, so the entity's own table, first due 45 frames after
    // creation, adds nothing to the counts below.
    auto& init = make<fixture_init>();
    init.perform(levels::make<fixture_solid>(10, 10).as("a"));
    init.perform(levels::make<fixture_solid>(20, 20).as("a"));
    EXPECT_EQ(test::count(*s, "fixture_solid"), 2);
    init.perform(levels::remove("a"));
    ASSERT_EQ(test::count(*s, "fixture_solid"), 1);
    EXPECT_EQ(test::first(*s, "fixture_solid")->x, 10) << "the older piece stays";
    // The handle was stored once and its piece is gone, which must be quiet, as must a fade of a
    // kind with no piece standing. That differs from the name never stored, which is reported.
    init.perform(levels::remove("a"));
    init.perform(levels::fade_out<fixture_fading>());
    EXPECT_EQ(test::count(*s, "fixture_solid"), 1);
    EXPECT_TRUE(engine::take_content_faults().empty()) << "a gone piece is no fault";
    init.perform(levels::remove("never_set"));
    EXPECT_EQ(engine::take_content_faults(),
              std::vector<std::string>{"fixture_init: no piece was ever stored as 'never_set'"})
        << "a handle never stored is a typo";
}

// Declared where no registrar registers it, as a type declared in the wrong namespace is.
struct never_registered_road;

TEST_F(Scheme, AStageNamingAKindNoRegistrarRegisteredIsAContentFaultAndPlayGoesOn) {
    auto& init = make<fixture_init>();
    // The four actions that name the type add one fault apiece. Since nothing was created, "x" was
    // never stored, and its removal adds the fifth.
    init.perform(levels::make<never_registered_road>(10, 10).as("x"));
    init.perform(levels::remove_kind<never_registered_road>());
    init.perform(levels::fade_out<never_registered_road>());
    init.perform(levels::vanish_kind<never_registered_road>());
    init.perform(levels::remove("x"));
    // Five frames show that play goes on, yet end before the entity's first stage at 45, so no
    // fixture_solid may exist.
    s->run_until(s->frame_number() + 5);
    EXPECT_EQ(test::count(*s, "fixture_solid"), 0);
    const auto faults = engine::take_content_faults();
    ASSERT_EQ(faults.size(), 5u) << "each action that named it, and the handle never stored";
    EXPECT_EQ(faults.front(), "fixture_init: names a kind that no registrar registered");
}

// A stage's colour is set as the number it is: through text it was rounded to six places,
// and a piece without a colour took none without a word.
TEST_F(Scheme, AStageColourIsSetExactlyAndAPieceWithoutOneIsAContentFault) {
    auto& init = make<fixture_init>();
    // Nine decimals and an exact comparison: rounded to six places the value would be 47.123457
    // and fail.
    init.perform(levels::make<fixture_solid>(0, 0).with_color(47.123456789).as("hue"));
    ASSERT_NE(init.handle("hue"), nullptr);
    EXPECT_EQ(test::field(*init.handle("hue"), "color"), 47.123456789);
    EXPECT_TRUE(engine::take_content_faults().empty());
    init.perform(levels::make<fixture_spawner>(0, 0).with_color(47));
    EXPECT_EQ(engine::take_content_faults(),
              std::vector<std::string>{
                  "fixture_init: a stage gives a colour to fixture_spawner, which has none"});
}

TEST_F(Scheme, CreateSetsScalesAfterTheCreationHandlerAndHidingKeepsThePieceWalkable) {
    auto& init = make<fixture_init>();
    init.perform(levels::make<fixture_solid>(100, 100).scale(2, 3).as("b").hide());
    engine::Entity* p = init.handle("b");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sx, 2);
    EXPECT_EQ(p->sy, 3);
    EXPECT_FALSE(p->visible);
    // The piece starts at 100, 100 and reaches to 300, 400 when scaled. The point near the far
    // corner would miss an unscaled piece, so this checks the scaled shape as well as the
    // independence from visible.
    EXPECT_TRUE(w().contains_point(*p, 290, 390)) << "its shape spans 200 by 300";
}

TEST_F(Scheme, APieceGivenNoScalesKeepsTheSizeItsKindSetsAndGivenScalesReplaceIt) {
    auto& init = make<fixture_init>();
    init.perform(levels::make<fixture_own_size>(0, 0).as("own"));
    init.perform(levels::make<fixture_own_size>(0, 0).scale(2, 0.5).as("given"));
    init.perform(levels::make<fixture_solid>(0, 0).as("plain"));
    ASSERT_NE(init.handle("own"), nullptr);
    EXPECT_EQ(init.handle("own")->sx, 1.3);
    EXPECT_EQ(init.handle("own")->sy, 0.7);
    EXPECT_EQ(init.handle("given")->sx, 2);
    EXPECT_EQ(init.handle("given")->sy, 0.5);
    EXPECT_EQ(init.handle("plain")->sx, 1) << "a kind without a size of its own stays 1 by 1";
}

TEST_F(Scheme, AVanishingCopyStandsInTheSameFrameWithTheScalesAndIsGone20FramesLater) {
    auto& init = make<fixture_init>();
    init.perform(levels::make<fixture_solid>(300, 200).scale(1.5, 0.5).as("c"));
    init.perform(levels::vanish({"c"}));
    // No frame has run since the vanish, so removal and replacement must both have happened inside
    // perform.
    EXPECT_EQ(test::count(*s, "fixture_solid"), 0);
    auto* copy = test::first(*s, "fixture_vanishing");
    ASSERT_NE(copy, nullptr) << "no gap in the road";
    EXPECT_EQ(copy->x, 300);
    EXPECT_EQ(copy->sx, 1.5);
    EXPECT_EQ(copy->sy, 0.5);
    EXPECT_EQ(copy->alpha, 1);
    const long from = w().frame_count();
    // Checking at 19 and again at 20 fixes the lifetime to the frame.
    s->run_until(from + 19);
    EXPECT_EQ(test::count(*s, "fixture_vanishing"), 1);
    s->run_until(from + 20);
    EXPECT_EQ(test::count(*s, "fixture_vanishing"), 0);
}

TEST_F(Scheme, ACopyThatKeepsItsOwnScaleIgnoresThePiecesAndKindsNamedByTypeAreActedOn) {
    auto& init = make<fixture_init>();
    init.perform(levels::make<fixture_big>(300, 200).scale(2.5, 2.5));
    init.perform(levels::make<fixture_solid>(100, 100).scale(2, 3));
    init.perform(levels::vanish_kind<fixture_big>());
    init.perform(levels::vanish_kind<fixture_solid>());
    auto* own = test::first(*s, "fixture_own_size");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->x, 300);
    EXPECT_EQ(own->sx, 1.3) << "its kind's size, not the replaced piece's";
    EXPECT_EQ(own->sy, 0.7);
    auto* copy = test::first(*s, "fixture_vanishing");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sx, 2) << "other pairs keep the piece's scales";
    init.perform(levels::make<fixture_fading>(0, 0));
    // Twenty steps of 0.05 bring the piece to full opacity before the fade out is asked for. The
    // run is also shorter than 45 frames, so the table of init places no pieces meanwhile.
    s->run_until(s->frame_number() + 20);
    init.perform(levels::fade_out<fixture_fading>());
    // fade_out starts the fade by setting timer 1 to expire in the next frame; the fade test below
    // sets the same timer by hand.
    EXPECT_EQ(test::first(*s, "fixture_fading")->timers[1], 1);
    init.perform(levels::remove_kind<fixture_own_size>());
    EXPECT_EQ(test::count(*s, "fixture_own_size"), 0);
    EXPECT_TRUE(engine::take_content_faults().empty());
}

TEST_F(Scheme, FadeInStartsTheFrameAfterCreationAndFadeOutRemovesAtZero) {
    auto& piece = make<fixture_fading>(0, 0);
    // Kept because the piece is removed at the end, after which the reference must not be used;
    // the id can still be looked up.
    const engine::EntityId id = piece.id();
    EXPECT_EQ(piece.alpha, 0) << "no step in the frame of its creation";
    s->frame();
    EXPECT_NEAR(piece.alpha, 0.05, 1e-9);
    s->run_until(s->frame_number() + 19);
    // The comparison is exact, so the fade has to settle on 1 itself and not on a sum of rounded
    // steps.
    EXPECT_EQ(piece.alpha, 1);
    s->run_until(s->frame_number() + 5);
    EXPECT_EQ(piece.alpha, 1) << "then stays opaque";
    piece.timers[1] = 1;
    // Opacity falls by a twentieth a frame: after 19 frames the piece still exists, and the
    // twentieth step reaches zero and removes it.
    s->run_until(s->frame_number() + 19);
    ASSERT_NE(w().find(id), nullptr);
    s->frame();
    EXPECT_EQ(w().find(id), nullptr);
}

TEST_F(Scheme, APulsingPieceCyclesCentrePairDoublePairPairCentreEveryPhase) {
    auto& p = make<fixture_pulsing>(500, 300);
    auto offsets = [&] {
        std::vector<double> xs;
        for (engine::Entity* e : w().each(test::kind("fixture_satellite")))
            xs.push_back(e->x - p.x);
        return xs;
    };
    // The cycle has four phases. The fifth and sixth entries repeat the first two, which shows
    // that it starts over.
    const std::vector<std::vector<double>> phases = {{0},       {-30, 30}, {-60, 60},
                                                     {-30, 30}, {0},       {-30, 30}};
    const long made = made_in;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        // Samples one frame after creation and then at steps of 18, the fixture's phase length: 1,
        // 19, 37 and so on.
        s->run_until(made + 1 + static_cast<long>(i) * 18);
        EXPECT_EQ(offsets(), phases[i]) << "phase " << i;
    }
}

TEST_F(Scheme, LevelMusicStartsOnlyWithMusicOnAndItsCondition) {
    struct Case {
        const char* level;
        double music, n_road;
        const char* track;
    };
    for (Case c :
         {Case{"beginning", 1, 0, "m_beginning"}, Case{"beginning", 0, 0, ""},
          Case{"neon", 1, 0, "m_neon"}, Case{"neon", 1, 3, ""}, Case{"no_such_level", 1, 0, ""}}) {
        // One sim serves all rows, so a track left playing by the row before would be reported for
        // a row that expects none.
        state::stop_audio(w());
        state::g().music = c.music;
        state::g().n_road = c.n_road;
        levels::start_level_music(w(), c.level);
        EXPECT_EQ(s->platform().music(), c.track) << c.level << " music " << c.music;
    }
}

}  // namespace
