#include "app/sim/way_watch.h"

#include <cmath>
#include <sstream>

#include "engine/world.h"
#include "play/crystal.h"
#include "play/practice.h"
#include "play/road.h"
#include "state/game_state.h"

namespace sim {

namespace {

// Steps along a line no longer than this, so no piece's edge slips between two of them.
constexpr double step_length = 1.0;

template <class F>
void each_walkable(engine::World& w, F&& f) {
    for (engine::Entity* e : w.each<play::road>()) f(*e);
    for (engine::Entity* e : w.each<play::road_cloud>()) f(*e);
}

bool on_road(engine::World& w, const engine::Entity& crystal) {
    return w.overlapping<play::road>(crystal) ||
           (state::g().paopao == 1 && w.overlapping<play::road_cloud>(crystal));
}

}  // namespace

void WayWatch::before_frame(engine::World& w) {
    if (nudge_x_ == 0 && nudge_y_ == 0) return;
    if (!w.has_room() || !w.first<play::game_crystal_trymode>()) return;
    w.input().move(w.input().pointer_x + nudge_x_, w.input().pointer_y + nudge_y_);
    pointer_nudged_ = true;
}

void WayWatch::after_frame(engine::World& w, long frame) {
    if (pointer_nudged_) {
        w.input().move(w.input().pointer_x - nudge_x_, w.input().pointer_y - nudge_y_);
        pointer_nudged_ = false;
    }
    auto* crystal = w.has_room() ? w.first<play::game_crystal_mobile>() : nullptr;
    if (crystal && crystal->id() != nudged_) {
        // The drag is relative: moved once, the crystal keeps the offset for the whole room.
        crystal->x += nudge_x_;
        crystal->y += nudge_y_;
        crystal->anchor_x += nudge_x_;
        crystal->anchor_y += nudge_y_;
        nudged_ = crystal->id();
    }
    if (crystal && crystal->id() == watched_ && crystal->dead == 0) check_line(w, *crystal, frame);
    watched_ = crystal ? crystal->id() : -1;
    if (crystal) {
        last_x_ = crystal->x;
        last_y_ = crystal->y;
    }
    keep_road(w);
}

// The crystal is set down at every step of the line, and every piece that was there a frame
// ago at the same share of its own way, as a hand dragging it would meet them.
void WayWatch::check_line(engine::World& w, engine::Entity& crystal, long frame) {
    const double x1 = crystal.x, y1 = crystal.y;
    const double length = std::hypot(x1 - last_x_, y1 - last_y_);
    if (!(length < 1e6)) return;  // set down far off by a test, not dragged
    const int steps = static_cast<int>(std::ceil(length / step_length));
    // A line that ends off the road is a death the game's own test sees next frame.
    if (steps < 2 || !on_road(w, crystal)) return;
    std::vector<std::pair<engine::Entity*, Pose>> moved;
    each_walkable(w, [&](engine::Entity& e) {
        const auto was = road_.find(e.id());
        if (was == road_.end()) return;
        const Pose now{e.x, e.y, e.sx, e.sy, e.angle};
        const Pose& p = was->second;
        if (p.x != now.x || p.y != now.y || p.sx != now.sx || p.sy != now.sy ||
            p.angle != now.angle)
            moved.emplace_back(&e, p);
    });
    std::vector<Pose> ends;
    for (auto& [e, p] : moved) ends.push_back({e->x, e->y, e->sx, e->sy, e->angle});
    double off_from = -1;  // the share of the line where the crystal left the road
    for (int i = 1; i < steps && off_from < 0; ++i) {
        const double t = static_cast<double>(i) / steps;
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        for (std::size_t k = 0; k < moved.size(); ++k) {
            engine::Entity& e = *moved[k].first;
            const Pose& a = moved[k].second;
            const Pose& b = ends[k];
            e.x = mix(a.x, b.x);
            e.y = mix(a.y, b.y);
            e.sx = mix(a.sx, b.sx);
            e.sy = mix(a.sy, b.sy);
            e.angle = a.angle + std::remainder(b.angle - a.angle, 360.0) * t;
        }
        crystal.x = mix(last_x_, x1);
        crystal.y = mix(last_y_, y1);
        if (!on_road(w, crystal)) off_from = t;
    }
    crystal.x = x1;
    crystal.y = y1;
    for (std::size_t k = 0; k < moved.size(); ++k) {
        engine::Entity& e = *moved[k].first;
        e.x = ends[k].x;
        e.y = ends[k].y;
        e.sx = ends[k].sx;
        e.sy = ends[k].sy;
        e.angle = ends[k].angle;
    }
    if (off_from < 0) return;
    std::ostringstream s;
    s << "frame " << frame << " in " << w.room().name << ": the crystal went from (" << last_x_
      << ", " << last_y_ << ") to (" << x1 << ", " << y1 << "), " << length
      << " px, and left the road at (" << last_x_ + (x1 - last_x_) * off_from << ", "
      << last_y_ + (y1 - last_y_) * off_from << ")";
    gaps_.push_back(s.str());
}

void WayWatch::keep_road(engine::World& w) {
    road_.clear();
    each_walkable(w, [&](engine::Entity& e) { road_[e.id()] = {e.x, e.y, e.sx, e.sy, e.angle}; });
}

}  // namespace sim
