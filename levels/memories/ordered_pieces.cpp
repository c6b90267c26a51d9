// The fourteen ordered pieces: numbered tiles that glide to new places in each switch phase,
// so that the same pieces make a new road.

#include <array>
#include <cmath>
#include <string>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "levels/memories/level.h"
#include "levels/piece_behaviours.h"
#include "state/game_state.h"

namespace levels {

namespace {

using engine::Vec2;
using Place = std::optional<Vec2>;
constexpr Place stays = std::nullopt;

// Opening place and targets of phases 1 to 4; in each phase the piece under the switch stays.
// Every number is a multiple of 10, so 10 px steps land exactly.
const std::array<std::array<Place, last_phase + 1>, ordered_piece_count> glides{{
    {Vec2{240, 10}, Vec2{460, 600}, Vec2{740, 600}, Vec2{300, 300}, Vec2{1140, 80}},
    {Vec2{320, 10}, Vec2{460, 520}, Vec2{580, 600}, Vec2{300, 560}, Vec2{1140, 160}},
    {Vec2{400, 10}, Vec2{460, 440}, Vec2{420, 600}, Vec2{620, 560}, Vec2{1140, 240}},
    {Vec2{480, 10}, Vec2{460, 360}, Vec2{260, 600}, Vec2{780, 560}, Vec2{1060, 80}},
    {Vec2{560, 10}, Vec2{460, 280}, Vec2{100, 600}, Vec2{940, 560}, Vec2{1140, 560}},
    {Vec2{640, 10}, Vec2{820, 280}, Vec2{20, 520}, Vec2{1100, 560}, Vec2{80, 560}},
    {Vec2{640, 90}, Vec2{820, 360}, Vec2{20, 360}, Vec2{1100, 320}, Vec2{160, 560}},
    {Vec2{640, 170}, Vec2{820, 440}, Vec2{20, 200}, Vec2{860, 320}, Vec2{240, 560}},
    {Vec2{640, 250}, Vec2{820, 520}, Vec2{20, 40}, Vec2{660, 320}, Vec2{240, 400}},
    {Vec2{640, 330}, Vec2{820, 600}, Vec2{180, 40}, Vec2{820, 40}, stays},
    {Vec2{640, 410}, Vec2{640, 10}, Vec2{340, 40}, Vec2{740, 40}, Vec2{80, 240}},
    {Vec2{640, 490}, Vec2{380, 600}, Vec2{500, 40}, Vec2{660, 200}, Vec2{900, 240}},
    {Vec2{640, 570}, Vec2{900, 600}, stays, Vec2{660, 120}, Vec2{980, 240}},
    {Vec2{640, 650}, stays, Vec2{660, 40}, stays, Vec2{980, 400}},
}};

constexpr double tile_scale = 0.8;
constexpr double step = 10;

const Behaviour ordered{.tint = memories_colour, .fade_in = true};

// One step of at most `step` toward the target on one axis.
double toward(double from, double to) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

std::optional<Vec2> ordered_target(int bb, int phase) {
    if (bb < 1 || bb > ordered_piece_count || phase < 0 || phase > last_phase) return stays;
    return glides[bb - 1][phase];
}

Vec2 ordered_place(int bb, int phase) {
    Vec2 at{};
    for (int p = 0; p <= phase; ++p)
        if (Place t = ordered_target(bb, p)) at = *t;
    return at;
}

struct road_memories_2 : piece {
    road_memories_2() : piece(ordered) {}
    double bb = 0;

    void describe(engine::Fields& f) override {
        piece::describe(f);
        f.add("bb", bb);
    }

    // The glide: a step a frame toward this phase's target, re-armed while a phase runs.
    void on_timer(int n) override {
        piece::on_timer(n);
        if (n != 11) return;
        const double phase = state::g().m_kaiguan;
        if (!(phase >= 1 && phase <= last_phase)) return;  // NaN too
        // A number past the pieces is one just past them, which has no target.
        const int number = engine::clamp_int(bb, 0, ordered_piece_count + 1);
        if (Place t = ordered_target(number, engine::clamp_int(phase, 1, last_phase))) {
            x = toward(x, t->x);
            y = toward(y, t->y);
        }
        timers[11] = 1;
    }

    // The number, so that a player can follow each tile while the road rearranges.
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        if (!(bb >= 1)) return;  // NaN too
        const std::string number = std::to_string(engine::clamp_int(bb));
        const double cx = x + 50 * sx, cy = y + 50 * sy;
        const double size = 40 * sy;
        d.text(number, cx + 2, cy + 2,
               {size, engine::Rgb{120, 0, 52}, alpha * 0.8, engine::Align::centre,
                engine::Align::centre});
        d.text(number, cx, cy,
               {size, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(road_memories_2, play::road, "spr_road_memories_2");

engine::Entity& lay_ordered_piece(engine::World& w, int bb, double x, double y) {
    auto& p = w.create<road_memories_2>(x, y);
    p.sx = p.sy = tile_scale;
    p.bb = bb;
    return p;
}

}  // namespace levels
