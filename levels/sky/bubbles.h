#pragma once
// The bubble and the cloud road, shared by the sky levels and the challenges: the bubble
// pickup and remover, and the cloud piece that only a bubble lets the crystal stand on. Other
// floors above use these kinds by type.

#include <array>
#include <vector>

#include "engine/world.h"
#include "play/road.h"

namespace levels {

// Touched without a bubble: the crystal gets one (`paopao` 1) and puts on the bubble picture.
// A member of the transitions, so a screen build and a death take it away with them.
struct sky_paopao : play::button_next_parents {
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void on_draw(engine::DrawList& d) override;
};

// Touched inside a bubble: the bubble goes. A crystal then standing only on cloud road falls.
struct sky_paopao_destroy : play::button_next_parents {
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void on_draw(engine::DrawList& d) override;
};

// One round puff of a cloud piece's outline, in room pixels.
struct Puff {
    double x, y, r;
};

// Cloud road, drawn as a bank of puffs around its box at any scale, so a long narrow piece
// still looks like cloud and not like a stretched picture. The crystal stands on the box.
struct cloud_piece : play::road_cloud {
    void on_create() override;
    void on_draw(engine::DrawList& d) override;
    // A soft shadow, well behind the road, as if the cloud floated above the sky.
    int layer_count() const override { return 1; }
    double layer_depth(int) const override { return depth + 50; }
    void on_draw_layer(int layer, engine::DrawList& d) override;

    struct Box {
        double left, top, right, bottom;
    };
    Box box() const;
    std::array<Box, 2> body() const;  // the flat middle that the puffs ring
    std::vector<Puff> puffs() const;
    // Puffs along one side at most, corners aside: far more than a side as long as a room
    // needs, so only a cloud scaled past any room spreads its puffs wider.
    static constexpr int most_puffs = 1000;
};

// The plain cloud piece: no behaviour of its own.
struct road_sky_cloud_1 : cloud_piece {};

}  // namespace levels
