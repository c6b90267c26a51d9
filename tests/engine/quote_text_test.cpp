// Outside text quoted in a message: one short line, nothing in it that a terminal acts on.
#include <gtest/gtest.h>

#include <string>

#include "engine/text.h"

namespace engine {
namespace {

TEST(QuoteText, EscapesWhatATerminalWouldActOnAndKeepsReadableText) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"room_test", "'room_test'"},
        {"", "''"},
        {"it's a\\b", "'it\\'s a\\\\b'"},
        {"a\nb\rc\td", "'a\\nb\\rc\\td'"},
        {"nul\0x\x1b[31m\x7f"s, "'nul\\x00x\\x1b[31m\\x7f'"},
        {"\xff\xfe"
         "a\0"s,
         "'\\xff\\xfea\\x00'"},                                     // UTF-16 with its mark
        {"\xc0\xaf \xed\xa0\x80", "'\\xc0\\xaf \\xed\\xa0\\x80'"},  // overlong, surrogate
        {"水晶之路", "'水晶之路'"},
        {"a\u202eb\u2028c\ufeffd\u0085", "'a\\u202eb\\u2028c\\ufeffd\\u0085'"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(quote(text), want);
}

TEST(QuoteText, ShowsAtMostItsCharactersThenDots) {
    EXPECT_EQ(quote(std::string(60, 'r')), "'" + std::string(60, 'r') + "'");
    EXPECT_EQ(quote(std::string(100'000, 'r')), "'" + std::string(60, 'r') + "...'");
    EXPECT_EQ(quote("abcdef", 3), "'abc...'");
    // Characters, not bytes: a Chinese name is cut after whole characters.
    std::string name;
    for (int i = 0; i < 70; ++i) name += "水";
    std::string cut;
    for (int i = 0; i < 60; ++i) cut += "水";
    EXPECT_EQ(quote(name), "'" + cut + "...'");
}

TEST(QuoteText, AByteOrderMarkOnlyAtTheStartIsDropped) {
    EXPECT_EQ(without_bom("\xEF\xBB\xBF"
                          "0 down"),
              "0 down");
    EXPECT_EQ(without_bom("0 down"), "0 down");
    EXPECT_EQ(without_bom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(without_bom("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
}

}  // namespace
}  // namespace engine
