// Frame pacing and touch gestures, driven by explicit times: no clock, no sleeps.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/input.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/touch.h"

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

TEST_F(Touch, DoubleTapIsARightPressOnly) {
    tap(500, 400, 1000);
    in.clear_edges();
    touch.down(1, 520, 410, 1250, in);
    EXPECT_TRUE(in.right_pressed);
    EXPECT_FALSE(in.left_pressed);
    EXPECT_FALSE(in.left_held);
    touch.up(1, 520, 410, 1300, in);
    EXPECT_FALSE(in.left_released);
    // A third tap right after is a fresh first tap, not another right press.
    in.clear_edges();
    touch.down(1, 520, 410, 1400, in);
    EXPECT_FALSE(in.right_pressed);
    EXPECT_TRUE(in.left_pressed);
}

struct SecondTap {
    const char* name;
    double x, y;
    std::uint32_t at;
};

void PrintTo(const SecondTap& c, std::ostream* os) {
    *os << c.name;
}

class TouchNotDouble : public Touch, public testing::WithParamInterface<SecondTap> {};

TEST_P(TouchNotDouble, IsAnotherLeftPress) {
    tap(500, 400, 1000);
    in.clear_edges();
    const SecondTap& s = GetParam();
    touch.down(1, s.x, s.y, s.at, in);
    EXPECT_FALSE(in.right_pressed);
    EXPECT_TRUE(in.left_pressed);
}

INSTANTIATE_TEST_SUITE_P(Gestures, TouchNotDouble,
                         testing::Values(SecondTap{"too_late", 500, 400, 1050 + 301},
                                         SecondTap{"too_far", 545, 400, 1100}),
                         [](const testing::TestParamInfo<SecondTap>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Touch, ADragIsNoFirstTap) {
    touch.down(1, 100, 100, 0, in);
    touch.move(1, 400, 100, in);
    touch.up(1, 400, 100, 100, in);
    in.clear_edges();
    touch.down(1, 400, 100, 150, in);
    EXPECT_FALSE(in.right_pressed);
    EXPECT_TRUE(in.left_pressed);
}

}  // namespace
