#pragma once
// The parent kinds the crystal meets on its way: everything walkable (`road`, and `road_cloud`
// that only a bubble allows) and every in-level transition.

#include <optional>

#include "engine/world.h"

namespace play {

// Every road piece of every level derives from this kind; the crystal dies off it.
//
// A piece draws its face at its own depth and, well behind every face, a light rim and a faint
// glow just outside its shape (docs/style.md). Where pieces join, each face covers the others'
// rims, so a level's road reads as one surface with one outline, whatever it is built of.
// A rectangular piece gets its rim and glow from its shape; any other names them as sprites
// `<sprite>_rim` and `<sprite>_glow`, drawn like the piece itself. Rectangular pieces of one
// colour, turn and depth draw their glow once for all of them, so it does not double where
// they join.
struct road : engine::Entity {
    // A piece that keeps the colours of its own picture (no tint) still wears its level's rim
    // and glow, so it reads as road and not as decoration; empty: the piece's tint.
    std::optional<engine::Rgb> outline;
    engine::Rgb outline_colour() const { return outline ? *outline : tint; }

    int layer_count() const override { return 2; }
    double layer_depth(int layer) const override;
    void on_draw_layer(int layer, engine::DrawList& d) override;

  private:
    struct Art {
        const engine::Sprite* of = nullptr;  // the sprite these were found for
        const engine::Sprite* rim = nullptr;
        const engine::Sprite* glow = nullptr;
        bool box = false;  // a single rectangle: rim and glow are drawn from it
    };
    const Art& art();
    bool glows_with(road& other);
    void draw_glow(engine::DrawList& d, const engine::Sprite& box, double fade);
    Art art_;
};

// Cloud road: walkable only while the bubble (`paopao` 1) surrounds the crystal.
struct road_cloud : engine::Entity {};

// Every in-level transition (next buttons, markers, end markers); a death removes them all.
struct button_next_parents : engine::Entity {};

}  // namespace play
