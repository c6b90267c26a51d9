// The tutorial's demonstration markers and guide lines: pictures that show the way and never
// count as road.

#include <cmath>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/path.h"
#include "engine/world.h"
#include "play/crystal.h"

namespace levels {

namespace {

constexpr double dot_spacing = 26;
constexpr int pulse_frames = 40;

void picture(engine::DrawList& d, const engine::Sprite* s, double x, double y, double scale,
             double alpha) {
    if (!s) return;
    engine::SpriteDraw p;
    p.sprite = s;
    p.x = x;
    p.y = y;
    p.sx = p.sy = scale;
    p.alpha = alpha;
    d.sprite(p);
}

}  // namespace

// A ghost crystal that walks a way for the player to follow. It draws that way as a trail of
// dots and sends out a ring every pulse, so it reads on the road and on the backdrop alike.
struct demonstration : engine::Entity {
    void start(const char* route, engine::PathEnd end, bool absolute) {
        alpha = 0.6;
        frame_speed = 0;
        depth = -3;  // over the guide chevrons it walks along
        path_start(route, 3, end, absolute);
        if (const engine::Path* p = path(); p && !absolute) {
            offset_x = xstart - p->at(0).x;
            offset_y = ystart - p->at(0).y;
        }
    }
    void on_draw(engine::DrawList& d) override {
        engine::World& w = world();
        if (const engine::Path* p = path(); p && p->length() > 0) {
            const engine::Sprite* dot = w.sprite("spr_beginning_shili_dot");
            const int dots = static_cast<int>(p->length() / dot_spacing);
            for (int i = 0; i <= dots; ++i) {
                const engine::Vec2 at = p->at(i / static_cast<double>(std::max(dots, 1)));
                picture(d, dot, at.x + offset_x, at.y + offset_y, 1, 0.7);
            }
        }
        const double t = static_cast<double>(w.frame_count() % pulse_frames) / pulse_frames;
        picture(d, w.sprite("spr_beginning_shili_ring"), x, y, 0.6 + 0.7 * t, 1 - t);
        draw_self(d);
    }

  private:
    double offset_x = 0, offset_y = 0;
};

// Walks the first room's road; its route is laid in field coordinates.
struct beginning_shili_1 : demonstration {
    void on_create() override { start("path_beginning_shili_1", engine::PathEnd::restart, true); }
};
CRYSTAL_KIND(beginning_shili_1, engine::Entity, "spr_beginning_shili");

// Paces the second room's hook back and forth from where it stands.
struct beginning_shili_2 : demonstration {
    void on_create() override { start("path_beginning_shili_2", engine::PathEnd::reverse, false); }
};
CRYSTAL_KIND(beginning_shili_2, engine::Entity, "spr_beginning_shili");

// Fades away from the first touch on, touched or not, and is gone 20 frames later.
struct yindaoxian_1 : engine::Entity {
    double touched = 0;
    void on_create() override {
        frame_speed = 0;
        depth = -1;
        listen_overlap<play::game_crystal>();
    }
    void on_step() override {
        if (touched == 1) fade();
    }
    void on_overlap(engine::Entity&) override {
        if (touched == 1) return;
        touched = 1;
        fade();  // the touching frame is the first step
    }
    void describe(engine::Fields& f) override { f.add("touched", touched); }

  private:
    void fade() {
        alpha -= 0.05;
        if (engine::reached(alpha, 0) || alpha < 0) world().remove(*this);
    }
};
CRYSTAL_KIND(yindaoxian_1, engine::Entity, "spr_yindaoxian_1");

}  // namespace levels
