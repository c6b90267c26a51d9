// The level select's badges: finished, diamond and crown-with-diamond, shown from
// the flags of the level of the card shown, read every frame.

#include "menus/level_select.h"
#include "play/level.h"
#include "state/game_state.h"

namespace menus {

struct level_badge : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -5;
        on_step();
    }
    void on_step() override {
        const play::Level* l = play::level_by_key(card_info(shown_card(world())).level);
        const state::GameState& gs = state::g();
        visible = l && shows(gs[l->record.done], gs[l->record.diamond], gs[l->record.crown]);
        // The badges fade with the card they stand on.
        if (const auto* view = world().first<choose_level_view>()) alpha = view->alpha;
    }
    virtual bool shows(double done, double diamond, double crown) const = 0;
};

struct complete_view : level_badge {
    bool shows(double done, double, double) const override { return done == 1; }
};
CRYSTAL_KIND(complete_view, engine::Entity, "spr_complete_view");

struct diamond_view : level_badge {
    bool shows(double, double diamond, double crown) const override {
        return diamond == 1 && crown != 1;
    }
};
CRYSTAL_KIND(diamond_view, engine::Entity, "spr_diamond_view");

struct perfect_view : level_badge {
    bool shows(double, double diamond, double crown) const override {
        return diamond == 1 && crown == 1;
    }
};
CRYSTAL_KIND(perfect_view, engine::Entity, "spr_perfect_view");

}  // namespace menus
