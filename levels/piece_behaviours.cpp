/*
 * Turns the settings of a Behaviour into changes on a road piece. Creation applies the fixed ones
 * and starts a route, each step advances angle and opacity, and timers 1 and 11 rearm themselves
 * to carry on a fade or a hue shift. A pulsing piece adds a ring of timers 0 to 3 that moves its
 * satellites, after handing each expiry to the base.
 */
#include "levels/piece_behaviours.h"

#include "engine/numbers.h"
#include "engine/world.h"
#include "levels/scheme.h"

namespace levels {

bool fade_out_step(engine::Entity& e) {
    e.alpha -= 0.05;
    if (engine::reached(e.alpha, 0) || e.alpha < 0) {
        e.alpha = 0;
        e.world().remove(e);
        return false;
    }
    return true;
}

void piece::on_create() {
    created_frame = world().frame_count();
    frame_speed = 0;
    if (behaviour.scale_x != 0) sx = behaviour.scale_x;
    if (behaviour.scale_y != 0) sy = behaviour.scale_y;
    if (behaviour.tint) tint = behaviour.tint->rgb();
    if (behaviour.outline) outline = behaviour.outline->rgb();
    if (behaviour.fade_in) alpha = 0;
    if (behaviour.vanish == Behaviour::Vanish::on_timer) timers[1] = 1;
    if (behaviour.random_angle) angle = world().random().whole(0, 360);
    if (!behaviour.route.empty()) {
        double speed = behaviour.route_speed;
        // With 3 and 5 the speed is drawn between them; with both left at 0 the test fails and
        // route_speed stands.
        if (behaviour.random_speed_to > behaviour.random_speed_from)
            speed = world().random().real(behaviour.random_speed_from, behaviour.random_speed_to);
        path_start(behaviour.route, speed, behaviour.route_end, behaviour.route_absolute);
    }
}

void piece::on_step() {
    if (behaviour.tint_every_frame && behaviour.tint) tint = behaviour.tint->rgb();
    if (behaviour.tint_from_color)
        tint = Hsv{color, behaviour.tint_from_color->s, behaviour.tint_from_color->v}.rgb();
    angle += behaviour.spin;
    // The steps of fading start in the frame after creation.
    if (world().frame_count() == created_frame) return;
    // Once timer 1 has begun a fade-out, adding 0.05 here would cancel what it takes off.
    if (behaviour.fade_in && !fading_out && engine::below(alpha, 1)) {
        alpha += 0.05;
        if (engine::reached(alpha, 1)) alpha = 1;
    }
    if (behaviour.vanish == Behaviour::Vanish::every_frame) fade_out_step(*this);
}

void piece::on_timer(int n) {
    if (n == 1 && (behaviour.fade_out || behaviour.vanish == Behaviour::Vanish::on_timer)) {
        fading_out = true;
        if (fade_out_step(*this)) timers[1] = 1;
    }
    if (n == 11 && behaviour.hue_shift) {
        // From 0 towards 152 this takes 31 expiries: 150 is still below and rearms, 155 ends it.
        color += 5;
        if (engine::below(color, behaviour.hue_shift_to)) timers[11] = 1;
    }
}

void pulsing_piece::on_create() {
    piece::on_create();
    place(0);
    timers[0] = phase_frames;
}

void pulsing_piece::on_timer(int n) {
    piece::on_timer(n);
    // Indexed by the timer that fired: with offset 30 and 18 frames a phase, timers 0 to 3 give
    // 30, 60, 30 and 0, a cycle of 72 frames.
    static constexpr double distance[] = {1, 2, 1, 0};
    if (n < 0 || n > 3) return;
    place(distance[n] * offset);
    timers[(n + 1) % 4] = phase_frames;
}

void pulsing_piece::place(double distance) {
    engine::World& w = world();
    if (!check_registered(satellite, *this)) return;
    w.remove_all(satellite);
    if (distance == 0) {
        w.create(satellite, x, y);
        return;
    }
    w.create(satellite, x - distance, y);
    w.create(satellite, x + distance, y);
}

}  // namespace levels
