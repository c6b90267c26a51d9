#pragma once
// The neon show behind the road: the background shade and the coloured decorations.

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

}  // namespace levels
