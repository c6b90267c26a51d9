// The help page: how to play, in a few panels, and the way back to the settings.

#include "engine/sprite.h"
#include "engine/world.h"

namespace menus {

namespace {

struct HelpEntry {
    const char* heading;
    const char* text;
};

// One panel each, in the order a new player needs them.
const HelpEntry help_entries[] = {
    {"移动水晶",
     "按住鼠标左键或手指在屏幕任意处拖动：指针移动多远，水晶就移动多远，它不会跳到指针所在处。"},
    {"沿着道路走", "水晶一旦离开道路就会碎裂。道路会出现、消失、移动、旋转和闪烁，看准时机再走。"},
    {"皮肤技能", "部分皮肤带有技能：电脑端按鼠标右键，手机端双击屏幕即可使用。"},
    {"云梯标记", "云朵皮肤的技能会放出一个标记：用方向键移动它，按回车键在那里放下云朵道路。"},
    {"离开与全屏", "退格键（手机为返回键）询问是否离开游戏；F11 或 Alt+回车 切换全屏。"},
};

}  // namespace

// The panels of the help page, one under the other from the entity's position.
struct help_page : engine::Entity {
    static constexpr double spacing = 104;
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        const engine::Sprite* panel = world().sprite("spr_help_panel");
        int i = 0;
        for (const HelpEntry& e : help_entries) {
            const double py = y + spacing * i;
            if (panel) d.sprite({panel, i, x, py, 1, 1, 0, alpha, engine::white});
            d.text(e.heading, x - 400, py,
                   {26, engine::white, alpha, engine::Align::start, engine::Align::centre});
            d.text(e.text, x - 225, py,
                   {21, engine::Rgb{200, 236, 245}, alpha, engine::Align::start,
                    engine::Align::centre, 700});
            ++i;
        }
    }
};
CRYSTAL_KIND(help_page, engine::Entity);

// Back to the settings page, where the help was opened from.
struct help_to_settings : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override { world().goto_room("room_settings"); }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("返回设置", x + 18, y,
               {26, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(help_to_settings, engine::Entity, "spr_help_back");

struct help_title : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("操作帮助", x, y,
               {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(help_title, engine::Entity, "spr_page_title");

}  // namespace menus
