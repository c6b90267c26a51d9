// The skin shop: the skin shown, its pictures and text, the arrows and the buy button.

#include "menus/shop.h"

#include <algorithm>
#include <string>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "state/bobbing.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace menus {

namespace {

using state::GameState;

// The position in this table is the skin's index, and fragment_names and the card frames use the
// same order. The first row has null members, which marks a skin that has no price and no counter
// to read.
const ShopSkin skins[shop_skin_count] = {
    {"角色名称：水晶\r\n这是一个普通的水晶，普通到打开游戏就送。", nullptr, nullptr, 0},
    {"角色名称：彩虹猫\r\n喵喵喵喵喵喵喵喵喵喵喵喵喵喵~", &GameState::rainbowcat,
     &GameState::steaks_rainbowcat, 7},
    {"角色名称：梦魇\r\n@!$^^%^#$%@^$@#!!$%^$^$#*&^+%$%&#$!@%^&%&$%%^@#%@@#^&*!",
     &GameState::nightmare, &GameState::steaks_nightmare, 7},
    {"角色名称：猛男\r\n从小练瑜伽的他获得了超人类的柔韧性。\r\n特殊技能：”瑜伽“ "
     "在6秒内判定体积减小。\r\n（电脑端右键使用，手机端双击使用）\r\n（每盘可使用两次）",
     &GameState::mengnan, &GameState::steaks_xianbei, 12},
};

// What the player calls each skin's fragments.
const char* const fragment_names[shop_skin_count] = {"", "彩虹猫碎片", "梦魇碎片", "猛男碎片"};

// The arrows move the index by whole steps without checking the ends, so it can arrive here as -1
// or 4; these become 0 and 3.
int clamp_aa(double aa) {
    return engine::clamp_int(aa, 0, 3);
}

// Goes through an integer because std::to_string on a double prints six decimals: 7 would show as
// "7.000000".
std::string whole(double v) {
    return std::to_string(engine::clamp_int(v));
}

// The null test must come first: the crystal has no flag, and reading state through a null member
// pointer is undefined.
bool owned(int aa) {
    const ShopSkin& s = shop_skin(aa);
    return !s.owned || state::g().*s.owned == 1;
}

}  // namespace

// Returns a reference into the constant table, so it stays valid for the whole run. An index of -1
// gives the crystal, 9 the last skin.
const ShopSkin& shop_skin(int aa) {
    return skins[std::clamp(aa, 0, shop_skin_count - 1)];
}

// Works on its own copy, so the table's text keeps its "\r\n" pairs. The pointer must not be null.
std::string shop_drawn_text(const char* lines) {
    std::string out(lines);
    std::erase(out, '\r');
    return out;
}

// The large bobbing picture; it holds the shop's index `aa`.
struct shop_skins_view : state::bobbing {
    // Written from outside by step_aa, so between a press and the next step it may lie outside
    // 0..3. Other entities read it through shown(), which clamps.
    double aa = 0;
    void on_create() override {
        aa = 0;
        start_bobbing(100);
        timers[0] = 50;  // the first rise is half as long, so it bobs about its place
    }
    void on_step() override {
        // The clamped value is stored back, not just used for the frame. Otherwise three presses
        // on the left arrow at 0 would leave -3, and the right arrow would seem dead until it had
        // made up the difference.
        aa = clamp_aa(aa);
        frame = aa;
    }
    void describe(engine::Fields& f) override { f.add("aa", aa); }
};
CRYSTAL_KIND(shop_skins_view, engine::Entity, "spr_shop_skins");

namespace {

// The skin shown, as every companion of the view reads it.
int shown(const engine::World& w) {
    // Clamps again because a press may have moved the index before the view's own step has pulled
    // it back. Without a view in the room the crystal is reported.
    const auto* view = w.first<shop_skins_view>();
    return view ? clamp_aa(view->aa) : 0;
}

// Leaves the range to the view's next step, and does nothing when the room has no view.
void step_aa(engine::World& w, double by) {
    if (auto* view = w.first<shop_skins_view>()) view->aa += by;
}

}  // namespace

struct shop_skins_text : engine::Entity {
    void on_draw(engine::DrawList& d) override {
        d.text(shop_drawn_text(shop_skin(shown(world())).lines), x, y,
               {26, engine::black, alpha, engine::Align::start, engine::Align::start, 540});
    }
};
CRYSTAL_KIND(shop_skins_text, engine::Entity);

// A card of the row: its frame, and inside it the skin's own picture.
struct shop_card : engine::Entity {
    void on_draw(engine::DrawList& d) override {
        // The card goes into the draw list before the skin, so the skin lies on top of it. If the
        // card sprite is not found, the skin is still drawn.
        if (const engine::Sprite* card = world().sprite("spr_shop_card")) {
            engine::SpriteDraw c;
            c.sprite = card;
            c.x = x;
            c.y = y;
            c.sx = sx;
            c.sy = sy;
            c.alpha = alpha;
            d.sprite(c);
        }
        // The skin is scaled relative to its card: on the middle card at 0.8 it is drawn at 0.592,
        // on a side card at 0.5 it is drawn at 0.37.
        engine::SpriteDraw skin;
        skin.sprite = sprite();
        skin.frame = drawn_frame();
        skin.x = x;
        skin.y = y;
        skin.sx = sx * 0.74;
        skin.sy = sy * 0.74;
        skin.alpha = alpha;
        if (skin.sprite) d.sprite(skin);
    }
};

struct shop_skins_choose_1 : shop_card {
    void on_create() override {
        frame_speed = 0;
        sx = sy = 0.8;
    }
    void on_step() override { frame = shown(world()); }
};
CRYSTAL_KIND(shop_skins_choose_1, engine::Entity, "spr_shop_skins_card");

struct shop_skins_choose_left : shop_card {
    void on_create() override {
        frame_speed = 0;
        sx = sy = 0.5;
    }
    void on_step() override {
        const int aa = shown(world());
        // The crystal has no left neighbour. While hidden the card keeps its old frame, so the
        // frame never becomes -1.
        visible = aa != 0;
        if (visible) frame = aa - 1;
    }
};
CRYSTAL_KIND(shop_skins_choose_left, engine::Entity, "spr_shop_skins_card");

struct shop_skins_choose_right : shop_card {
    void on_create() override {
        frame_speed = 0;
        sx = sy = 0.5;
    }
    void on_step() override {
        const int aa = shown(world());
        // 3 is the last index of the table. This test, the right arrow's and the bound in clamp_aa
        // must change together when a skin is added.
        visible = aa != 3;
        if (visible) frame = aa + 1;
    }
};
CRYSTAL_KIND(shop_skins_choose_right, engine::Entity, "spr_shop_skins_card");

// The arrows dim at the ends of the row, where a press changes nothing.
struct shop_skins_left : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override { step_aa(world(), -1); }
    // Only the look changes at the end of the row; the press still subtracts 1 and the view's step
    // takes it back.
    void on_step() override { alpha = shown(world()) == 0 ? 0.35 : 1; }
};
CRYSTAL_KIND(shop_skins_left, engine::Entity, "spr_shop_arrow");

struct shop_skins_right : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override { step_aa(world(), +1); }
    void on_step() override { alpha = shown(world()) == 3 ? 0.35 : 1; }
};
CRYSTAL_KIND(shop_skins_right, engine::Entity, "spr_shop_arrow");

// Shown only for a skin not owned yet; draws its fragment counter against the price.
struct shop_skins_buy : engine::Entity {
    void on_create() override { frame_speed = 0; }
    // Tested anew every step, so the button comes and goes as the arrows move the index.
    void on_step() override { visible = !owned(shown(world())); }
    void on_left_press_self() override {
        const int aa = shown(world());
        const ShopSkin& s = shop_skin(aa);
        // The order matters: the crystal's null pointers are caught before anything is read
        // through them. With a price of 7, a count of 7 buys and leaves 0, while 6 returns here.
        if (!s.owned || state::g().*s.owned != 0 || state::g().*s.counter < s.price) return;
        state::g().*s.owned = 1;
        state::g().*s.counter -= s.price;
        // Hides the button at once instead of at its next step. The save comes last so that it
        // holds both the new flag and the reduced count.
        visible = false;
        state::Save();
    }
    void on_draw(engine::DrawList& d) override {
        const int aa = shown(world());
        const ShopSkin& s = shop_skin(aa);
        // The crystal has no counter; leaving here keeps the read below from going through a null
        // member pointer.
        if (!s.counter) return;
        draw_self(d);
        const double have = state::g().*s.counter;
        const std::string count = whole(have);
        // A one-digit count starts at x - 35; longer ones grow to the left so they never run
        // into the price.
        const double digit = 13.5;
        // Each digit beyond the first moves the start 13.5 to the left: "7" starts at x - 35, "12"
        // at x - 48.5, "123" at x - 62.
        const double left = x - 35 - digit * static_cast<double>(count.size() - 1);
        const engine::TextStyle white{24, engine::white, alpha};
        d.text(count, left, y - 34, white);
        d.text("/" + std::to_string(s.price), x - 20, y - 34, white);
        d.text("购买", x, y + 22,
               {28, engine::white, alpha, engine::Align::centre, engine::Align::centre});
        const engine::TextStyle hint{20, engine::Rgb{190, 232, 240}, alpha, engine::Align::centre,
                                     engine::Align::start};
        // With 5 fragments against a price of 7 the hint says 2 are missing; from 7 on it names
        // the cost instead.
        if (have < s.price) {
            d.text("还差 " + whole(s.price - have) + " 个" + fragment_names[aa], x, y + 66, hint);
            d.text("碎片可在关卡、成就和挑战中获得", x, y + 94, hint);
        } else {
            d.text("消耗 " + std::to_string(s.price) + " 个" + fragment_names[aa], x, y + 66, hint);
        }
    }
};
CRYSTAL_KIND(shop_skins_buy, engine::Entity, "spr_shop_buy");

// Stands where the buy button would: says the skin is already the player's.
struct shop_skins_owned : engine::Entity {
    void on_create() override { frame_speed = 0; }
    // The exact opposite of the buy button's test on the same index, so once both have stepped one
    // of the two is shown. After a purchase this plate appears at its next step.
    void on_step() override { visible = owned(shown(world())); }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        // Index 0 is the crystal, which was never bought and so gets its own wording.
        const bool first = shown(world()) == 0;
        d.text(first ? "默认角色" : "已拥有", x + 14, y - 2,
               {28, engine::Rgb{12, 40, 58}, alpha, engine::Align::centre, engine::Align::centre});
        d.text(
            "在关卡开始时选择此皮肤", x, y + 66,
            {20, engine::Rgb{190, 232, 240}, alpha, engine::Align::centre, engine::Align::start});
    }
};
CRYSTAL_KIND(shop_skins_owned, engine::Entity, "spr_shop_owned");

// The page heading.
struct shop_title : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("皮肤商店", x, y,
               {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(shop_title, engine::Entity, "spr_page_title");

}  // namespace menus
