// The main menu hub `room_choose_choose`: six bobbing buttons, each leading to its
// room, the crystal that follows the pointer, the still captions, and the sponsor page.

#include <cmath>
#include <string>

#include "engine/numbers.h"
#include "engine/world.h"
#include "state/bobbing.h"
#include "state/game_state.h"

namespace menus {

namespace {

const engine::TextStyle label_style{34, engine::white, 1, engine::Align::centre,
                                    engine::Align::centre};

}  // namespace

// Rises 12 px in 60 frames and sinks 12 px in the next 60, for ever; a press leads at once.
struct choose_menu_button : state::bobbing {
    void on_create() override { start_bobbing(60); }
    void on_left_press_self() override { world().goto_room(room()); }
    void on_draw(engine::DrawList& d) override {
        state::bobbing::on_draw(d);
        engine::TextStyle shadow = label_style;
        shadow.color = engine::Rgb{10, 24, 48};
        shadow.alpha = 0.55 * alpha;
        d.text(std::string(label()), x + 2, drawn_y() + 64, shadow);
        engine::TextStyle s = label_style;
        s.alpha = alpha;
        d.text(std::string(label()), x, drawn_y() + 62, s);
    }
    virtual const char* room() const = 0;
    virtual const char* label() const = 0;
};

#define MENU_BUTTON(KIND, ROOM, LABEL)                       \
    struct KIND : choose_menu_button {                       \
        const char* room() const override { return ROOM; }   \
        const char* label() const override { return LABEL; } \
    };                                                       \
    CRYSTAL_KIND(KIND, engine::Entity, "spr_" #KIND)

MENU_BUTTON(choose_shop, "room_choose_shop", "商店");
MENU_BUTTON(choose_map, "room_choose", "关卡");
MENU_BUTTON(choose_settings, "room_settings", "设置");
MENU_BUTTON(choose_chengjiu, "room_achievements", "成就");
MENU_BUTTON(choose_challenge, "room_challenge", "挑战");
MENU_BUTTON(choose_zanzhu, "room_zanzhu", "赞助");

#undef MENU_BUTTON

// The crystal picture that follows the pointer; the cursor itself stays shown.
struct choose_choose_shuijing : engine::Entity {
    void on_create() override { depth = -100; }
    void on_step() override {
        x = world().input().pointer_x;
        y = world().input().pointer_y;
    }
};
CRYSTAL_KIND(choose_choose_shuijing, engine::Entity, "spr_choose_choose_shuijing");

// Still captions; the room gives each placed caption its frame at its start. Frame 0 the
// title, 1 the subtitle, 2 the hint, 3 the version tag, 4 the studio tag.
struct choose_text_cts : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        struct Caption {
            const char* text;
            double size;
            engine::Rgb color;
            double dy;
        };
        static const Caption captions[] = {
            {"水晶之路", 78, engine::white, -4},
            {"选择你的旅程", 28, engine::Rgb{224, 252, 255}, 0},
            {"点击按钮，进入对应页面", 22, engine::Rgb{230, 250, 255}, 0},
            {"版本 1.0", 18, engine::Rgb{220, 240, 255}, 0},
            {"晶石工坊 出品", 18, engine::Rgb{220, 240, 255}, 0},
        };
        const int f = std::isfinite(frame) ? static_cast<int>(std::fmod(frame, 5.0)) : 0;
        const Caption& c = captions[f < 0 ? 0 : f];
        if (f == 0) {
            d.text(c.text, x + 3, y + c.dy + 4,
                   {c.size, engine::Rgb{8, 30, 60}, 0.45 * alpha, engine::Align::centre,
                    engine::Align::centre});
        }
        d.text(c.text, x, y + c.dy,
               {c.size, c.color, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(choose_text_cts, engine::Entity, "spr_choose_text_cts");

// The first five placed entities of the room, in placement order: the five captions.
const engine::RoomStartRegistrar main_menu_frames("room_choose_choose", [](engine::World& w) {
    const double frames[] = {2, 3, 0, 1, 4};
    std::size_t i = 0;
    for (engine::Entity* e : w.all()) {
        if (i == 5) break;
        e->frame = frames[i++];
    }
});

// The sponsor page's panel: a short thank-you; nothing to pay and nothing to open.
struct zanzhu_thanks : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const engine::Rgb ink{236, 250, 255};
        d.text("感谢支持", x, y - 150,
               {56, engine::white, alpha, engine::Align::centre, engine::Align::centre});
        d.text("谢谢你来到水晶之路。", x, y - 60,
               {28, ink, alpha, engine::Align::centre, engine::Align::centre});
        d.text("每一次通关、每一颗钻石，都是对我们最好的鼓励。", x, y - 14,
               {24, ink, alpha, engine::Align::centre, engine::Align::centre});
        d.text("把这个游戏分享给朋友，就是最好的赞助。", x, y + 28,
               {24, ink, alpha, engine::Align::centre, engine::Align::centre});
        d.text(
            "—— 晶石工坊 全体成员", x + 120, y + 110,
            {22, engine::Rgb{190, 230, 255}, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(zanzhu_thanks, engine::Entity, "spr_zanzhu_thanks");

}  // namespace menus
