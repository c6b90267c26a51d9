// The four mirror rooms of the story level: the real road lies hidden in the right half, and
// the left half, under a mask, shows its mirror image as the only guide. Each room is built
// once, at the creation of its init entity, from a table of its hidden pieces.

#include <vector>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "levels/scheme.h"
#include "levels/story/level.h"

namespace levels {

double mirrored_plain_x(double x, double width) {
    return 1280 - x - width;
}

double mirrored_turning_x(double x) {
    return 1280 - x;
}

// Lies over the left half of the field (10 by 10 pixels, stretched 64 by 72 times): a pane
// that hides the night behind the mirror image, and a faint sheen over the image itself.
struct story_zhezhao : engine::Entity {
    static constexpr double pane_depth = 90;   // in front of the backdrop, behind the road
    static constexpr double sheen_depth = -1;  // over the road faces, under the pickups

    void on_create() override {
        sx = 64;
        sy = 72;
        frame_speed = 0;
        depth = pane_depth;
    }
    void on_draw(engine::DrawList& d) override { picture(d, "spr_story_zhezhao_pane"); }
    int layer_count() const override { return 1; }
    double layer_depth(int) const override { return sheen_depth; }
    void on_draw_layer(int, engine::DrawList& d) override { picture(d, "spr_story_zhezhao_sheen"); }

  private:
    // The pictures are drawn at the field's size, so their lines stay sharp; they cover what
    // the mask's own stretched sprite covers.
    void picture(engine::DrawList& d, const char* name) {
        const engine::Sprite* s = world().sprite(name);
        const engine::Sprite* own = sprite();
        if (!s || !own) return;
        engine::SpriteDraw p;
        p.sprite = s;
        p.x = x;
        p.y = y;
        p.sx = sx * own->width / s->width;
        p.sy = sy * own->height / s->height;
        p.alpha = alpha;
        d.sprite(p);
    }
};
CRYSTAL_KIND(story_zhezhao, engine::Entity, "spr_story_zhezhao");

namespace {

// One hidden piece of a mirror room: plain (road_memories_1, anchored at its top-left
// corner) or turning (road_story_5_2, anchored at its hub, at its own scale).
struct Hidden {
    enum Kind { plain, turning };
    Kind kind = plain;
    double x = 0, y = 0, sx = 1, sy = 1;
    bool shown = false;      // also stands visible in the right half
    double image_shift = 0;  // how far right of the exact mirror place its image stands
};

Hidden plain(double x, double y, double sx, double sy) {
    return {Hidden::plain, x, y, sx, sy};
}
Hidden turning(double x, double y) {
    return {Hidden::turning, x, y};
}
Hidden shown(Hidden h) {
    h.shown = true;
    return h;
}
Hidden narrow(Hidden h) {
    h.image_shift = narrow_image_shift;
    return h;
}

Action piece_of(const Hidden& h) {
    if (h.kind == Hidden::turning) return make<road_story_5_2>(h.x, h.y);
    return make<road_memories_1>(h.x, h.y).scale(h.sx, h.sy);
}

Action image_of(const Hidden& h) {
    if (h.kind == Hidden::turning) return make<road_story_5_1>(mirrored_turning_x(h.x), h.y);
    return make<road_memories_1>(mirrored_plain_x(h.x, 100 * h.sx) + h.image_shift, h.y)
        .scale(h.sx, h.sy);
}

// The mask, the hidden road, its mirror image, then the pieces shown in the right half.
std::vector<Action> mirror_room(const std::vector<Hidden>& road, std::vector<Action> extra = {}) {
    std::vector<Action> actions;
    actions.push_back(make<story_zhezhao>(0, 0));
    for (const Hidden& h : road) actions.push_back(piece_of(h).hide());
    for (const Hidden& h : road) actions.push_back(image_of(h));
    for (const Hidden& h : road)
        if (h.shown) actions.push_back(piece_of(h));
    for (Action& a : extra) actions.push_back(std::move(a));
    return actions;
}

struct mirror_init : level_init {
    explicit mirror_init(const std::vector<Action>& actions) : actions(actions) {}
    const std::vector<Action>& actions;
    void on_create() override { perform(actions); }
};

// Winds from the entry piece down, east, up the right edge, back west, up and east to the
// top right; only the entry piece and the last piece show.
const std::vector<Action>& winding_room() {
    static const std::vector<Action> a = mirror_room({
        shown(plain(700, 440, 1.6, 0.8)),  // the entry piece
        plain(780, 520, 0.8, 1.6),         // down
        plain(860, 600, 3.2, 0.8),         // east along the bottom
        plain(1100, 160, 0.8, 4.4),        // up the right edge
        plain(860, 160, 2.4, 0.8),         // back west
        plain(860, 40, 0.8, 1.2),          // up
        shown(plain(940, 40, 2.4, 0.8)),   // east to the top right
    });
    return a;
}

// In at the top right, over two slow bars by a middle column to the bottom bar; only the
// lower bar shows.
const std::vector<Action>& bars_room() {
    static const std::vector<Action> a = mirror_room({
        plain(1090, 30, 0.8, 2.6),  // the column the crystal enters, with the checkpoint
        turning(1010, 250), plain(860, 180, 0.8, 3.4),         // the middle column
        shown(turning(1010, 500)), plain(980, 590, 0.6, 0.6),  // the small piece down to the bar
        plain(680, 640, 5, 0.8),  // the bottom bar, west to the way out
    });
    return a;
}

// A stair up to the right, then back west and up a column to the top; only the last two
// pieces show.
const std::vector<Action>& stair_room() {
    static const std::vector<Action> a = mirror_room({
        plain(680, 620, 1.2, 0.8),  // the entry step
        plain(760, 540, 1.2, 0.8), plain(840, 460, 1.2, 0.8), plain(920, 380, 1.2, 0.8),
        plain(1000, 300, 1.2, 0.8), shown(plain(840, 250, 2.4, 0.5)),  // back west
        shown(plain(840, 60, 0.8, 2.4)),                               // up the column to the top
    });
    return a;
}

// From the top down a narrow neck and column to the bottom bar, west over a slow bar to the
// narrow end piece at the mirror's edge. A side road in the left half turns its way from the
// top of the image to the top-left corner.
const std::vector<Action>& last_room() {
    static const std::vector<Action> a = mirror_room(
        {
            plain(840, 60, 0.8, 2.7),                      // the entry piece
            plain(920, 290, 1.8, 0.4),                     // east
            narrow(plain(1050, 330, 0.5, 0.5)),            // the neck
            shown(narrow(plain(1050, 380, 0.5, 2.4))),     // down the narrow column
            plain(840, 620, 2.6, 0.8),                     // the bottom bar, west
            turning(760, 620), plain(640, 620, 0.4, 0.8),  // the end piece
        },
        {make<road_story_6_1>(270, 100), make<road_story_6_1>(100, 160),
         make<road_memories_1>(0, 0)});
    return a;
}

}  // namespace

struct story_init_2 : mirror_init {
    story_init_2() : mirror_init(winding_room()) {}
};
CRYSTAL_KIND(story_init_2, level_init);

struct story_init_3 : mirror_init {
    story_init_3() : mirror_init(bars_room()) {}
};
CRYSTAL_KIND(story_init_3, level_init);

struct story_init_4 : mirror_init {
    story_init_4() : mirror_init(stair_room()) {}
};
CRYSTAL_KIND(story_init_4, level_init);

struct story_init_5 : mirror_init {
    story_init_5() : mirror_init(last_room()) {}
};
CRYSTAL_KIND(story_init_5, level_init);

}  // namespace levels
