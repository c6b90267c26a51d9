#include "levels/neon/show.h"

#include <algorithm>

#include "engine/numbers.h"
#include "engine/world.h"

namespace levels {

namespace {

// Back to front: the room's backdrop, the shade, the decorations as its scenery, the road.
constexpr double shade_depth = 900;
constexpr double decoration_depth = 80;

constexpr double drift = 0.1;

}  // namespace

void neon_black::on_create() {
    frame_speed = 0;
    sx = 128;
    sy = 72;
    depth = shade_depth;
    tint = engine::hsv(140, 255, brightness);
}

void neon_black::on_step() {
    tint = engine::hsv(140, 255, brightness);
}

void neon_black::on_timer(int n) {
    if (n != 0 || !engine::below(brightness, 150)) return;
    brightness += 7.5;
    alpha -= 0.01;
    timers[0] = 1;
}

void neon_bgd::on_create() {
    alpha = 0;
    frame_speed = 0;
    depth = decoration_depth;
    m = world().random().whole(0, 40);
    double h = 0, v = 0;
    if (m < 10) {
        h = drift, v = -drift;
    } else if (m > 10 && m < 20) {
        h = drift, v = drift;
    } else if (m > 20 && m < 30) {
        h = -drift, v = drift;
    } else if (m > 30 && m < 40) {
        h = -drift, v = -drift;
    }
    set_velocity(h, v);
}

void neon_bgd::on_step() {
    // The fade-in runs once: afterwards the init entity's blink alone sets the opacity.
    if (!faded_in) {
        alpha = std::min(1.0, alpha + 0.05);
        if (engine::reached(alpha, 1)) {
            alpha = 1;
            faded_in = true;
        }
    }
    tint = engine::hsv(color, 255, 255);
}

void neon_bgd::describe(engine::Fields& f) {
    f.add("color", color);
    f.add("m", m);
}

CRYSTAL_KIND(neon_black, engine::Entity, "spr_neon_black");
CRYSTAL_KIND(neon_bgd, engine::Entity, "spr_neon_bgd");

}  // namespace levels
