// Still things that layouts place: a picture naming its sprite, and a caption naming its text.

#include "engine/draw.h"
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

// One centred line of text in the game's font.
struct caption : engine::Entity {
    std::string text;
    double size = 32;
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        d.text(text, x, y,
               {size, engine::Rgb{236, 244, 255}, alpha, engine::Align::centre,
                engine::Align::centre});
    }
    void describe(engine::Fields& f) override {
        f.add("text", text);
        f.add("size", size);
    }
};
CRYSTAL_KIND(caption, engine::Entity);

}  // namespace state
