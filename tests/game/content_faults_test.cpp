// Every game test fails when the content it played met a fault (an unknown kind, route,
// sprite or room), although the game itself only says so on stderr and goes on.

#include <gtest/gtest.h>

#include "engine/error.h"

namespace {

class NoContentFaults : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::take_content_faults(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Faults a test provokes on purpose it takes itself; whatever is left was unexpected.
        for (const std::string& f : engine::take_content_faults())
            ADD_FAILURE() << "content fault: " << f;
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoContentFaults);
    return true;
}();

TEST(ContentFaults, AreKeptEveryTimeButSaidOnceAndTakingEmptiesTheRecord) {
    ::testing::internal::CaptureStderr();
    engine::content_fault("unknown sprite 'spr_nowhere'");
    engine::content_fault("unknown sprite 'spr_nowhere'");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "crystal: unknown sprite 'spr_nowhere'\n");
    EXPECT_EQ(engine::take_content_faults().size(), 2u);
    EXPECT_TRUE(engine::take_content_faults().empty());
}

}  // namespace
