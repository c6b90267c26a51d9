/*
 * Draws a finished run's time and offers its replay, both fed by `runs().completed_times()`, which
 * is empty when there is nothing to show. The button sets its own visibility from that each step,
 * and the press handler and `replay_button_pressed` both go by it.
 */
#include "play/results_times.h"

#include "engine/kind.h"
#include "play/runs.h"
#include "state/replay_file.h"

namespace play {

namespace {

const engine::Rgb ink{236, 250, 255};
const engine::Rgb secondary{180, 220, 235};
const engine::Rgb gold{255, 222, 130};

}  // namespace

void draw_run_times(engine::DrawList& d, double x, double y, double alpha) {
    const auto t = runs().completed_times();
    if (!t) return;
    using engine::Align;
    // Only a strictly shorter time is a record: against a best of 900 frames, 899 is one and 900
    // is not.
    const bool record = !t->best || t->time < *t->best;
    const std::string time = "用时 " + state::format_run_time(t->time, t->fps);
    d.text(time, x - 14, y, {24, ink, alpha, Align::end, Align::centre});
    const std::string best =
        record ? std::string("新纪录！") : "最佳 " + state::format_run_time(*t->best, t->fps);
    d.text(best, x + 14, y, {24, record ? gold : secondary, alpha, Align::start, Align::centre});
}

// Shows the run just finished; only a panel that can be pressed offers it, and never while a
// replay is being watched.
struct tongguan_huifang : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -201;
    }
    void on_step() override { visible = !runs().watching() && runs().completed_times(); }
    void on_left_press_self() override {
        if (visible) runs().watch_last();
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("回放", x + 14, y, {24, ink, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(tongguan_huifang, engine::Entity, "spr_tongguan_huifang");

void place_replay_button(engine::World& w, double x, double y) {
    auto& b = w.create<tongguan_huifang>(x, y);
    // Sets `visible` at once, so a press or a drawing before the button's first step does not meet
    // the default.
    b.on_step();
}

// Looks only at where the pointer is, not whether a button went down, so it is to be asked in a
// frame that has a press.
bool replay_button_pressed(engine::World& w) {
    const engine::Input& in = w.input();
    for (auto* b : w.each<tongguan_huifang>())
        if (b->visible && w.contains_point(*b, in.pointer_x, in.pointer_y)) return true;
    return false;
}

}  // namespace play
