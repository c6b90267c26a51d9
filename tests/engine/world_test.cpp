// The runtime's contract: frame order, kinds and queries, timers, freezing, motion, rooms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "tests/engine/fixture.h"

namespace {

using engine::Entity;
using engine::Key;

// Records what it saw, in handler order, into a shared log.
std::vector<std::string> g_log;

// The fields chain the phases together: on_timer writes 42 to shared and on_step copies shared to
// seen_value. So after a frame seen_value is -1 if no step ran, 0 if the step ran before a timer
// had fired, and 42 once a timer's write was there to read.
struct probe : Entity {
    double seen_value = -1;
    double shared = 0;
    double held_x = -1;
    int steps = 0;
    // x is cut to a whole number, so a probe placed at 7 logs "create 7". Tests compare these
    // strings exactly.
    void on_create() override { g_log.push_back("create " + std::to_string(static_cast<int>(x))); }
    void on_timer(int n) override {
        g_log.push_back("timer " + std::to_string(n));
        shared = 42;
    }
    void on_step() override {
        ++steps;
        seen_value = shared;
        g_log.push_back("step");
    }
    void on_left_press() override { g_log.push_back("press"); }
    void on_left_hold() override { held_x = x; }
    void on_overlap(Entity&) override { g_log.push_back("overlap"); }
    // The names given here are what a layout line can set: "shared=9 steps=4" reaches these two
    // fields, while "speedy=3" is refused as a value the kind does not have.
    void describe(engine::Fields& f) override {
        f.add("shared", shared);
        f.add("steps", steps);
    }
};
CRYSTAL_KIND(probe, engine::Entity, "spr_box");

struct road_base : Entity {};
CRYSTAL_KIND(road_base, engine::Entity, "spr_bar");
struct road_child : road_base {};
CRYSTAL_KIND(road_child, road_base, "spr_bar");
// Third level of the chain, with the box for a sprite where its parents have the bar. A query for
// road_base has to reach it through road_child, which shows that lookups follow the whole ancestry
// and not just the direct parent.
struct road_grandchild : road_child {};
CRYSTAL_KIND(road_grandchild, road_child, "spr_box");

struct follower : Entity {
    // Moving in the step puts the move after the hold handler of the same frame, so lagged
    // collects where the entity stood one frame earlier.
    void on_step() override {
        x = world().input().pointer_x;
        y = world().input().pointer_y;
    }
    void on_left_hold() override { lagged.push_back(x); }
    std::vector<double> lagged;
};
CRYSTAL_KIND(follower, engine::Entity, "spr_box");

struct listener : Entity {
    int hits = 0;
    // Listening for the base kind is enough to be told of its children too: the listener's hits in
    // QueriesAndOverlapsIncludeChildKinds come from a road_grandchild.
    void on_create() override { listen_overlap<road_base>(); }
    void on_overlap(Entity& other) override {
        if (other.is<road_base>()) ++hits;
    }
};
CRYSTAL_KIND(listener, engine::Entity, "spr_box");

struct remover : Entity {
    void on_step() override {
        for (auto* p : world().each<probe>()) world().remove(*p);
    }
};
CRYSTAL_KIND(remover, engine::Entity);

struct room_changer : Entity {
    void on_step() override {
        // The test for equality asks for the room once, on the second step; with >= the request
        // would be repeated on each later step.
        if (++steps == 2) world().goto_room("room_b");
    }
    int steps = 0;
};
CRYSTAL_KIND(room_changer, engine::Entity);

// Inside this namespace World means this test fixture. The runtime's class has to be written
// engine::World, as hook_for_room_c does.
class World : public ::testing::Test {
  protected:
    // The log is a global that outlives a test, so it is emptied before each body. Entries from
    // entities created in the body, or by a room it starts, are therefore the first ones in it.
    void SetUp() override { g_log.clear(); }
};

// With timers[3] = 2 the first frame counts down to 1 and the step still reads 0. The second frame
// reaches zero, fires, and leaves the timer at -1, its idle value; the step that follows reads 42.
// The log is then cleared so that the one expected firing does not count against the next three
// frames.
TEST_F(World, TimerFiresAfterArmedFramesAndItsWriteIsSeenByTheSameFramesStep) {
    test::WorldFixture f;
    auto& p = f.w().create<probe>(0, 0);
    p.timers[3] = 2;
    f.frames(1);
    EXPECT_EQ(p.seen_value, 0);
    EXPECT_EQ(p.timers[3], 1);
    f.frames(1);
    EXPECT_EQ(p.seen_value, 42) << "timer fired this frame, step must see its write";
    EXPECT_EQ(p.timers[3], -1);
    g_log.clear();
    f.frames(3);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "timer 3"), 0) << "fires once";
}

// Two timers that arm each other, as a bobbing picture does, keep equal halves.
struct ping_pong : Entity {
    std::vector<long> fired;
    void on_create() override { timers[0] = 5; }
    void on_timer(int n) override {
        fired.push_back(world().frame_count());
        // Each firing arms the other timer with 5. If a timer armed by a lower-numbered one were
        // counted down in the same frame, the gaps would alternate between 4 and 5.
        timers[n == 0 ? 1 : 0] = 5;
    }
};
CRYSTAL_KIND(ping_pong, engine::Entity);

TEST_F(World, ATimerArmedByAnotherTimerCountsFromTheNextFrameWhateverItsNumber) {
    test::WorldFixture f;
    auto& p = f.w().create<ping_pong>(0, 0);
    f.frames(30);
    // Thirty frames with a firing every fifth give six entries. The assertion stops the loop below
    // from passing without comparing anything.
    ASSERT_GE(p.fired.size(), 4u);
    for (std::size_t i = 1; i < p.fired.size(); ++i) EXPECT_EQ(p.fired[i] - p.fired[i - 1], 5) << i;
}

// A timer handler arming a timer on another entity: one earlier in the frame's order was counted
// down already and waits the full count; one later is counted down in the same frame.
struct relay : Entity {
    // Not owned, and used by on_timer without a check, so it must be set before the relay's timer
    // can fire.
    Entity* target = nullptr;
    long armed_at = -1;
    void on_timer(int) override {
        armed_at = world().frame_count();
        target->timers[0] = 3;
    }
};
CRYSTAL_KIND(relay, engine::Entity);

struct receiver : Entity {
    long fired_at = -1;
    void on_timer(int) override { fired_at = world().frame_count(); }
};
CRYSTAL_KIND(receiver, engine::Entity);

// Entities take their turn in creation order: earlier, r1, r2, later. Both relays fire in frame 1
// and arm a 3. The first receiver has had its turn, counts in frames 2, 3 and 4 and fires 3 frames
// after the arming. The last one is still to come, drops to 2 within frame 1 and fires in frame 3,
// 2 frames after. Changing the order of the create calls changes these results.
TEST_F(World, ATimerArmedOnAnotherEntityCountsByThatEntitysPlaceInTheFrame) {
    test::WorldFixture f;
    auto& earlier = f.w().create<receiver>(0, 0);
    auto& r1 = f.w().create<relay>(0, 0);
    auto& r2 = f.w().create<relay>(0, 0);
    auto& later = f.w().create<receiver>(0, 0);
    r1.target = &earlier;
    r2.target = &later;
    r1.timers[0] = 1;
    r2.timers[0] = 1;
    f.frames(6);
    ASSERT_GE(r1.armed_at, 0);
    EXPECT_EQ(earlier.fired_at - r1.armed_at, 3);
    EXPECT_EQ(later.fired_at - r2.armed_at, 2);
}

// The bar is 100 by 10 from its top-left corner, so at (-50, -5) it covers x from -50 to 50 and y
// from -5 to 5, around the probe. Clearing the log just before the frame drops the probe's "create
// 0", which the exact comparison would otherwise trip over. The hold handler runs in the frame of
// the press too, but writes no log entry.
TEST_F(World, PhasesRunInOrderTimersInputStepOverlap) {
    test::WorldFixture f;
    auto& p = f.w().create<probe>(0, 0);
    p.listen_overlap<road_base>();
    f.w().create<road_base>(-50, -5);
    p.timers[0] = 1;
    f.w().input().press_left();
    g_log.clear();
    f.frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"timer 0", "press", "step", "overlap"}));
}

// One press with no release keeps the button down for all three frames, and the hold handler runs
// from the first. Frame 1 records 0 and then steps to 10, frame 2 records 10 and steps to 20,
// frame 3 records 20 and ends at 30.
TEST_F(World, HoldHandlerSeesThePositionTheStepReachedTheFrameBefore) {
    test::WorldFixture f;
    auto& t = f.w().create<follower>(0, 0);
    f.w().input().press_left();
    for (double px : {10.0, 20.0, 30.0}) {
        f.w().input().move(px, 0);
        f.frames(1);
    }
    EXPECT_EQ(t.lagged, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(t.x, 30);
}

// The listener stands 3 away from the grandchild and hundreds from the two bars, so each hit is
// the grandchild's. Two frames give two hits because a lasting overlap is reported every frame,
// not just when it begins. Removing road_child takes the grandchild along, which leaves one
// road_base and no more hits.
TEST_F(World, QueriesAndOverlapsIncludeChildKinds) {
    test::WorldFixture f;
    auto& w = f.w();
    w.create<road_base>(0, 0);
    w.create<road_child>(0, 100);
    w.create<road_grandchild>(500, 500);
    EXPECT_EQ(w.count<road_base>(), 3);
    EXPECT_EQ(w.count<road_child>(), 2);
    EXPECT_EQ(w.count<road_grandchild>(), 1);
    auto& l = w.create<listener>(503, 500);  // on the grandchild only
    EXPECT_EQ(w.overlapping<road_base>(l), w.first<road_grandchild>());
    EXPECT_EQ(w.overlapping<road_child>(l), w.first<road_grandchild>());
    f.frames(2);
    EXPECT_EQ(l.hits, 2);
    w.remove_all<road_child>();
    EXPECT_EQ(w.count<road_base>(), 1);
    f.frames(1);
    EXPECT_EQ(l.hits, 2);
}

// No frame runs here, so each query has to work from the values just assigned. The box at y 60 is
// reached only when the bar's 100 length points down from the origin. The box at x -60 is missed
// by the bar lying over 0 to 100 and met once a negative sx turns that into -100 to 0.
TEST_F(World, OverlapFollowsScaleAngleAndMirrorOfTheShape) {
    test::WorldFixture f;
    auto& w = f.w();
    auto& bar = w.create<road_base>(0, 0);  // 100x10 from its top-left origin
    auto& box = w.create<probe>(0, 60);
    EXPECT_FALSE(w.overlaps(bar, box));
    bar.angle = -90;  // clockwise a quarter turn: the bar hangs down from the origin
    EXPECT_TRUE(w.overlaps(bar, box));
    bar.angle = 90;  // counter-clockwise: it points up
    EXPECT_FALSE(w.overlaps(bar, box));
    bar.angle = 0;
    box.x = -60;
    box.y = 5;
    EXPECT_FALSE(w.overlaps(bar, box));
    bar.sx = -1;  // mirrored: reaches to the left
    EXPECT_TRUE(w.overlaps(bar, box));
    bar.alpha = 0;
    bar.visible = false;
    EXPECT_TRUE(w.overlaps(bar, box)) << "opacity and visibility never matter";
    bar.set_mask("spr_disc");  // a small disc about the bar's origin: far from the box
    EXPECT_FALSE(w.overlaps(bar, box)) << "placed shapes follow a changed mask";
}

// The remover is created first, so its step comes before the probe's in the same frame and the
// probe's step must be skipped although its turn was still ahead. The id is copied out beforehand
// so that the checks after the removal need not go through p.
TEST_F(World, RemovedEntityRunsNoFurtherHandlersAndRemovingTwiceDoesNothing) {
    test::WorldFixture f;
    auto& w = f.w();
    w.create<remover>(0, 0);
    auto& p = w.create<probe>(0, 0);
    const auto id = p.id();
    f.frames(1);
    EXPECT_EQ(w.find(id), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "step"), 0);
    w.remove(id);
    EXPECT_EQ(w.count<probe>(), 0);
}

// The first frame takes the timer from 3 to 2, and ten frozen frames leave it there. After
// unfreezing, two frames bring it to zero, so the second step reads 42, and two moves at speed 2
// add 4 to x. A frozen entity is missing from count but can still be found by id, and
// unfreeze_kind reaches it by kind.
TEST_F(World, FrozenEntityKeepsStateRunsNothingAndResumesItsTimers) {
    test::WorldFixture f;
    auto& w = f.w();
    auto& p = w.create<probe>(0, 0);
    p.timers[1] = 3;
    p.set_speed(2);
    f.frames(1);
    w.freeze_all_except(p);
    w.freeze(p);
    const double x = p.x;
    f.frames(10);
    EXPECT_EQ(p.timers[1], 2);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(w.count<probe>(), 0) << "queries skip frozen entities";
    EXPECT_NE(w.find(p.id()), nullptr);
    for (auto& c : w.draw_list().commands)
        EXPECT_FALSE(std::holds_alternative<engine::SpriteDraw>(c));
    w.unfreeze_kind<probe>();
    f.frames(2);
    EXPECT_EQ(p.seen_value, 42) << "timer went on from 2";
    EXPECT_DOUBLE_EQ(p.x, x + 4);
}

// Gravity is added before the move: -15 becomes -14.5 and moves b to -14.5, then -14 moves it to
// -28.5. Moving first would end at -29.5. Angle 90 is up, which is negative y, so a rises 3 a
// frame.
TEST_F(World, MotionBySpeedDirectionAndGravity) {
    test::WorldFixture f;
    auto& w = f.w();
    auto& a = w.create<probe>(0, 0);
    a.motion(90, 3);  // straight up
    auto& b = w.create<probe>(0, 0);
    b.set_vspeed(-15);
    b.gravity = 0.5;  // pulls down
    f.frames(2);
    EXPECT_NEAR(a.x, 0, 1e-9);
    EXPECT_NEAR(a.y, -6, 1e-9);
    EXPECT_NEAR(b.vspeed(), -14, 1e-9);
    EXPECT_NEAR(b.y, -14.5 - 14, 1e-9);
}

struct PathCase {
    engine::PathEnd end;
    bool absolute;
    int frames;
    double x, y;
    bool still_on_path;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    // Indexed by the value of the enum, so the names must stay in the order of engine::PathEnd,
    // and a new end action needs a name here. GoogleTest finds PrintTo through the namespace of
    // PathCase and uses it to show the parameter.
    const char* ends[] = {"restart", "stop", "reverse"};
    *os << ends[static_cast<int>(c.end)] << (c.absolute ? " absolute " : " relative ") << c.frames
        << " frames";
}

// World already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PathEnds : public World, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathEnds, RouteEndActions) {
    const PathCase c = GetParam();
    test::WorldFixture f;
    auto& p = f.w().create<probe>(500, 300);
    p.path_start("path_line", 30, c.end, c.absolute);
    f.frames(c.frames);
    EXPECT_NEAR(p.x, c.x, 1e-6);
    EXPECT_NEAR(p.y, c.y, 1e-6);
    EXPECT_EQ(p.path() != nullptr, c.still_on_path);
}

// The route runs 100 to the right and is travelled at 30 a frame. Four frames make 120: stop holds
// it at 100 and drops the path, restart goes on 20 past the start, reverse comes back to 80. Seven
// frames make 210, which is there and back plus 10, so reverse turns at the start as well. A
// relative route is shifted to begin at the probe's own (500, 300), and a restart returns to that
// point, giving 520 and not 620.
INSTANTIATE_TEST_SUITE_P(
    World, PathEnds,
    ::testing::Values(PathCase{engine::PathEnd::stop, true, 3, 90, 0, true},
                      PathCase{engine::PathEnd::stop, true, 4, 100, 0, false},
                      PathCase{engine::PathEnd::stop, false, 5, 600, 300, false},
                      PathCase{engine::PathEnd::restart, false, 4, 520, 300, true},
                      PathCase{engine::PathEnd::reverse, true, 4, 80, 0, true},
                      PathCase{engine::PathEnd::reverse, true, 7, 10, 0, true}));

// An unknown name throws nothing and sets no path. The position is checked after three frames so
// that a late jump to some route's start would show as well.
TEST_F(World, AnUnknownRouteLeavesTheEntityWhereItIs) {
    test::WorldFixture f;
    auto& p = f.w().create<probe>(50, 60);
    p.path_start("path_nowhere", 3, engine::PathEnd::restart, false);
    f.frames(3);
    EXPECT_EQ(p.path(), nullptr);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
}

// Building the fixture with rooms has already run one frame, so the next is the changer's second
// step. The room keeps its name to the end of that frame. The following frame switches first and
// then runs the new room's handlers, hence "create 7" and "step" together.
TEST_F(World, RoomChangeTakesEffectAfterTheFramesHandlers) {
    test::WorldFixture f({{"room_a", "room_changer 0 0\nprobe 5 5\n"}, {"room_b", "probe 7 7\n"}});
    auto& w = f.w();
    g_log.clear();
    f.frames(1);  // second step of the changer asks for room_b
    EXPECT_EQ(w.room().name, "room_a");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "step"), 1) << "the rest of the frame ran";
    g_log.clear();
    f.frames(1);
    EXPECT_EQ(w.room().name, "room_b");
    EXPECT_EQ(g_log, (std::vector<std::string>{"create 7", "step"}));
    EXPECT_EQ(w.count<room_changer>(), 0);
}

double g_seen_by_hook = -1;
// Takes the first probe without a check for null, so a room_c that is actually started must
// contain one.
void hook_for_room_c(engine::World& w) {
    g_seen_by_hook = w.first<probe>()->shared;
}
// Registers before main runs and stays for the whole test program, so the hook belongs to the name
// room_c in every test that starts such a room.
const engine::RoomStartRegistrar room_c_start("room_c", hook_for_room_c);

// No frames call is needed, since the fixture has already run one: steps reads 4 from the layout
// plus 1. Both creations are logged before that step, and the step copied the 9 from the layout
// into seen_value. The values sx and angle are accepted although the probe's describe does not
// list them.
TEST_F(World, PlacementsCreateInOrderThenCreationValuesThenRoomStart) {
    test::WorldFixture f(std::vector<std::pair<std::string, std::string>>{
        {"room_c", "probe 1 2 sx=2 angle=30 shared=9 steps=4\nprobe 3 4\n"}});
    auto ps = f.w().each<probe>();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(g_log[0], "create 1");
    EXPECT_EQ(g_log[1], "create 3");
    EXPECT_EQ(ps[0]->sx, 2);
    EXPECT_EQ(ps[0]->angle, 30);
    EXPECT_EQ(ps[0]->steps, 4 + 1);
    EXPECT_EQ(ps[0]->seen_value, 9);
    EXPECT_EQ(g_seen_by_hook, 9) << "the room start hook runs after the creation values";
    EXPECT_EQ(ps[0]->xstart, 1);
}

// A frame_speed of 0 is what holds a picture: b stays on 2 through the same five frames in which
// a, left at the default speed, wraps round to 1.
TEST_F(World, FrameAnimationWrapsAndAHeldFrameStays) {
    test::WorldFixture f;
    auto& a = f.w().create<probe>(0, 0);
    a.set_sprite("spr_anim");
    auto& b = f.w().create<probe>(0, 0);
    b.set_sprite("spr_anim");
    b.frame_speed = 0;
    b.frame = 2;
    f.frames(5);
    EXPECT_EQ(a.frame, 1);
    EXPECT_EQ(b.frame, 2);
}

// Scaling the 100 by 10 bar by 0.1 across makes it 10 by 10. The point at x 11 would lie inside
// the unscaled bar, so it fails if the scale is ignored. The question is put straight to
// contains_point, with no press and no frame.
TEST_F(World, PressOverAnEntityUsesItsShape) {
    struct Case {
        double px, py;
        bool inside;
    };
    for (Case c :
         {Case{5, 5, true}, Case{9.9, 0.1, true}, Case{11, 5, false}, Case{-1, 5, false}}) {
        test::WorldFixture f;
        auto& bar = f.w().create<road_base>(0, 0);
        bar.sx = 0.1;
        bar.sy = 1;
        EXPECT_EQ(f.w().contains_point(bar, c.px, c.py), c.inside) << c.px << "," << c.py;
    }
}

// Both generators get the same calls in the same order; an extra draw from one would put them out
// of step for the rest of the loop. Whole ranges include the upper end and real ranges leave it
// out. The seed is fixed, so whether 2000 draws meet both 3 and 5 does not vary between runs.
TEST(Random, SameSeedSameNumbersAndWholeRangesIncludeBothEnds) {
    engine::Random a(5), b(5);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.whole(3, 5);
        EXPECT_EQ(v, b.whole(3, 5));
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
        low = low || v == 3;
        high = high || v == 5;
        double r = a.real(-1, 1);
        EXPECT_EQ(r, b.real(-1, 1));
        EXPECT_GE(r, -1);
        EXPECT_LT(r, 1);
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(engine::Random(1).whole(0, 1000000), engine::Random(1).whole(0, 1000000));
    EXPECT_NE(engine::Random(1).whole(0, 1000000), engine::Random(2).whole(0, 1000000));
}

// Neither 0.05 nor 0.01 has an exact double, so the sums can miss 1 and 0 by a rounding error. The
// helpers have to count such a near miss as arrival, from below and from above, or a fade that
// waits for its end could take one step too many.
TEST(Numbers, TwentyStepsOfAFiftiethReachTheEnds) {
    double a = 0;
    for (int i = 0; i < 20; ++i) a += 0.05;
    EXPECT_TRUE(engine::reached(a, 1));
    EXPECT_FALSE(engine::below(a, 1));
    double b = 1;
    for (int i = 0; i < 100; ++i) b -= 0.01;
    EXPECT_TRUE(engine::reached(b, 0));
    EXPECT_FALSE(engine::above(b, 0));
    EXPECT_NEAR(engine::point_direction(0, 0, 0, -10), 90, 1e-9) << "up is 90, y grows down";
    EXPECT_NEAR(engine::lengthdir_y(10, 90), -10, 1e-9);
}

// Converting a double outside the range of int is undefined, so the limits must be applied while
// the value is still a double. Inside the range the fraction is cut towards zero, 2.9 to 2 and
// -2.9 to -2, and NaN gives the lower limit. The half steps beyond INT_MAX and INT_MIN check the
// very edge.
TEST(Numbers, ClampIntHoldsAnyDoubleToItsRangeBeforeConverting) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int lo, hi, expected;
    };
    const Case cases[] = {
        {2.9, 0, 4, 2},
        {-0.5, 0, 4, 0},
        {-2.9, -5, 5, -2},
        {1e300, 0, 4, 4},
        {-1e300, 0, 4, 0},
        {inf, 0, 4, 4},
        {-inf, -3, 4, -3},
        {std::nan(""), 1, 4, 1},
        {1e300, INT_MIN, INT_MAX, INT_MAX},
        {-1e300, INT_MIN, INT_MAX, INT_MIN},
        {2147483647.5, INT_MIN, INT_MAX, INT_MAX},
        {-2147483648.5, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::clamp_int(c.value, c.lo, c.hi), c.expected)
            << c.value << " held to " << c.lo << ".." << c.hi;
}

struct LoaderCase {
    const char* text;
    const char* message;  // expected substring
};

void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LayoutErrors : public ::testing::TestWithParam<LoaderCase> {};

// FAIL returns from the test without throwing by default, so the handler below does not swallow
// it. An exception of another type is not caught here and fails the test.
TEST_P(LayoutErrors, NameFileAndLine) {
    try {
        engine::parse_layout(GetParam().text, "rooms/x.room");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The third-line case shows that comments and blank lines are counted. The known kind in the
// others is this program's own probe, so each of those lines is refused for its form and not for
// its name.
INSTANTIATE_TEST_SUITE_P(
    Loader, LayoutErrors,
    ::testing::Values(LoaderCase{"probe 1\n", "rooms/x.room:1: expected"},
                      LoaderCase{"# c\n\nno_such_kind 1 2\n", "rooms/x.room:3: unknown kind"},
                      LoaderCase{"probe 1 y\n", "rooms/x.room:1: position"},
                      LoaderCase{"probe 1 2 sx\n", "rooms/x.room:1: expected name=value"},
                      LoaderCase{"probe 1 2 =3\n", "expected name=value"}));

TEST(Loader, SpriteAndRouteTablesRejectBadLines) {
    const std::pair<const char*, const char*> sprites[] = {
        {"s 10 10 5 5 1\n", "sprites.table:1: expected"},
        {"s 10 10 5 5 0 box\n", "frame count"},
        {"s 10 10 5 5 1 blob\n", "unknown shape"},
        {"s 10 10 5 5 1 poly 0 0 1 1\n", "at least three"},
        {"s 10 10 5 5 1 box\ns 10 10 5 5 1 box\n", "sprites.table:2: sprite 's' is defined twice"},
        {"s 10 10 five 5 1 box\n", "not a number"},
    };
    // Each text gets a fresh table, so a duplicate can only come from within that text.
    // ADD_FAILURE lets the loop go on to the remaining texts where FAIL would end the test.
    for (auto [text, msg] : sprites) {
        engine::SpriteTable t;
        try {
            t.load(text, "sprites.table");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(msg), std::string::npos) << e.what();
        }
    }
    // Blank and comment lines still count, so the message points at the line in the file.
    const std::pair<const char*, const char*> paths[] = {
        {"p 1,2\n", "paths.table:1: route 'p' needs at least two points"},
        {"# routes\n\np 1,2 3\n", "paths.table:3: expected x,y but found '3'"},
        {"p 0,0 1,1\n\tp 2,2 3,3 # again\n", "paths.table:2: route 'p' is defined twice"},
        {"p closed 0,0 x,1\n", "paths.table:1: 'x,1' is not a point"},
    };
    // In "p 1,2 3" the bad word is reported, not the lack of a second point, so the words are
    // checked before the points are counted. The duplicate case also shows that a leading tab and
    // a trailing comment do not hide a route's name.
    for (auto [text, msg] : paths) {
        engine::PathTable p;
        try {
            p.load(text, "paths.table");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(msg), std::string::npos) << e.what();
        }
    }
}

TEST(Loader, AssetsNameTheFileAndLineOfAnUnknownCreationValue) {
    const std::string dir = ::testing::TempDir() + "/assets_bad_value";
    // The folder may be left from an earlier run, and its old files would be read along with the
    // new ones.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/rooms");
    std::filesystem::create_directories(dir + "/sprites");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before any load. It creates no folders and reports no failure, so the folder has to exist
    // before the call.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
    };
    std::filesystem::create_directories(dir + "/paths");
    write("sprites/test.table", test::sprite_table);
    write("paths/test.table", test::path_table);
    write("rooms/room_a.room", "probe 1 2 shared=3\n");
    write("rooms/room_b.room", "# two lines\nprobe 1 2 speedy=3\n");
    engine::Assets ok;
    EXPECT_THROW(ok.load(dir, engine::RoomOrder({{"room_a"}, {"room_c"}})), engine::LoadError)
        << "a room without a layout file";
    engine::Assets bad;
    try {
        bad.load(dir, engine::RoomOrder({{"room_a"}, {"room_b"}}));
        FAIL() << "accepted an unknown value";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("room_b.room:2: kind 'probe' has no value 'speedy'"),
                  std::string::npos)
            << e.what();
    }
    // The faulty room_b.room is still on disk, but it is not in this room order and so does not
    // stop the load.
    engine::Assets good;
    EXPECT_NO_THROW(good.load(dir, engine::RoomOrder({{"room_a"}})));
    engine::Assets nowhere;
    try {
        nowhere.load(dir + "/missing", engine::RoomOrder({{"room_a"}}));
        FAIL() << "loaded from a folder that is not there";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/sprites: no sprite tables"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(good.layouts.at("room_a").placements.size(), 1u);
}

// A load goes on past every bad line and file, so a designer sees all that is wrong at once;
// the good lines of a file with bad ones still load.
TEST(Loader, AssetsListEveryFaultOfEveryFileInTheOrderMet) {
    const std::string dir = ::testing::TempDir() + "/assets_every_fault";
    std::filesystem::remove_all(dir);
    for (const char* d : {"/rooms", "/sprites", "/paths"})
        std::filesystem::create_directories(dir + d);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
    };
    write("sprites/a.table", std::string(test::sprite_table) + "spr_x 10 10 5 5 0 box\n");
    write("paths/a.table", std::string(test::path_table) + "path_x 1,2\n");
    write("rooms/room_a.room", "probe 1 2\nprobe_typo 1 2\nprobe 1 y\nprobe 3 4 speedy=3\n");
    write("rooms/room_b.room", "probe 1\n");
    // Sprites come first, then routes, then rooms in the order given, and by line within a file.
    // The whole list is compared, so an additional fault or another order fails too.
    const std::vector<std::string> expected = {
        dir + "/sprites/a.table:8: frame count must be 1 to 999",
        dir + "/paths/a.table:4: route 'path_x' needs at least two points",
        dir + "/rooms/room_a.room:2: unknown kind 'probe_typo'",
        dir + "/rooms/room_a.room:3: position '1 y' is not two numbers",
        dir + "/rooms/room_a.room:4: kind 'probe' has no value 'speedy' that takes '3'",
        dir + "/rooms/room_b.room:1: expected: kind x y [name=value ...]",
        dir + "/rooms/room_c.room: cannot read the room layout",
    };
    engine::Assets assets;
    try {
        assets.load(dir, engine::RoomOrder({{"room_a"}, {"room_b"}, {"room_c"}}));
        FAIL() << "loaded broken content";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.faults, expected);
        EXPECT_EQ(std::string(e.what()).find(expected[0] + "\n" + expected[1]), 0u) << e.what();
    }
    EXPECT_EQ(assets.layouts.at("room_a").placements.size(), 2u) << "its two good lines";
    std::vector<std::string> many;
    // Twenty faults are joined by 19 line breaks, and one more stands before "(and 10 more)",
    // which makes the 20 counted below.
    for (int i = 0; i < 30; ++i) many.push_back("f" + std::to_string(i));
    const std::string said = engine::LoadError(many).what();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 20) << "twenty said, then how many more";
    EXPECT_NE(said.find("\n(and 10 more)"), std::string::npos) << said;
}

// Draws a rectangle whose left edge names it, and one more for each layer.
struct layered : Entity {
    double name = 0;
    std::vector<double> layer_depths;
    int layer_count() const override { return static_cast<int>(layer_depths.size()); }
    double layer_depth(int i) const override { return layer_depths[static_cast<std::size_t>(i)]; }
    void on_draw(engine::DrawList& d) override { d.rect(name, 0, 1, 1, engine::white); }
    void on_draw_layer(int i, engine::DrawList& d) override {
        // The left edge encodes who drew it: layer 1 of the entity named 3 draws at 3 + 0.1 * 2 =
        // 3.2. Such sums are not exact, so the test compares them with a tolerance.
        d.rect(name + 0.1 * (i + 1), 0, 1, 1, engine::white);
    }
};
CRYSTAL_KIND(layered, engine::Entity);

// Greater depth is drawn earlier, so further behind: 3.2 at 60, then 1.1 and 3.1 at 50, 2 at 10,
// and the faces 1 and 3 at 0. Equal depths keep creation order. Drawing each entity's layers
// together with its face would put 2 on the wrong side of the rims.
TEST_F(World, LayersAreSortedByTheirOwnDepthAmongEverythingDrawn) {
    test::WorldFixture f;
    auto& w = f.w();
    auto make = [&](double name, double depth, std::vector<double> layers) -> layered& {
        auto& e = w.create<layered>(0, 0);
        e.name = name;
        e.depth = depth;
        e.layer_depths = std::move(layers);
        return e;
    };
    make(1, 0, {50});      // a face at 0 with its rim far behind
    make(2, 10, {});       // something between the rims and the faces
    make(3, 0, {50, 60});  // another face, with a glow behind its rim
    auto& hidden = make(4, 0, {50});
    hidden.visible = false;  // an invisible entity draws no layers either
    f.frames(1);
    std::vector<double> order;
    for (auto& c : w.draw_list().commands)
        if (auto* r = std::get_if<engine::RectDraw>(&c)) order.push_back(r->left);
    const std::vector<double> expected{3.2, 1.1, 3.1, 2, 1, 3};
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_NEAR(order[i], expected[i], 1e-9) << i;
}

}  // namespace
