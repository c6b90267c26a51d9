/*
 * Ends a level and shows its results. When the crystal reaches the end marker, on_overlap sets the
 * record's flags, clears the crystal, creates the badge sequencer, the panel and the dimming
 * layer, and saves. The sequencer only arms timers on badges the room already holds; an armed
 * badge then flies its own route. The panel works out its delay separately from the same easy,
 * save_tongji and diamond_get values, so the two schedules must be changed together. Once shown,
 * it takes presses for the replay button or the way back to the menu.
 */
#include "play/completion.h"

#include "engine/draw.h"
#include "play/crystal.h"
#include "play/level.h"
#include "play/results_times.h"
#include "state/audio.h"
#include "state/progress_store.h"

namespace play {

using state::g;
using state::GameState;

namespace {

constexpr double badge_speed = 7;
// The veil covers the crystal and everything around it, its bubble (at -110) included.
constexpr double badge_depth_flying = -121;
// Lower depth is in front. Badges wait at -70 behind the layer at -120, fly at -121 just before
// it, and are covered when it moves to -199, right behind the panel.
constexpr double layer_depth_under_badges = -120;
constexpr double layer_depth_over_badges = -199;
constexpr double panel_depth = -200;

}  // namespace

void end_marker::on_create() {
    frame_speed = 0.5;
    depth = -2;
    // on_overlap uses record without a null check, so a marker that finds no record must not
    // listen.
    record = record_of(level, *this);
    if (record) listen_overlap<game_crystal>();
}

int results_panel_delay(double easy, double save_tongji, double diamond_get) {
    if (easy == 1) return 1;
    // 69 frames after the last badge starts: badges start at 1, 91 and 181.
    const int badges = 1 + (diamond_get == 1 ? 1 : 0) + (save_tongji == 0 ? 1 : 0);
    // All three badges give 70 + 90 * 2 = 250, which is 181 + 69; the finished badge alone gives
    // 70. The 90 must match the step in completed_init_beginning.
    return 70 + 90 * (badges - 1);
}

// The finished, diamond and crown badges: placed off the field by the last room's layout,
// they fly in along their route when the sequence arms timer 0.
struct badge : engine::Entity {
    explicit badge(const char* route) : route(route) {}
    // Kept as a bare pointer, so the text must outlive the badge; the routes below are string
    // literals.
    const char* route;
    void on_create() override {
        frame_speed = 0;
        depth = layer_depth_under_badges + 50;
        if (g().easy == 1) world().remove(*this);
    }
    void on_timer(int n) override {
        if (n != 0) return;
        path_start(route, badge_speed, engine::PathEnd::stop, true);
        state::play_sound(world(), "snd_pass");
        depth = badge_depth_flying;
    }
};

struct completed_completed_beginning : badge {
    completed_completed_beginning() : badge("path_completed_completed") {}
};
CRYSTAL_KIND(completed_completed_beginning, engine::Entity, "spr_completed_completed");

struct completed_diamond_beginning : badge {
    completed_diamond_beginning() : badge("path_completed_diamond") {}
};
CRYSTAL_KIND(completed_diamond_beginning, engine::Entity, "spr_completed_diamond");

// In a run that restarted from a checkpoint the crown falls away as soon as the room starts.
struct completed_crown_beginning : badge {
    completed_crown_beginning() : badge("path_completed_crown") {}
    void on_create() override {
        badge::on_create();
        // In easy mode badge::on_create has just removed this entity, hence the alive test.
        if (alive() && g().save_tongji == 1) timers[1] = 1;
    }
    // The two routes exclude each other: timer 1 is armed when save_tongji is 1, timer 0 by the
    // sequencer only when it is 0.
    void on_timer(int n) override {
        badge::on_timer(n);
        if (n == 1)
            path_start("path_completed_crown_lost", badge_speed, engine::PathEnd::stop, true);
    }
};
CRYSTAL_KIND(completed_crown_beginning, engine::Entity, "spr_completed_crown");

// Arms the badges one after another, 90 frames apart; easy mode shows none.
struct completed_init_beginning : engine::Entity {
    void on_create() override {
        visible = false;
        if (g().easy == 1) return;
        engine::World& w = world();
        // This moves on only for a badge that was earned, so no gap is left: without the diamond
        // the crown starts at 91, not 181.
        int at = 1;
        for (auto* b : w.each<completed_completed_beginning>()) b->timers[0] = at;
        if (g().diamond_get == 1) {
            at += 90;
            for (auto* b : w.each<completed_diamond_beginning>()) b->timers[0] = at;
        }
        if (g().save_tongji == 0) {
            at += 90;
            for (auto* b : w.each<completed_crown_beginning>()) b->timers[0] = at;
        }
    }
};
CRYSTAL_KIND(completed_init_beginning, engine::Entity);

// The dimming layer over the whole field; it moves in front of the badges with the panel.
struct tongguan_bgd : engine::Entity {
    void on_create() override {
        sx = 128;
        sy = 72;
        alpha = 0.5;
        depth = layer_depth_under_badges;
        frame_speed = 0;
    }
};
CRYSTAL_KIND(tongguan_bgd, engine::Entity, "spr_tongguan_bgd");

// The results panel: says what the run achieved; a press anywhere returns to the main menu.
struct tongguan : engine::Entity {
    double clickable = 0;
    double diamond = 0, crown = 0;  // what the run achieved, read at the end

    void on_create() override {
        visible = false;
        clickable = 0;
        depth = panel_depth;
        frame_speed = 0;
        diamond = g().diamond_get;
        crown = g().save_tongji == 0 ? 1 : 0;
        // The panel and the sequencer are created in the same on_overlap, so both delays count
        // from the same moment.
        timers[9] = results_panel_delay(g().easy, g().save_tongji, g().diamond_get);
    }
    void on_timer(int n) override {
        if (n != 9) return;
        visible = true;
        clickable = 1;
        for (auto* layer : world().each<tongguan_bgd>()) layer->depth = layer_depth_over_badges;
        place_replay_button(world(), x + 180, y - 122);
    }
    void on_left_press() override {
        if (clickable != 1) return;
        engine::World& w = world();
        // This handler hears presses anywhere, so one on the replay button must stop here or it
        // would also leave for the menu.
        if (replay_button_pressed(w)) return;
        w.goto_room("room_choose_choose");
        state::stop_audio(w);
        state::play_music(w, "m_titleroom", true);
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        using engine::Align;
        const engine::Rgb ink{236, 250, 255};
        const engine::Rgb dim{140, 150, 190};
        const engine::Rgb gold{255, 222, 130};
        d.text("通关！", x, y - 118, {52, ink, alpha, Align::centre, Align::centre});
        struct Row {
            const char* text;
            bool got;
            const char* icon;
            engine::Rgb colour;
        };
        const Row rows[] = {
            {"完成关卡", true, "spr_completed_completed", ink},
            {diamond == 1 ? "获得钻石" : "未获得钻石", diamond == 1, "spr_completed_diamond", ink},
            {crown == 1 ? "获得皇冠" : "未获得皇冠（曾从存档点复活）", crown == 1,
             "spr_completed_crown", gold},
        };
        // Three rows 56 apart stand at y - 40, y + 16 and y + 72, clear of the run times at y +
        // 124.
        double row_y = y - 40;
        for (const Row& r : rows) {
            engine::SpriteDraw icon;
            icon.sprite = world().sprite(r.icon);
            icon.x = x - 170;
            icon.y = row_y;
            icon.sx = icon.sy = 0.36;
            // What was missed keeps its row, with the icon faded to 0.3 and the text dimmed.
            icon.alpha = alpha * (r.got ? 1 : 0.3);
            if (icon.sprite) d.sprite(icon);
            d.text(r.text, x - 130, row_y,
                   {28, r.got ? r.colour : dim, alpha, Align::start, Align::centre});
            row_y += 56;
        }
        if (g().easy == 1)
            d.text("简单模式", x - 170, y - 118, {22, dim, alpha, Align::centre, Align::centre});
        draw_run_times(d, x, y + 124, alpha);
        d.text("点击任意位置返回主菜单", x, y + 154,
               {19, dim, alpha, Align::centre, Align::centre});
    }
    void describe(engine::Fields& f) override { f.add("clickable", clickable); }
};
CRYSTAL_KIND(tongguan, engine::Entity, "spr_tongguan");

void end_marker::on_overlap(engine::Entity&) {
    engine::World& w = world();
    // Returning here leaves the marker in place, so touching it once the locks are gone still
    // finishes the level.
    if (waits_for_lock && w.exists<lock>()) return;
    state::play_sound(w, "snd_diamond");
    w.system().show_cursor(true);
    w.remove_all<game_crystal>();
    g()[record->done] = 1;
    // The crown is set here but not cleared, so a later run from a checkpoint does not take away
    // one won earlier.
    if (g().save_tongji == 0) g()[record->crown] = 1;
    w.create<completed_init_beginning>(0, 0);
    w.create<tongguan>(640, 360);
    w.create<tongguan_bgd>(0, 0);
    // Saving has to follow both flags, or the saved progress would lack them.
    state::Save();
    w.remove(*this);
}

}  // namespace play
