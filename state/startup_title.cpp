// Start-up and title: the splash of the first room, the title screen, the back button and the
// exit handler that every screen may hold.

#include "state/startup_title.h"

#include "engine/numbers.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "state/audio.h"
#include "state/bobbing.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace state {

using engine::reached;

// The splash: a blank wait, then two pictures each fading in and out by 0.01 a frame.
struct start_loading : engine::Entity {
    int phase = 1;
    void on_create() override {
        Load();
        frame = 0;
        frame_speed = 0;
        alpha = 0;
        phase = 1;
        timers[0] = 60;
        stop_audio(world());
        play_music(world(), "m_titleroom", true);
        world().system().show_cursor(true);
    }
    void on_timer(int n) override {
        if (n != 0) return;
        // Every rule that still holds fires in the same frame, in this order.
        if (phase == 1 && !reached(alpha, 1) && alpha < 1) step(+0.01);
        if (phase == 1 && reached(alpha, 1)) phase = 2;
        if (phase == 2 && !reached(alpha, 0) && alpha > 0) step(-0.01);
        if (phase == 2 && reached(alpha, 0)) {
            phase = 3;
            frame = 1;
        }
        if (phase == 3 && !reached(alpha, 1) && alpha < 1) step(+0.01);
        if (phase == 3 && reached(alpha, 1)) phase = 4;
        if (phase == 4 && !reached(alpha, 0) && alpha > 0) step(-0.01);
        if (phase == 4 && reached(alpha, 0)) world().goto_room("room_titleroom");
    }
    void on_left_press() override { world().goto_room("room_titleroom"); }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        engine::TextStyle caption{30, engine::Rgb{200, 236, 245}, alpha, engine::Align::centre,
                                  engine::Align::centre};
        if (frame < 1) {
            d.text("晶石工坊 出品", 640, 505, caption);
        } else {
            d.text("水晶之路", 640, 560,
                   {44, engine::white, alpha, engine::Align::centre, engine::Align::centre});
            caption.size = 22;
            d.text("拖动水晶，沿着道路前行", 640, 610, caption);
        }
    }
    void describe(engine::Fields& f) override { f.add("phase", phase); }

  private:
    void step(double by) {
        alpha += by;
        if (reached(alpha, 1)) alpha = 1;
        if (reached(alpha, 0)) alpha = 0;
        timers[0] = 1;
    }
};
CRYSTAL_KIND(start_loading, engine::Entity, "spr_start_loading");

const engine::RoomStartRegistrar loading_start("room_loading",
                                               [](engine::World&) { g().mobile = 1; });

// Mountains scroll left at 60 pixels a second and leave once wholly past the left edge.
struct scrolling_mountains : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        motion(180, 60.0 / 30.0);
    }
    void on_step() override {
        const double right = sprite() ? x + (sprite()->width - sprite()->origin_x) * sx : x;
        if (right < 0) world().remove(*this);
    }
};

struct start_mountains_1 : scrolling_mountains {};
CRYSTAL_KIND(start_mountains_1, engine::Entity, "spr_start_mountains_1");

// Each link of the endless chain makes the next one when it has moved its own width.
struct start_mountains_2 : scrolling_mountains {
    void on_create() override {
        scrolling_mountains::on_create();
        timers[0] = 354 * 60 / 30;
    }
    void on_timer(int n) override {
        if (n == 0) world().create<start_mountains_2>(1280, 577);
    }
};
CRYSTAL_KIND(start_mountains_2, engine::Entity, "spr_start_mountains_2");

// The title emblem, bobbing 24 pixels up and down; the game's name is written across it.
struct start_chengjiu : bobbing {
    void on_create() override { start_bobbing(120); }
    void on_draw(engine::DrawList& d) override {
        bobbing::on_draw(d);
        d.text("水晶之路", x, drawn_y() + 75,
               {84, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(start_chengjiu, engine::Entity, "spr_start_chengjiu");

// The start prompt pulses between full opacity and nearly clear; a press starts the game.
struct start_start : engine::Entity {
    int counter = 40;
    bool fading_in = false;
    void on_create() override {
        frame_speed = 0;
        alpha = 1;
        counter = 40;
        fading_in = false;
        timers[0] = 1;
    }
    void on_timer(int n) override {
        if (n != 0) return;
        if (!fading_in && counter > 0) {
            alpha -= 0.025;
            --counter;
            if (counter == 0) fading_in = true;
        }
        if (fading_in && counter < 40) {
            alpha += 0.025;
            ++counter;
            if (counter == 40) fading_in = false;
        }
        if (counter == 0 || reached(alpha, 0)) alpha = 0;
        if (counter == 40) alpha = 1;
        timers[0] = 1;
    }
    void on_left_press() override {
        world().goto_room("room_choose_choose");
        play_sound(world(), "snd_pass");
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("点击任意处开始", x, y,
               {28, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
    void describe(engine::Fields& f) override {
        f.add("counter", counter);
        f.add("fading_in", fading_in);
    }
};
CRYSTAL_KIND(start_start, engine::Entity, "spr_start_start");

// Back to the main menu from any menu screen, with the title music from its start.
struct back : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override {
        stop_audio(world());
        play_music(world(), "m_titleroom", true);
        world().goto_room("room_choose_choose");
        world().system().show_cursor(true);
    }
};
CRYSTAL_KIND(back, engine::Entity, "spr_back");

// The back key asks whether to leave, under the touch control scheme only.
struct button_end : engine::Entity {
    void on_key_press(engine::Key k) override {
        if (k != engine::Key::backspace || g().mobile != 1) return;
        if (!world().dialogs().question("你确定要离开游戏吗？")) return;
        death_save();
        Save();
        world().system().quit();
    }
};
CRYSTAL_KIND(button_end, engine::Entity);

}  // namespace state
