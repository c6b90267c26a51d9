// decoration: a still picture that layouts place, naming its sprite as a creation value.

#include "engine/world.h"

namespace state {

struct decoration : engine::Entity {
    std::string art;
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        // The sprite arrives as a creation value after creation, so it is looked up here.
        if (!sprite() && !art.empty()) set_sprite(art);
        draw_self(d);
    }
    void describe(engine::Fields& f) override { f.add("sprite", art); }
};
CRYSTAL_KIND(decoration, engine::Entity);

}  // namespace state
