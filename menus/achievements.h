#pragma once
// The family of a paged menu's page (the achievements page and the challenge menu rebuild a
// page by removing every entity of it), and the achievements page's level tile.

#include "engine/world.h"
#include "play/level.h"

namespace menus {

struct chengjiu_parents : engine::Entity {};

// One level's tile on the achievements page, placed by the page chooser for each level whose
// descriptor claims a tile on the page shown: a press claims every reward of the level's
// record earned and not yet claimed. A tile placed any other way has no level: it shows only
// its frame and claims nothing.
struct chengjiu_tile : chengjiu_parents {
    const play::Level* level = nullptr;
    // Gives the tile its level and places the markers of its claims.
    void show(const play::Level& l);
    bool earned(int claim) const;  // 0 complete, 1 diamond, 2 crown
    bool claimed(int claim) const;
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override;
    void on_draw(engine::DrawList& d) override;

  private:
    void draw_claim(engine::DrawList& d, const engine::Sprite* icons, int claim) const;
};

}  // namespace menus
