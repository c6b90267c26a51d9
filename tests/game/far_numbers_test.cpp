// Numbers far outside int's range where the game reads one as a whole number: a frame of
// 1e300 from a layout, a field, a game-state value. Each is held to its range (or wrapped)
// while still a double, so the screen shows the nearest sensible thing; converting first is
// undefined, and the sanitizer build stops on it.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/sprite.h"
#include "menus/level_select.h"
#include "play/skins.h"
#include "state/game_state.h"
#include "tests/game/sim_fixture.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

// A number to set: a field (or `frame`) of the first entity of `kind`, or a game-state value
// when `kind` is null.
struct Setting {
    const char* kind;
    const char* name;
    double value;
};

struct FarCase {
    const char* what;
    const char* room;
    double lech;  // the level played, 0 for a menu
    std::vector<Setting> settings;
    // The entity drawn on its own (so no step can overwrite the number first); null: the
    // next whole frame is run and drawn.
    const char* drawn;
    std::string shows;  // a text drawn
};

void apply(sim::Sim& s, const Setting& set) {
    if (!set.kind) {
        double* v = state::g().find(set.name);
        ASSERT_NE(v, nullptr) << set.name;
        *v = set.value;
        return;
    }
    engine::Entity* e = test::first(s, set.kind);
    if (!e) e = &s.world().create(test::kind(set.kind), 640, 360);
    if (std::string(set.name) == "frame") {
        e->frame = set.value;
        return;
    }
    if (std::string(set.name) == "alpha") {
        e->alpha = set.value;
        return;
    }
    engine::Fields f;
    e->describe(f);
    const auto* field = f.find(set.name);
    ASSERT_TRUE(field && field->d) << set.kind << " has no number " << set.name;
    *field->d = set.value;
}

std::vector<std::string> drawn_texts(const engine::DrawList& d) {
    std::vector<std::string> out;
    for (const auto& c : d.commands)
        if (const auto* t = std::get_if<engine::TextDraw>(&c)) out.push_back(t->text);
    return out;
}

void PrintTo(const FarCase& c, std::ostream* os) {
    *os << c.what;
}

class FarNumbers : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarNumbers, AreHeldToTheirRangeBeforeBecomingWhole) {
    const FarCase& c = GetParam();
    test::SaveDir dir;
    auto o = test::options(dir, c.room);
    if (c.lech != 0) o.sets.emplace_back("lech", c.lech);
    sim::Sim s(o);
    s.frame();
    for (const Setting& set : c.settings) apply(s, set);
    if (HasFatalFailure()) return;
    std::vector<std::string> texts;
    if (c.drawn) {
        engine::Entity* e = test::first(s, c.drawn);
        ASSERT_NE(e, nullptr) << c.drawn;
        engine::DrawList d;
        e->on_draw(d);
        texts = drawn_texts(d);
    } else {
        s.frame();
        texts = drawn_texts(s.world().draw_list());
    }
    bool found = false;
    for (const std::string& t : texts) found = found || t.find(c.shows) != std::string::npos;
    std::string all;
    for (const std::string& t : texts) all += " [" + t + "]";
    EXPECT_TRUE(found) << c.what << ": no text with '" << c.shows << "' among" << all;
}

// 2^40 + 3 lies past int's range and leaves 4 over 5: the fifth caption.
constexpr double past_int_range = 1099511627779.0;

INSTANTIATE_TEST_SUITE_P(
    Table, FarNumbers,
    ::testing::Values(FarCase{"sign plate, a frame past the last",
                              "room_choose",
                              0,
                              {{"choose_sign_text", "frame", 1e300}},
                              "choose_sign_text",
                              "敬请期待"},
                      FarCase{"sign plate, a frame before the first",
                              "room_choose",
                              0,
                              {{"choose_sign_text", "frame", -1e300}},
                              "choose_sign_text",
                              "简单"},
                      FarCase{"sign plate, no number",
                              "room_choose",
                              0,
                              {{"choose_sign_text", "frame", nan}},
                              "choose_sign_text",
                              "简单"},
                      FarCase{"caption frame wraps past int's range",
                              "room_choose_choose",
                              0,
                              {{"choose_text_cts", "frame", past_int_range}},
                              "choose_text_cts",
                              "晶石工坊 出品"},
                      FarCase{"caption frame far below",
                              "room_choose_choose",
                              0,
                              {{"choose_text_cts", "frame", -1e300}},
                              "choose_text_cts",
                              "水晶之路"},
                      FarCase{"caption frame endless",
                              "room_choose_choose",
                              0,
                              {{"choose_text_cts", "frame", inf}},
                              "choose_text_cts",
                              "水晶之路"},
                      FarCase{"achievement page",
                              "room_achievements",
                              0,
                              {{"chengjiu_init", "shunxu", 1e300}},
                              "chengjiu_init",
                              "第 2147483647 / 2 页"},
                      FarCase{"achievement fragment count",
                              "room_achievements",
                              0,
                              {{nullptr, "steaks_xianbei", 1e300}},
                              "chengjiu_init",
                              "猛男 2147483647"},
                      FarCase{
                          "shop index and fragment count",
                          "room_choose_shop",
                          0,
                          {{"shop_skins_view", "aa", 1e300}, {nullptr, "steaks_xianbei", 1e300}},
                          nullptr,
                          "消耗 12 个猛男碎片"},
                      FarCase{"shop fragment count far below",
                              "room_choose_shop",
                              0,
                              {{"shop_skins_view", "aa", 3}, {nullptr, "steaks_xianbei", -1e300}},
                              nullptr,
                              "-2147483648"},
                      FarCase{"skin picker choice",
                              "room_level_beginning_1",
                              1,
                              {{nullptr, "skins_choose", 1e300}},
                              "skins_choose",
                              "猛男"},
                      FarCase{"death count",
                              "room_level_beginning_2",
                              1,
                              {{nullptr, "death", 1e300}, {"gameover", "alpha", 1}},
                              "gameover",
                              "死亡次数：2147483647"},
                      FarCase{"challenge progress",
                              "room_challenge",
                              0,
                              {{nullptr, "cl_dark", 1e300}},
                              "challenge_button_dark",
                              "开始挑战"}),
    [](const ::testing::TestParamInfo<FarCase>& info) {
        std::string name;
        bool up = true;
        for (const char* p = info.param.what; *p; ++p) {
            const char ch = *p;
            if (ch == ' ' || ch == ',' || ch == '\'') {
                up = true;
            } else {
                name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                up = false;
            }
        }
        return name;
    });

// The level select's card index, which the sign, the badges and the arrows all read.
TEST(FarNumbers, CardIndex) {
    const struct {
        double a;
        int card;
    } cases[] = {{1e300, menus::card_count - 1},
                 {-1e300, 0},
                 {inf, menus::card_count - 1},
                 {nan, 0},
                 {2.5, 2}};
    for (const auto& c : cases) EXPECT_EQ(menus::clamp_card(c.a), c.card) << c.a;
}

// The crystal of a skin number no skin has wears the plain crystal, and a trail phase far out
// of 1..3 leaves the first phase's trail and starts the cycle again.
TEST(FarNumbers, CrystalSkinAndTrailPhase) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_2", 1, {{"skins_choose", 1e300}});
    s->run_until(3);
    engine::Entity* crystal = test::first(*s, "game_crystal");
    ASSERT_NE(crystal, nullptr);
    ASSERT_NE(crystal->sprite(), nullptr);
    EXPECT_EQ(crystal->sprite()->name, play::skin_sprite(play::crystal_skin, false));

    state::g().skins_choose = play::nightmare_skin;
    const int trails = test::count(*s, "skins_nightmare_tail");
    engine::Fields f;
    crystal->describe(f);
    *f.find("bb")->d = 1e300;
    s->frame();
    EXPECT_GT(test::count(*s, "skins_nightmare_tail"), trails);
    const double bb = test::field(*crystal, "bb");
    EXPECT_TRUE(bb >= 1 && bb <= 3) << bb;
}

}  // namespace
