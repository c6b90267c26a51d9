// The skin shop, frame by frame: the index and its pictures, the texts, the buy button's
// counter and the purchase rule with what it saves.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "menus/shop.h"
#include "state/game_state.h"
#include "tests/game/sim_fixture.h"

namespace {

// Where the layout puts the controls a test presses.
constexpr double buy_x = 920, buy_y = 475;
// Both arrows share one height, so a test picks the direction by x alone.
constexpr double right_x = 540, left_x = 120, arrows_y = 630;

// Copies the text commands out of the current draw list in drawing order, skipping the other kinds
// of command. Call it after the frame that is to be examined.
std::vector<engine::TextDraw> texts(sim::Sim& s) {
    std::vector<engine::TextDraw> out;
    for (const auto& c : s.world().draw_list().commands)
        if (const auto* t = std::get_if<engine::TextDraw>(&c)) out.push_back(*t);
    return out;
}

// Compares positions exactly, which works because callers pass the very numbers the text is drawn
// at. The result points into `all`, so the vector must be kept in a variable while it is used; it
// is null if nothing was drawn there.
const engine::TextDraw* text_at(const std::vector<engine::TextDraw>& all, double x, double y) {
    for (const auto& t : all)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

// Presses at (x, y) one tap at a time, ten frames apart, starting at `from`; returns the
// frame after the last press.
long press(std::string& script, long from, double x, double y, int times = 1) {
    // From 2 with three presses, the taps go to frames 2, 12 and 22 and the result is 32, so it
    // can be passed on as the start of the next press.
    for (int i = 0; i < times; ++i, from += 10)
        script +=
            std::to_string(from) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return from;
}

// Reads the field by name through the entity's own description, and throws if there is no such
// field. The view must exist, so call this only inside the shop room and after a frame has run.
double aa(sim::Sim& s) {
    return test::field(*test::first(s, "shop_skins_view"), "aa");
}

// A row of the purchase table: counter and owned are names in the game state, have is the amount
// set before the run, and left is what must remain after the press.
struct Purchase {
    int skin;
    const char* counter;
    double have;
    const char* owned;
    bool buys;
    double left;
};

class ShopPurchase : public ::testing::TestWithParam<Purchase> {};

// Steps to the skin with the right arrow, then presses buy. For skin 3 the arrows use frames 2, 12
// and 22 and the buy press comes in frame 32.
TEST_P(ShopPurchase, BuysOnlyAtOrAbovePriceAndSavesAtOnce) {
    const Purchase c = GetParam();
    test::SaveDir dir;
    auto o = test::options(dir, "room_choose_shop");
    o.sets = {{c.counter, c.have}};
    sim::Sim s(o);
    std::string script;
    const long f = press(script, 2, right_x, arrows_y, c.skin);
    press(script, f, buy_x, buy_y);
    test::script(s, script);
    s.run_until(f);  // the press on the button comes in frame f
    EXPECT_EQ(aa(s), c.skin);
    auto* buy = test::first(s, "shop_skins_buy");
    EXPECT_TRUE(buy->visible);
    s.run_until(f + 1);
    // A reference, not a copy: the checks after later frames read the current values through it.
    const state::GameState& gs = state::g();
    EXPECT_EQ(*gs.find(c.owned), c.buys ? 1 : 0);
    EXPECT_EQ(*gs.find(c.counter), c.left);
    EXPECT_EQ(buy->visible, !c.buys) << "the button goes in the frame of the purchase";
    const std::string file = dir.read();
    if (c.buys) {
        // The owned name is also the tail of steaks_rainbowcat and steaks_nightmare, but their
        // remainders here are 0 or 2, so "= 1" can only match the flag's own line.
        EXPECT_NE(file.find(std::string(c.owned) + " = 1"), std::string::npos) << file;
        EXPECT_NE(file.find(std::string(c.counter) + " = " + std::to_string(int(c.left))),
                  std::string::npos)
            << file;
    } else {
        EXPECT_EQ(file, "") << "a refused purchase saves nothing";
    }
    // A second press never buys twice or takes more.
    test::script(s, std::to_string(f + 12) + " tap 920 475\n");
    // The new script starts at f + 12, later than the current frame f + 1, so its tap is still
    // ahead. After a refusal the button is still shown, and this press has to be refused as well.
    s.run_until(f + 20);
    EXPECT_EQ(*gs.find(c.counter), c.left);
}

// Rows lie at and around the limits: 7 for skins 1 and 2, 12 for skin 3. Exactly the price buys
// and leaves 0, one less is refused, and more leaves the difference, as 9 - 7 = 2 and 19 - 12 = 7.
INSTANTIATE_TEST_SUITE_P(
    Prices, ShopPurchase,
    ::testing::Values(Purchase{1, "steaks_rainbowcat", 7, "rainbowcat", true, 0},
                      Purchase{1, "steaks_rainbowcat", 6, "rainbowcat", false, 6},
                      Purchase{1, "steaks_rainbowcat", 9, "rainbowcat", true, 2},
                      Purchase{2, "steaks_nightmare", 7, "nightmare", true, 0},
                      Purchase{2, "steaks_nightmare", 0, "nightmare", false, 0},
                      Purchase{3, "steaks_xianbei", 12, "mengnan", true, 0},
                      Purchase{3, "steaks_xianbei", 11, "mengnan", false, 11},
                      Purchase{3, "steaks_xianbei", 19, "mengnan", true, 7}));

TEST(Shop, AFragmentOfAnotherKindDoesNotPay) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_choose_shop");
    // Both counters hold 12, enough for the price of skin 3 if the shop looked at the wrong one.
    o.sets = {{"steaks_rainbowcat", 12}, {"steaks_nightmare", 12}};
    sim::Sim s(o);
    std::string script;
    // The inner call writes the three arrow taps first and returns 32, which the outer call uses
    // as the frame of the buy press.
    press(script, press(script, 2, right_x, arrows_y, 3), buy_x, buy_y);
    test::script(s, script);
    s.run_until(60);
    EXPECT_EQ(state::g().mengnan, 0) << "mengnan is paid with steaks_xianbei only";
    EXPECT_EQ(state::g().steaks_rainbowcat, 12);
    EXPECT_EQ(state::g().steaks_nightmare, 12);
}

TEST(Shop, SkinZeroNeverShowsAButtonAndItsPressDoesNothing) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_choose_shop");
    o.sets = {{"steaks_rainbowcat", 30}, {"steaks_nightmare", 30}, {"steaks_xianbei", 30}};
    sim::Sim s(o);
    test::script(s, "3 tap 920 475\n");
    // Looks at each frame from 1 to 10, so a button that flashed up for one frame, before or after
    // the tap, would be caught.
    for (long f = 1; f <= 10; ++f) {
        s.run_until(f);
        EXPECT_FALSE(test::first(s, "shop_skins_buy")->visible) << "frame " << f;
        // The price is drawn with a leading slash, as in "/7", so a text holding one would mean
        // the counter is shown.
        for (const auto& t : texts(s)) EXPECT_EQ(t.text.find('/'), std::string::npos) << t.text;
    }
    EXPECT_EQ(dir.read(), "");
    EXPECT_EQ(state::g().steaks_rainbowcat, 30);
}

TEST(Shop, OwnedSkinsShowNoButtonOnEveryVisit) {
    test::SaveDir dir;
    // The file has to be in place before the Sim is built, so that the run starts with it. The 9
    // fragments would cover the price of 7, so a missing button is down to ownership.
    dir.write("[skinsn]\nrainbowcat = 1\n[steaks]\nsteaks_rainbowcat = 9\n");
    sim::Sim s(test::options(dir, "room_choose_shop"));
    std::string script;
    press(script, 2, right_x, arrows_y);
    test::script(s, script);
    s.run_until(4);
    EXPECT_EQ(aa(s), 1);
    EXPECT_FALSE(test::first(s, "shop_skins_buy")->visible);
    EXPECT_TRUE(test::first(s, "shop_skins_owned")->visible);
}

// The index, its clamp at both ends and the pictures that follow it.
TEST(Shop, ArrowsStepTheSkinAndStopAtBothEnds) {
    struct Step {
        double x;
        int expect;
    };
    // Starts with a left press at 0, goes on pressing right twice after reaching 3, and ends with
    // a second left at 0, so both ends are pushed against.
    const Step steps[] = {{left_x, 0},  {right_x, 1}, {right_x, 2}, {right_x, 3}, {right_x, 3},
                          {right_x, 3}, {left_x, 2},  {left_x, 1},  {left_x, 0},  {left_x, 0}};
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_choose_shop"));
    std::string script;
    long f = 2;
    for (const Step& st : steps) f = press(script, f, st.x, arrows_y);
    test::script(s, script);
    f = 2;
    for (const Step& st : steps) {
        // The first loop scripted the presses at 2, 12, 22 and so on; this one walks the same
        // frames and looks one frame after each press.
        s.run_until(f + 1);
        f += 10;
        const int a = st.expect;
        ASSERT_EQ(aa(s), a) << "after the press of frame " << f - 10;
        EXPECT_EQ(test::first(s, "shop_skins_view")->frame, a);
        auto* mid = test::first(s, "shop_skins_choose_1");
        EXPECT_EQ(mid->frame, a);
        EXPECT_EQ(mid->sx, 0.8);
        auto* l = test::first(s, "shop_skins_choose_left");
        auto* r = test::first(s, "shop_skins_choose_right");
        EXPECT_EQ(l->sx, 0.5);
        EXPECT_EQ(r->sx, 0.5);
        // At index 0 there is no skin to the left and at 3 none to the right, so that neighbour
        // must be hidden; its frame is checked only while it is shown.
        EXPECT_EQ(l->visible, a != 0);
        if (a != 0) {
            EXPECT_EQ(l->frame, a - 1);
        }
        EXPECT_EQ(r->visible, a != 3);
        if (a != 3) {
            EXPECT_EQ(r->frame, a + 1);
        }
    }
}

TEST(Shop, EachSkinShowsItsTextWithoutCarriageReturns) {
    const char* expected[] = {
        "角色名称：水晶\r\n这是一个普通的水晶，普通到打开游戏就送。",
        "角色名称：彩虹猫\r\n喵喵喵喵喵喵喵喵喵喵喵喵喵喵~",
        "角色名称：梦魇\r\n@!$^^%^#$%@^$@#!!$%^$^$#*&^+%$%&#$!@%^&%&$%%^@#%@@#^&*!",
        ("角色名称：猛男\r\n从小练瑜伽的他获得了超人类的柔韧性。\r\n特殊技能：”瑜伽“ "
         "在6秒内判定体积减小。\r\n（电脑端右键使用，手机端双击使用）\r\n（每盘可使用两次）"),
    };
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_choose_shop"));
    std::string script;
    press(script, 5, right_x, arrows_y, 3);
    test::script(s, script);
    s.run_until(1);
    auto* text = test::first(s, "shop_skins_text");
    for (int a = 0; a < 4; ++a) {
        // The taps come at 5, 15 and 25 and the looks at 4, 14, 24 and 34, so each look falls nine
        // frames after a tap, and the first one before any.
        s.run_until(4 + 10 * a);
        ASSERT_EQ(aa(s), a);
        EXPECT_STREQ(menus::shop_skin(a).lines, expected[a]);
        std::string drawn = expected[a];
        // The skin table keeps its lines with CR LF ends. Only the carriage returns are dropped,
        // so the drawn text still breaks at the newlines.
        std::erase(drawn, '\r');
        const auto all = texts(s);
        const auto* t = text_at(all, text->x, text->y);
        ASSERT_NE(t, nullptr) << "skin " << a;
        EXPECT_EQ(t->text, drawn);
        EXPECT_EQ(t->style.color, engine::black);
    }
}

TEST(Shop, TheCounterReadsHaveOverPriceInWhiteAtItsOffsets) {
    struct Case {
        int skin;
        const char* counter;
        double have;
        const char* shown;
        const char* price;
    };
    for (Case c :
         {Case{1, "steaks_rainbowcat", 9, "9", "/7"}, Case{2, "steaks_nightmare", 5, "5", "/7"},
          Case{3, "steaks_xianbei", 4, "4", "/12"}}) {
        test::SaveDir dir;
        auto o = test::options(dir, "room_choose_shop");
        o.sets = {{c.counter, c.have}};
        sim::Sim s(o);
        std::string script;
        press(script, 2, right_x, arrows_y, c.skin);
        test::script(s, script);
        // The last arrow press is in frame 2 + 10 * (skin - 1), so for skin 3 that is 22 and the
        // look at 33 comes well after it.
        s.run_until(3 + 10 * c.skin);
        const auto all = texts(s);
        // Amount and price are two separate texts placed relative to the button: here at (885,
        // 441) and (900, 441).
        const auto* count = text_at(all, buy_x - 35, buy_y - 34);
        const auto* price = text_at(all, buy_x - 20, buy_y - 34);
        ASSERT_NE(count, nullptr) << c.skin;
        ASSERT_NE(price, nullptr) << c.skin;
        EXPECT_EQ(count->text, c.shown);
        EXPECT_EQ(price->text, c.price);
        EXPECT_EQ(count->style.color, engine::white);
        EXPECT_EQ(price->style.color, engine::white);
    }
}

TEST(Shop, TheBigPictureSwingsTwentyPixelsInA200FrameCycleWithoutCreeping) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_choose_shop"));
    s.run_until(1);
    auto* view = test::first(s, "shop_skins_view");
    const double y0 = view->ystart;
    EXPECT_NEAR(view->y, y0 - 0.2, 1e-9) << "moving up from the creation frame";
    std::vector<double> ys;
    // Collects 1049 positions, enough for five full cycles of 200 frames whatever the phase at the
    // start.
    for (long f = 1; f < 1050; ++f) {
        s.run_until(f + 1);
        ys.push_back(view->y);
    }
    // Turning points: where the motion changes sign.
    std::vector<std::size_t> tops, bottoms;
    for (std::size_t i = 1; i + 1 < ys.size(); ++i) {
        // y grows downwards, so a local minimum is the top of the swing. Both comparisons are
        // strict: a position held for two frames would not count as a turning point.
        if (ys[i] < ys[i - 1] && ys[i] < ys[i + 1]) tops.push_back(i);
        if (ys[i] > ys[i - 1] && ys[i] > ys[i + 1]) bottoms.push_back(i);
    }
    ASSERT_GE(tops.size(), 5u);
    ASSERT_GE(bottoms.size(), 5u);
    // Heights are compared with the first top, not the previous one, so a tiny error repeated in
    // each cycle would add up and show.
    for (std::size_t k = 1; k < tops.size(); ++k) {
        EXPECT_EQ(tops[k] - tops[k - 1], 200u);
        EXPECT_NEAR(ys[tops[k]], ys[tops[0]], 1e-6) << "the top stays put, cycle " << k;
    }
    for (std::size_t k = 0; k < bottoms.size(); ++k)
        EXPECT_NEAR(ys[bottoms[k]] - ys[tops[0]], 20, 1e-6);
    // The turn can fall up to one frame's step of 0.2 away from the exact ten pixels.
    EXPECT_NEAR(ys[tops[0]], y0 - 10, 0.2 + 1e-6) << "about ten pixels above its place";
}

}  // namespace
