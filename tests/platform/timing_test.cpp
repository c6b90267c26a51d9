// Frame pacing and touch gestures, driven by explicit times: no clock, no sleeps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/input.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/touch.h"
#include "platform/web/vsync_pacer.h"

namespace {

constexpr std::int64_t ms = 1'000'000;

TEST(FrameClock, WaitsForTheRestOfEachThirtiethWithoutDrift) {
    platform::FrameClock clock(30);
    clock.start(0);
    // A frame that took 10 ms waits the remainder of its 33.3 ms slot.
    EXPECT_EQ(clock.frame_done(10 * ms), 1'000'000'000 / 30 - 10 * ms);
    // Deadlines are absolute: thirty frames end exactly one second after the start.
    for (int i = 2; i < 30; ++i) clock.frame_done(i * 1'000'000'000LL / 30);
    EXPECT_EQ(clock.frame_done(999 * ms), 1 * ms);
}

TEST(FrameClock, CatchesUpAFewFramesThenGivesUp) {
    platform::FrameClock clock(30, 3);
    clock.start(0);
    // 80 ms late after the first frame: 2.4 frames behind, so the next ones run at once.
    EXPECT_EQ(clock.frame_done(113 * ms), 0);
    EXPECT_EQ(clock.frame_done(113 * ms), 0);
    EXPECT_EQ(clock.frame_done(113 * ms), 0);
    EXPECT_GT(clock.frame_done(113 * ms), 0);  // frame 4 is due at 133 ms
    // A two-second stall starts afresh instead of running sixty frames back to back.
    EXPECT_EQ(clock.frame_done(2113 * ms), 0);
    EXPECT_EQ(clock.frames(), 0);
    EXPECT_EQ(clock.frame_done(2114 * ms), 1'000'000'000 / 30 - 1 * ms);
}

TEST(FrameClock, ARoomOfItsOwnPaceTakesTheFrameThatEnteredIt) {
    platform::FrameClock clock(30);
    clock.start(0);
    for (int i = 1; i <= 3; ++i) clock.frame_done(i * 1'000'000'000LL / 30);
    // The fourth frame began at 100 ms and entered a room that runs at 60: it and the frames
    // after it get a sixtieth each, counted on from where it began.
    clock.set_rate(60);
    EXPECT_EQ(clock.rate(), 60);
    EXPECT_EQ(clock.frame_done(105 * ms), 100 * ms + 1'000'000'000 / 60 - 105 * ms);
    for (int i = 2; i < 60; ++i) clock.frame_done(100 * ms + i * 1'000'000'000LL / 60);
    EXPECT_EQ(clock.frame_done(1099 * ms), 1 * ms) << "sixty frames a second, no drift";
    // Asking again for the same rate changes nothing; back at 30 the slots are thirtieths.
    clock.set_rate(60);
    clock.set_rate(30);
    EXPECT_EQ(clock.frame_done(1110 * ms), 1100 * ms + 1'000'000'000 / 30 - 1110 * ms);
}

class Touch : public testing::Test {
  protected:
    platform::TouchGestures touch;
    engine::Input in;

    void tap(double x, double y, std::uint32_t at) {
        touch.down(1, x, y, at, in);
        touch.up(1, x, y, at + 50, in);
    }
};

TEST_F(Touch, DragIsTheLeftButtonFollowingTheFinger) {
    touch.down(7, 100, 200, 0, in);
    EXPECT_TRUE(in.left_pressed);
    EXPECT_TRUE(in.left_held);
    in.clear_edges();
    touch.move(7, 300, 250, in);
    EXPECT_DOUBLE_EQ(in.pointer_x, 300);
    EXPECT_DOUBLE_EQ(in.pointer_y, 250);
    touch.move(8, 900, 900, in);  // a second finger does not steer
    EXPECT_DOUBLE_EQ(in.pointer_x, 300);
    touch.up(7, 310, 260, 500, in);
    EXPECT_TRUE(in.left_released);
    EXPECT_FALSE(in.left_held);
    EXPECT_DOUBLE_EQ(in.pointer_x, 310);
}

// A double tap is two taps, each a left click, and the second also the right button once it
// has ended as a tap.
TEST_F(Touch, DoubleTapIsTwoClicksThenARightPress) {
    tap(500, 400, 1000);
    EXPECT_TRUE(in.left_pressed);
    EXPECT_TRUE(in.left_released);
    EXPECT_FALSE(in.right_pressed);
    in.clear_edges();
    touch.down(1, 520, 410, 1250, in);
    EXPECT_TRUE(in.left_pressed);
    EXPECT_FALSE(in.right_pressed);
    in.clear_edges();
    touch.up(1, 522, 411, 1300, in);
    EXPECT_TRUE(in.left_released);
    EXPECT_TRUE(in.right_pressed);
    // A third tap right after is a fresh first tap, not another right press.
    in.clear_edges();
    tap(520, 410, 1400);
    EXPECT_FALSE(in.right_pressed);
    EXPECT_TRUE(in.left_pressed);
}

// A first touch, then a second one soon after: only a second that is a tap as well, near the
// first, makes the right press; any other second touch is a plain drag that carries the
// pointer all the way.
struct SecondTouch {
    const char* name;
    double first_dx;                 // how far the first touch moves before it lifts
    std::uint32_t first_ms, gap_ms;  // how long it is held; from its end to the second
    double x, y;                     // where the second comes down
    double dx;                       // how far the second moves (in steps) before it lifts
    std::uint32_t held_ms;
    bool right;
};

void PrintTo(const SecondTouch& c, std::ostream* os) {
    *os << c.name;
}

class TouchSecond : public Touch, public testing::WithParamInterface<SecondTouch> {};

TEST_P(TouchSecond, IsARightPressOnlyWhenBothAreTaps) {
    const SecondTouch& c = GetParam();
    touch.down(1, 500, 400, 1000, in);
    touch.move(1, 500 + c.first_dx, 400, in);
    touch.up(1, 500 + c.first_dx, 400, 1000 + c.first_ms, in);
    in.clear_edges();
    const std::uint32_t at = 1000 + c.first_ms + c.gap_ms;
    touch.down(2, c.x, c.y, at, in);
    EXPECT_TRUE(in.left_pressed);
    EXPECT_TRUE(in.left_held);
    for (int i = 1; i <= 4; ++i) {
        touch.move(2, c.x + c.dx * i / 4, c.y, in);
        EXPECT_TRUE(in.left_held);
        EXPECT_DOUBLE_EQ(in.pointer_x, c.x + c.dx * i / 4);
    }
    touch.up(2, c.x + c.dx, c.y, at + c.held_ms, in);
    EXPECT_EQ(in.right_pressed, c.right);
    EXPECT_TRUE(in.left_released);
    EXPECT_DOUBLE_EQ(in.pointer_x, c.x + c.dx);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, TouchSecond,
    testing::Values(SecondTouch{"double_tap", 0, 50, 200, 510, 400, 5, 60, true},
                    // A nudge of the crystal, then a quick grab that drags it 60 px.
                    SecondTouch{"nudge_then_regrab", 20, 150, 100, 520, 400, 60, 250, false},
                    SecondTouch{"second_wanders", 0, 50, 100, 500, 400, 60, 100, false},
                    SecondTouch{"second_held", 0, 50, 100, 500, 400, 0, 301, false},
                    SecondTouch{"too_late", 0, 50, 301, 500, 400, 0, 50, false},
                    SecondTouch{"too_far", 0, 50, 50, 545, 400, 0, 50, false},
                    SecondTouch{"first_was_a_stroke", 60, 100, 50, 560, 400, 0, 50, false},
                    SecondTouch{"first_held", 0, 301, 50, 500, 400, 0, 50, false}),
    [](const testing::TestParamInfo<SecondTouch>& i) { return std::string(i.param.name); });

// Quick taps are each a click: a shop arrow tapped twice steps twice.
TEST_F(Touch, QuickTapsEachClick) {
    int clicks = 0;
    for (std::uint32_t at : {1000u, 1150u, 1300u, 1450u}) {
        in.clear_edges();
        tap(1060, 318, at);
        clicks += in.left_pressed && in.left_released;
    }
    EXPECT_EQ(clicks, 4);
}

// A finger that wanders off and comes back to where it went down made no tap.
TEST_F(Touch, AWanderingTouchIsNoFirstTap) {
    touch.down(1, 100, 100, 0, in);
    touch.move(1, 160, 100, in);
    touch.move(1, 100, 100, in);
    touch.up(1, 100, 100, 100, in);
    in.clear_edges();
    tap(100, 100, 150);
    EXPECT_FALSE(in.right_pressed);
}

TEST_F(Touch, ADragIsNoFirstTap) {
    touch.down(1, 100, 100, 0, in);
    touch.move(1, 400, 100, in);
    touch.up(1, 400, 100, 100, in);
    in.clear_edges();
    touch.down(1, 400, 100, 150, in);
    EXPECT_FALSE(in.right_pressed);
    EXPECT_TRUE(in.left_pressed);
}

// The browser's loop is called once per display frame; the game's 30 Hz must keep real time
// on any display, with every frame shown equally long where the rates divide.
struct Display {
    const char* name;
    double hz;
    double jitter_ms;  // how far each display frame's time strays, either way
    int even_gap;      // display frames between game frames, when it is always the same
};

void PrintTo(const Display& d, std::ostream* os) {
    *os << d.name;
}

class PacerOn : public testing::TestWithParam<Display> {};

TEST_P(PacerOn, KeepsRealTimeForAHundredSeconds) {
    const Display& d = GetParam();
    platform::VsyncPacer pacer(30);
    pacer.start(0);
    std::int64_t frames = 0;
    double worst = 0;
    int since = 0, odd_gaps = 0;
    const auto vsyncs = static_cast<int>(100 * d.hz);
    for (int i = 0; i <= vsyncs; ++i) {
        // A fixed pattern of jitter, spread over its whole range.
        const double jitter = d.jitter_ms * std::sin(i * 2.399963);
        const double now = i * 1000.0 / d.hz + jitter;
        const int n = pacer.due(now);
        ASSERT_LE(n, 1) << "display frame " << i;
        ++since;
        if (n == 1) {
            if (frames > 0 && d.even_gap && since != d.even_gap) ++odd_gaps;
            since = 0;
            // The first frame runs at 0: frame n is due n thirtieths later.
            worst = std::max(worst, std::abs(frames * 1000.0 / 30 - now));
            ++frames;
        }
    }
    // Within one game frame of real time all along, and as many frames as seconds allow.
    EXPECT_LT(worst, 1000.0 / 30);
    EXPECT_NEAR(static_cast<double>(frames), 3001, 1);
    EXPECT_EQ(odd_gaps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PacerOn,
    testing::Values(Display{"exact_60", 60, 0, 2}, Display{"jittery_60", 60, 2, 2},
                    Display{"jittery_59_94", 59.94, 2, 0}, Display{"jittery_120", 120, 1, 4},
                    Display{"jittery_144", 144, 1, 0}, Display{"jittery_50", 50, 2, 0},
                    Display{"jittery_30", 30, 3, 1}),
    [](const testing::TestParamInfo<Display>& i) { return std::string(i.param.name); });

TEST(VsyncPacer, MakesUpAShortStallAndStartsAfreshAfterALongOne) {
    platform::VsyncPacer pacer(30, 3);
    pacer.start(0);
    EXPECT_EQ(pacer.due(0), 1);
    // 100 ms without a display frame: the three frames due are run at once.
    EXPECT_EQ(pacer.due(100), 3);
    EXPECT_EQ(pacer.due(116.7), 0);
    EXPECT_EQ(pacer.due(133.3), 1);
    // Two seconds (a dialog, a stalled tab): one frame, and the clock goes on from there
    // instead of rushing through sixty.
    EXPECT_EQ(pacer.due(2133.3), 1);
    EXPECT_EQ(pacer.due(2150), 0);
    EXPECT_EQ(pacer.due(2166.7), 1);
    EXPECT_EQ(pacer.due(2183.3), 0);
}

TEST(VsyncPacer, ARateChangeTakesTheNextFrameOnItsDeadline) {
    platform::VsyncPacer pacer(30);
    pacer.start(0);
    EXPECT_EQ(pacer.due(0), 1);
    // A room of 60 frames a second comes during the first frame: the next is still due at
    // 33.3 ms, and those after it every 16.7 ms.
    pacer.set_rate(60);
    EXPECT_EQ(pacer.due(16.7), 0);
    std::vector<int> runs;
    for (int i = 2; i <= 8; ++i) runs.push_back(pacer.due(i * 1000.0 / 60));
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
