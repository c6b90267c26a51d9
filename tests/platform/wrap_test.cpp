// Line breaking with a fixed-width measure: every character is 10 wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/wrap.h"

namespace {

// Checks platform::wrap_lines against a table in which each case gives a text, a width limit and
// the exact lines expected. This function is passed in as the measure, so the results depend on no
// font.
double count_chars(std::string_view s) {
    double n = 0;
    for (unsigned char c : s) {
        // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so the three bytes of 路 add
        // 10, not 30.
        if ((c & 0xC0) != 0x80) n += 10;
    }
    return n;
}

struct WrapCase {
    const char* name;
    const char* text;
    // In the units of the measure: 30 holds three characters, and 0 turns wrapping off so that
    // only newlines split.
    double width;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrap : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAsExpected) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(platform::wrap_lines(c.text, c.width, count_chars), c.lines);
}

// Punctuation may break the limit or leave room unused. At width 20, "你好，" measures 30 but stays
// whole, because a closing mark may not start a line. At width 40, "一二三《" would fit exactly, yet
// the opening mark moves down to join what it opens.
INSTANTIATE_TEST_SUITE_P(
    Lines, Wrap,
    testing::Values(WrapCase{"no_width_keeps_lines",
                             "道路很长的一行文字\n第二行",
                             0,
                             {"道路很长的一行文字", "第二行"}},
                    WrapCase{
                        "cjk_by_characters", "水晶之路是一条路", 30, {"水晶之", "路是一", "条路"}},
                    WrapCase{"exact_fit_stays", "水晶之", 30, {"水晶之"}},
                    WrapCase{"latin_at_spaces", "the road is long", 80, {"the road", "is long"}},
                    WrapCase{"long_word_by_characters", "abcdefgh ij", 40, {"abcd", "efgh", "ij"}},
                    WrapCase{"closing_mark_hangs", "你好，世界。", 20, {"你好，", "世界。"}},
                    WrapCase{"newline_restarts_width", "一二\n三四五", 30, {"一二", "三四五"}},
                    WrapCase{"empty_lines_kept", "上\n\n下", 30, {"上", "", "下"}},
                    WrapCase{"wider_than_limit_still_placed", "路", 5, {"路"}},
                    WrapCase{"mixed_text", "第1关 go 水晶", 40, {"第1关", "go 水", "晶"}},
                    WrapCase{"latin_word_after_cjk_kept_whole",
                             "水晶之路。Drag it",
                             60,
                             {"水晶之路。", "Drag", "it"}},
                    WrapCase{"opening_mark_moves_down", "一二三《路》", 40, {"一二三", "《路》"}}),
    [](const testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

}  // namespace
