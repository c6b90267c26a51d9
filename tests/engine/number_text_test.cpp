// Numbers in content text: the strtod reading the browser build uses must take and refuse
// exactly what the from_chars reading of the desktop builds does.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/text.h"

namespace engine {
namespace {

struct NumberCase {
    std::string text;
    std::optional<double> expected;
};

TEST(NumberTextTest, StrtodReadingMatchesFromChars) {
    const std::vector<NumberCase> cases = {
        {"0", 0},
        {"42", 42},
        {"-3.5", -3.5},
        {"+2", 2},
        {".5", 0.5},
        {"-.25", -0.25},
        {"5.", 5},
        {"1e3", 1000},
        {"2.5E-2", 0.025},
        {"1e+2", 100},
        {"0.1", 0.1},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"++1", std::nullopt},

        {"-+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"1e5e3", std::nullopt},
        {"1-2", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(parse_number(c.text), c.expected);
        EXPECT_EQ(parse_number_strtod(c.text), c.expected);
    }
}

}  // namespace
}  // namespace engine
