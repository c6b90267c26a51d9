// Which parts of the field two frames in a row can differ in.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/render/changes.h"
#include "platform/render/renderer.h"

namespace {

using platform::DrawnBox;
using platform::FieldRect;

// Turns a corner and a size into the two corners that a DrawnBox holds. The key stands for what
// was drawn, so a changed picture needs a new key.
DrawnBox box(std::uint64_t key, double x, double y, double w, double h) {
    return {key, x, y, x + w, y + h};
}

const DrawnBox sky = box(1, 0, 0, 1280, 720);
const DrawnBox a = box(2, 100, 100, 50, 40);
const DrawnBox b = box(3, 600, 300, 20, 20);
// The half pixel tests the snapping: the lower edge is 143.5, grown by 2 to 145.5 and snapped to
// 146. Together with the old box from 98 on, that makes the height of 48 expected below.
const DrawnBox a_moved = box(4, 100, 103.5, 50, 40);
const DrawnBox hidden = box(0, 300, 300, 100, 100);  // drew nothing

struct Case {
    const char* name;
    std::vector<DrawnBox> before, after;
    bool whole;                    // most of the field: drawn whole
    // Compared in order, so they must be listed in the order in which changed_parts returns them.
    std::vector<FieldRect> parts;  // otherwise, the parts drawn again
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ChangedParts : public testing::TestWithParam<Case> {};

// An empty optional means that the field is to be drawn whole, while an empty list means that
// nothing changed; the two must not be confused.
TEST_P(ChangedParts, MarkWhatChangedCameOrWent) {
    const Case& c = GetParam();
    const auto parts = platform::changed_parts(c.before, c.after);
    // Must stop the test on a mismatch, because parts is read below whenever no whole drawing was
    // expected.
    ASSERT_EQ(!parts.has_value(), c.whole);
    if (!parts) return;
    ASSERT_EQ(parts->size(), c.parts.size());
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        const FieldRect& p = (*parts)[i];
        const FieldRect& e = c.parts[i];
        EXPECT_EQ(p, e) << "part " << i << ": " << p.x << "," << p.y << " " << p.w << "x" << p.h;
    }
}

// Boxes grow by two pixels for smoothing and snap outwards to whole pixels.
INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedParts,
    testing::Values(
        Case{"nothing_changed", {sky, a, b}, {sky, a, b}, false, {}},
        Case{"one_moved", {sky, a, b}, {sky, a_moved, b}, false, {{98, 98, 54, 48}}},
        Case{"one_came", {sky, a}, {sky, a, b}, false, {{598, 298, 24, 24}}},
        Case{"one_went", {sky, a, b}, {sky, b}, false, {{98, 98, 54, 44}}},
        // Counts differ: everything between the shared start and end is marked.
        Case{"one_came_before_others", {sky, b}, {sky, a, b}, false, {{98, 98, 54, 44}}},
        Case{"far_apart_stay_apart",
             {sky, a, b},
             {sky, a_moved, box(5, 600, 310, 20, 20)},
             false,
             {{98, 98, 54, 48}, {598, 298, 24, 34}}},
        Case{"what_draws_nothing_marks_nothing",
             {sky, hidden},
             {sky, box(0, 0, 0, 1, 1)},
             false,
             {}},
        Case{"off_the_field_marks_nothing",
             {sky, box(7, -300, -300, 50, 50)},
             {sky, box(8, 2000, 100, 50, 50)},
             false,
             {}},
        Case{
            "edges_are_clamped", {sky, box(9, -10, 700, 40, 40)}, {sky}, false, {{0, 698, 32, 22}}},
        Case{"the_whole_field_changed", {sky, a}, {box(10, 0, 0, 1280, 720), a}, true, {}},
        Case{"a_box_not_a_number_marks_nothing",
             {sky, box(11, std::numeric_limits<double>::quiet_NaN(), 0, 10, 10)},
             {sky},
             false,
             {}}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// All 40 keys differ between the frames, so each pair is a change of its own, and with 25 pixels
// from one to the next the grown boxes do not touch. Still one rectangle is expected: x from 20 -
// 2 = 18 to 995 + 4 + 2 = 1001, which is 983 wide, and y from 50 - 2 = 48 to 56 + 2 = 58, which is
// 10 high.
TEST(ChangedPartsMany, ManySmallChangesBecomeTheRectangleAroundThem) {
    std::vector<DrawnBox> before, after;
    for (int i = 0; i < 40; ++i) {
        before.push_back(box(100 + i, 20.0 + 25 * i, 50, 4, 4));
        after.push_back(box(200 + i, 20.0 + 25 * i, 52, 4, 4));
    }
    const auto parts = platform::changed_parts(before, after);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 1u);
    EXPECT_EQ(parts->front(), (FieldRect{18, 48, 983, 10}));
}

}  // namespace
