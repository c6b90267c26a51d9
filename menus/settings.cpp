// The settings page: four options, each a label and a switch that flip it, the album link and
// the way to the help page.

#include <string_view>

#include "engine/world.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"
#include "state/replay_store.h"

namespace menus {

// The game's music album; a fixed page of our own.
constexpr const char* album_url = "https://crystalroad.example/album";

namespace {

using state::GameState;

// Flips one option at once and saves; music also starts or silences the game.
void flip(engine::World& w, double GameState::*option) {
    double& v = state::g().*option;
    v = v == 1 ? 0 : 1;
    state::Save();
    if (option != &GameState::music) return;
    if (v == 0) {
        state::stop_audio(w);
    } else {
        state::play_music(w, "m_titleroom", true);
    }
}

const engine::Rgb soft{190, 232, 240};

// A label: the option's name and what it does, over its plate.
struct option_label : engine::Entity {
    double GameState::*option;
    const char* name;
    const char* note;
    int icon;
    option_label(double GameState::*o, const char* n, const char* t, int i)
        : option(o), name(n), note(t), icon(i) {}
    void on_create() override {
        frame_speed = 0;
        frame = icon;
    }
    void on_left_press_self() override { flip(world(), option); }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text(name, x - 170, y - 14,
               {32, engine::white, alpha, engine::Align::start, engine::Align::centre});
        d.text(note, x - 170, y + 22,
               {19, soft, alpha, engine::Align::start, engine::Align::centre});
    }
};

// A switch: shows the option's value; the frame follows the option every frame.
struct option_switch : engine::Entity {
    double GameState::*option;
    // Frame 1 stands for 1 on the two-sided selectors, for 0 on the on/off toggles.
    bool frame_one_while_on;
    const char* off_text;  // shown for 0
    const char* on_text;   // shown for 1
    option_switch(double GameState::*o, bool one_while_on, const char* off, const char* on)
        : option(o), frame_one_while_on(one_while_on), off_text(off), on_text(on) {}
    void on_create() override { frame_speed = 0; }
    void on_step() override {
        const bool on = state::g().*option == 1;
        frame = on == frame_one_while_on ? 1 : 0;
    }
    void on_left_press_self() override { flip(world(), option); }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const bool on = state::g().*option == 1;
        if (!frame_one_while_on) {
            // Toggle: the word sits on the side away from the knob.
            d.text(on ? on_text : off_text, on ? x - 26 : x + 26, y,
                   {26, on ? engine::Rgb{8, 52, 60} : engine::Rgb{200, 208, 230}, alpha,
                    engine::Align::centre, engine::Align::centre});
            return;
        }
        // Two-sided selector: both choices written, the chosen one on the lit half.
        const bool right_lit = frame >= 1;
        const engine::Rgb lit{8, 52, 60}, unlit{170, 186, 220};
        d.text(off_text, x - 60, y,
               {24, right_lit ? unlit : lit, alpha, engine::Align::centre, engine::Align::centre});
        d.text(on_text, x + 60, y,
               {24, right_lit ? lit : unlit, alpha, engine::Align::centre, engine::Align::centre});
    }
};

}  // namespace

struct settings_music : option_label {
    settings_music() : option_label(&GameState::music, "音乐", "背景音乐", 0) {}
};
CRYSTAL_KIND(settings_music, engine::Entity, "spr_settings_label");

struct settings_open_close : option_switch {
    settings_open_close() : option_switch(&GameState::music, false, "关", "开") {}
};
CRYSTAL_KIND(settings_open_close, engine::Entity, "spr_settings_switch");

struct settings_sounds : option_label {
    settings_sounds() : option_label(&GameState::sounds, "音效", "按钮、拾取与碎裂的声音", 1) {}
};
CRYSTAL_KIND(settings_sounds, engine::Entity, "spr_settings_label");

struct settings_sounds_open_close : option_switch {
    settings_sounds_open_close() : option_switch(&GameState::sounds, false, "关", "开") {}
};
CRYSTAL_KIND(settings_sounds_open_close, engine::Entity, "spr_settings_switch");

struct settings_caozuo : option_label {
    settings_caozuo()
        : option_label(&GameState::mobile, "操作方式", "触屏时返回键询问是否退出", 2) {}
};
CRYSTAL_KIND(settings_caozuo, engine::Entity, "spr_settings_label");

struct settings_caozuo_kaiguan : option_switch {
    settings_caozuo_kaiguan() : option_switch(&GameState::mobile, true, "电脑", "触屏") {}
};
CRYSTAL_KIND(settings_caozuo_kaiguan, engine::Entity, "spr_settings_segment");

struct settings_speed : option_label {
    settings_speed() : option_label(&GameState::zhenshu, "帧率", "画面刷新的档位", 3) {}
};
CRYSTAL_KIND(settings_speed, engine::Entity, "spr_settings_label");

struct settings_speed_choose : option_switch {
    settings_speed_choose() : option_switch(&GameState::zhenshu, true, "标准", "流畅") {}
};
CRYSTAL_KIND(settings_speed_choose, engine::Entity, "spr_settings_segment");

// A wide button with its caption.
struct settings_button : engine::Entity {
    const char* caption;
    int icon;
    settings_button(const char* c, int i) : caption(c), icon(i) {}
    void on_create() override {
        frame_speed = 0;
        frame = icon;
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text(caption, x + 24, y,
               {28, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};

struct settings_netmusic : settings_button {
    settings_netmusic() : settings_button("音乐专辑", 0) {}
    void on_left_press_self() override { world().system().open_url(album_url); }
};
CRYSTAL_KIND(settings_netmusic, engine::Entity, "spr_settings_button");

struct settings_help : settings_button {
    settings_help() : settings_button("操作帮助", 1) {}
    void on_left_press_self() override { world().goto_room("room_help"); }
};
CRYSTAL_KIND(settings_help, engine::Entity, "spr_settings_button");

// The ghost of the best run in play: kept with the replays, never in the progress file, so
// it sits apart from the four options, in the title's row.
struct settings_ghost : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_step() override { frame = state::replay_store().ghost() ? 0 : 1; }
    void on_left_press_self() override {
        state::replay_store().set_ghost(!state::replay_store().ghost());
        on_step();
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const bool on = state::replay_store().ghost();
        d.text("幽灵", x - 90, y,
               {28, engine::white, alpha, engine::Align::end, engine::Align::centre});
        d.text(on ? "开" : "关", on ? x - 26 : x + 26, y,
               {26, on ? engine::Rgb{8, 52, 60} : engine::Rgb{200, 208, 230}, alpha,
                engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(settings_ghost, engine::Entity, "spr_settings_switch");

struct settings_title : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("设置", x, y,
               {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(settings_title, engine::Entity, "spr_page_title");

}  // namespace menus
