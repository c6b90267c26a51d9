// The skin picker: an overlay in the first room of every level that freezes the room,
// steps through the skins 0 to 3, shows a lock on a skin not owned, and starts the room with the
// easy or the normal confirm button.

#include <algorithm>
#include <string>

#include "engine/numbers.h"
#include "engine/world.h"
#include "menus/level_select.h"
#include "play/transitions.h"
#include "state/game_state.h"
#include "state/startup_title.h"

namespace menus {

using state::g;

namespace {

constexpr int last_skin = 3;
const char* const skin_names[] = {"水晶", "彩虹猫", "梦魇", "猛男"};

int shown_skin() {
    return engine::clamp_int(g().skins_choose, 0, last_skin);
}

// Skin 0 is always owned; 1 to 3 are bought in the shop.
bool owned(int skin) {
    switch (skin) {
        case 1:
            return g().rainbowcat == 1;
        case 2:
            return g().nightmare == 1;
        case 3:
            return g().mengnan == 1;
        default:
            return true;
    }
}

engine::TextStyle centred(double size, engine::Rgb color, double alpha) {
    return {size, color, alpha, engine::Align::centre, engine::Align::centre};
}

}  // namespace

// Every kind of the picker, so that the confirm removes them all at once.
struct skins_picker_parts : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -500;
    }
};
CRYSTAL_KIND(skins_picker_parts, engine::Entity);

struct skins_choose_bgd : skins_picker_parts {
    void on_create() override {
        skins_picker_parts::on_create();
        depth = -490;
    }
};
CRYSTAL_KIND(skins_choose_bgd, skins_picker_parts, "spr_skins_choose_bgd");

struct skins_choose_text : skins_picker_parts {
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("选择角色", x, y - 4, centred(44, engine::white, alpha));
    }
};
CRYSTAL_KIND(skins_choose_text, skins_picker_parts, "spr_skins_choose_text");

// The large picture of the skin chosen; every appearance starts on the crystal.
struct skins_choose : skins_picker_parts {
    void on_create() override {
        skins_picker_parts::on_create();
        g().skins_choose = 0;
    }
    void on_step() override { frame = shown_skin(); }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const int s = shown_skin();
        d.text(skin_names[s], x, y + 150, centred(36, engine::white, alpha));
        if (!owned(s))
            d.text("未拥有，将使用水晶", x, y + 192,
                   centred(22, engine::Rgb{255, 214, 170}, alpha));
    }
};
CRYSTAL_KIND(skins_choose, skins_picker_parts, "spr_skins_choose");

// The previous and next skins, small and dimmed.
struct skins_neighbour : skins_picker_parts {
    void on_create() override {
        skins_picker_parts::on_create();
        sx = sy = 0.7;
        alpha = 0.55;
        update();
    }
    void on_step() override { update(); }
    virtual int offset() const = 0;

  private:
    void update() {
        const int s = shown_skin() + offset();
        visible = s >= 0 && s <= last_skin;
        if (visible) frame = s;
    }
};

struct skins_choose_left : skins_neighbour {
    int offset() const override { return -1; }
};
CRYSTAL_KIND(skins_choose_left, skins_picker_parts, "spr_skins_choose");

struct skins_choose_right : skins_neighbour {
    int offset() const override { return +1; }
};
CRYSTAL_KIND(skins_choose_right, skins_picker_parts, "spr_skins_choose");

struct skins_left : skins_picker_parts {
    void on_left_press_self() override { g().skins_choose = std::max(0.0, g().skins_choose - 1); }
};
CRYSTAL_KIND(skins_left, skins_picker_parts, "spr_skins_left");

struct skins_right : skins_picker_parts {
    void on_left_press_self() override {
        g().skins_choose = std::min<double>(last_skin, g().skins_choose + 1);
    }
};
CRYSTAL_KIND(skins_right, skins_picker_parts, "spr_skins_right");

// Shown exactly over a skin that is not owned.
struct skins_lock : skins_picker_parts {
    void on_create() override {
        skins_picker_parts::on_create();
        depth = -510;
        update();
    }
    void on_step() override { update(); }

  private:
    void update() {
        const double s = g().skins_choose;
        visible = (s == 1 || s == 2 || s == 3) && !owned(static_cast<int>(s));
    }
};
CRYSTAL_KIND(skins_lock, skins_picker_parts, "spr_skins_lock");

// A confirm button: an unowned skin plays the crystal, the picker leaves, the room starts.
struct skins_confirm : skins_picker_parts {
    void on_left_press_self() override {
        const double s = g().skins_choose;
        if ((s == 1 || s == 2 || s == 3) && !owned(static_cast<int>(s))) g().skins_choose = 0;
        for (auto* e : world().each<skins_picker_parts>()) world().remove(*e);
        // The way back belongs to the picker: in play, a drag that starts in its corner must
        // not leave the level.
        world().remove_all<state::back>();
        g().easy = easy_value();
    }
    // Removing a confirm button gives the room back to the player.
    void on_remove() override {
        world().unfreeze_all();
        world().system().show_cursor(false);
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text(label(), x, y, centred(30, engine::white, alpha));
    }
    virtual double easy_value() const = 0;
    virtual const char* label() const = 0;
};

// The easy confirm; placed last, its creation freezes the rest of the room.
struct skins_complete : skins_confirm {
    void on_create() override {
        skins_confirm::on_create();
        engine::World& w = world();
        w.freeze_all_except(*this);
        w.unfreeze_kind<skins_picker_parts>();
        w.unfreeze_kind<play::jianbian_2>();
        w.unfreeze_kind<state::back>();
        w.system().show_cursor(true);
    }
    double easy_value() const override { return 1; }
    const char* label() const override { return "简单模式"; }
};
CRYSTAL_KIND(skins_complete, skins_picker_parts, "spr_skins_complete");

struct skins_complete_hard : skins_confirm {
    double easy_value() const override { return 0; }
    const char* label() const override { return "普通模式"; }
};
CRYSTAL_KIND(skins_complete_hard, skins_picker_parts, "spr_skins_complete_hard");

}  // namespace menus
