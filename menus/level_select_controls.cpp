// The level select's controls: the four arrows with their 30-frame press lock and
// hue glide, the swinging signpost with its plate, and the easy toggle.

#include <algorithm>
#include <string>

#include "engine/numbers.h"
#include "menus/level_select.h"
#include "state/game_state.h"

namespace menus {

using state::g;

// The plate hanging under the sign; every frame it shows the plate frame of the card shown.
struct choose_sign_text : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        frame = card_info(shown_card(world())).plate_frame;
    }
    void on_step() override { frame = card_info(shown_card(world())).plate_frame; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        static const char* const words[] = {"简单", "普通", "困难", "极难", "敬请期待"};
        const int f = engine::clamp_int(frame, 0, 4);
        d.text(words[f], x, y + 34,
               {f == 4 ? 26.0 : 32.0, engine::Rgb{255, 246, 226}, alpha, engine::Align::centre,
                engine::Align::centre});
    }
};
CRYSTAL_KIND(choose_sign_text, engine::Entity, "spr_choose_sign_text");

// 16 frames 5 degrees a frame counter-clockwise, a frame's pause, 16 frames back, then the
// angle is set to 0 and a new plate hangs at (1061, 446).
struct choose_sign : engine::Entity {
    int counter = 0;
    void on_create() override {
        frame_speed = 0;
        counter = 0;
    }
    void on_timer(int n) override {
        if (n != 0) return;
        ++counter;
        if (counter <= 16) {
            angle += 5;
        } else if (counter >= 18 && counter <= 33) {
            angle -= 5;
        } else if (counter >= 34) {
            angle = 0;
            counter = 0;
            world().create<choose_sign_text>(1061, 446);
            return;
        }
        timers[0] = 1;
    }
    void describe(engine::Fields& f) override { f.add("counter", counter); }
};
CRYSTAL_KIND(choose_sign, engine::Entity, "spr_choose_sign");

// An arrow: a press while `press` is 0 changes the card, removes the plate, swings the sign,
// starts a card change and the hue glide, and locks the arrows for 30 frames.
struct choose_arrow : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        g().press = 0;
    }
    void on_left_press_self() override {
        if (g().press != 0) return;
        auto* view = world().first<choose_level_view>();
        if (!view) return;
        g().press = 1;
        view->a = std::clamp(target(view->card()), 0, card_count - 1);
        world().remove_all<choose_sign_text>();
        if (auto* sign = world().first<choose_sign>()) sign->timers[0] = 1;
        view->start_change();
        timers[0] = 1;
        timers[1] = 30;
    }
    void on_timer(int n) override {
        if (n == 0) glide();
        if (n == 1) g().press = 0;
    }
    virtual int target(int card) const = 0;

  private:
    // 5 hue steps a frame toward the target of the card shown now.
    void glide() {
        const double goal = card_info(shown_card(world())).hue;
        bool moved = false;
        if (g().bgdc > goal) {
            g().bgdc -= 5;
            moved = true;
        }
        if (g().bgdc < goal) {
            g().bgdc += 5;
            moved = true;
        }
        if (moved) timers[0] = 1;
    }
};

struct choose_left : choose_arrow {
    int target(int card) const override { return card - 1; }
};
CRYSTAL_KIND(choose_left, engine::Entity, "spr_choose_left");

struct choose_right : choose_arrow {
    int target(int card) const override { return card + 1; }
};
CRYSTAL_KIND(choose_right, engine::Entity, "spr_choose_right");

struct choose_skip_left : choose_arrow {
    int target(int) const override { return 0; }
};
CRYSTAL_KIND(choose_skip_left, engine::Entity, "spr_choose_skip_left");

struct choose_skip_right : choose_arrow {
    int target(int) const override { return card_count - 1; }
};
CRYSTAL_KIND(choose_skip_right, engine::Entity, "spr_choose_skip_right");

void remove_arrows(engine::World& w) {
    w.remove_all<choose_left>();
    w.remove_all<choose_right>();
    w.remove_all<choose_skip_left>();
    w.remove_all<choose_skip_right>();
}

// Easy mode on or off; the picture follows `easy` every frame.
struct easy_choose : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_step() override { set_sprite(g().easy == 1 ? "spr_easy_choose" : "spr_hard_choose"); }
    void on_left_press_self() override { g().easy = g().easy == 1 ? 0 : 1; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const bool on = g().easy == 1;
        d.text("简单模式", x - 30, y,
               {26, engine::white, alpha, engine::Align::centre, engine::Align::centre});
        // The word sits in the switch's track, on the side the knob left free.
        d.text(on ? "开" : "关", on ? x + 65 : x + 93, y - 1,
               {16, on ? engine::Rgb{10, 60, 30} : engine::Rgb{220, 228, 245}, alpha,
                engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(easy_choose, engine::Entity, "spr_hard_choose");

}  // namespace menus
