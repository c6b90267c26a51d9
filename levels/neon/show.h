#pragma once
// The neon show behind the road: the background shade, the coloured decorations, and the glow
// that lines the road's outer edge.

#include "engine/entity.h"

namespace levels {

// Covers the field; black until its timer 0 brightens it to dark blue at opacity 0.8.
struct neon_black : engine::Entity {
    double brightness = 0;  // the value of its tint
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void describe(engine::Fields& f) override { f.add("brightness", brightness); }
};

// A coloured shape that fades in once, drifts and takes its tint from its hue `color`.
struct neon_bgd : engine::Entity {
    double color = 0;
    double m = 0;  // drawn at creation; picks the drift
    bool faded_in = false;
    void on_create() override;
    void on_step() override;
    void describe(engine::Fields& f) override;
};

// Draws a soft halo around every square-set road piece, under all of them, so the halo shows
// only where the road meets the dark and pieces join without seams.
struct neon_glow : engine::Entity {
    void on_create() override;
    void on_draw(engine::DrawList& d) override;
};

}  // namespace levels
