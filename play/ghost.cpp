// The ghost: the best run's crystal, retraced from its recorded positions, frame by frame.
// It is no crystal to anything else: nothing overlaps it, nothing it does changes the run.

#include "engine/draw.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "play/runs.h"

namespace play {

namespace {

// Under the crystal (-100) and its trails, over the road, its markers and the death pieces.
constexpr double ghost_depth = -40;
constexpr double ghost_alpha = 0.45;

}  // namespace

struct game_ghost : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = ghost_depth;
    }
    void on_draw(engine::DrawList& d) override {
        const auto at = runs().ghost_at(world().room().name);
        if (!at) return;
        x = at->first;
        y = at->second;
        engine::SpriteDraw s;
        s.x = x;
        s.y = y;
        if ((s.sprite = world().sprite("spr_crystal_marker"))) {
            s.alpha = ghost_alpha * 0.5;
            d.sprite(s);
        }
        if ((s.sprite = world().sprite("spr_game_crystal"))) {
            s.alpha = ghost_alpha;
            s.sx = s.sy = 1.2;
            s.tint = engine::Rgb{190, 236, 255};
            d.sprite(s);
        }
    }
};
CRYSTAL_KIND(game_ghost, engine::Entity);

}  // namespace play
