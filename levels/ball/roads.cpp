// The ball level's road kinds: black pieces over the light show, most of them hidden while
// `ball_rvi` is 0 (and walkable all the same), some turning, some travelling.

#include "engine/draw.h"
#include "engine/sprite.h"
#include "levels/ball/level.h"
#include "levels/piece_behaviours.h"
#include "state/game_state.h"

namespace levels {

namespace {

const Behaviour plain{.tint = ball_road_colour, .tint_every_frame = true};
const Behaviour cross{.tint = ball_road_colour, .tint_every_frame = true, .spin = 3};
const Behaviour gear{.tint = ball_road_colour,
                     .spin = 3,
                     .route = "path_origin_1",
                     .route_speed = 3,
                     .scale_x = 1.2,
                     .scale_y = 1.2};
const Behaviour plank{.tint = ball_road_colour, .tint_every_frame = true, .spin = 4};
const Behaviour long_plank{.tint = ball_road_colour, .tint_every_frame = true, .spin = -4};
const Behaviour standing{.tint = ball_road_colour};
const Behaviour propeller{.tint = ball_road_colour,
                          .spin = 3,
                          .random_angle = true,
                          .route = "path_beginning_9",
                          .route_speed = 3,
                          .scale_x = 1.22,
                          .scale_y = 1.22};
const Behaviour shuttle{.tint = ball_road_colour, .route = "path_ball_7", .route_speed = 3};
const Behaviour lift{.tint = ball_road_colour, .route = "path_ball_8", .route_speed = 3};
const Behaviour pulse{};
const Behaviour satellite{.tint = ball_road_colour, .scale_x = 1, .scale_y = 1};

bool roads_shown() {
    return state::g().ball_rvi == 1;
}

// A black face would take its glyph's colour away, so the glyph (`<sprite>_glyph`) is drawn
// over it on its own, in the colour of the road's rim (black lifted towards white).
constexpr engine::Rgb glyph_colour{140, 140, 140};
constexpr double glyph_alpha = 0.85;

struct glyph_face {
    const engine::Sprite* of = nullptr;
    const engine::Sprite* glyph = nullptr;
    void draw(const engine::Entity& e, engine::DrawList& d) {
        if (!e.sprite()) return;
        if (of != e.sprite()) {
            of = e.sprite();
            glyph = e.world().sprite(of->name + "_glyph");
        }
        if (!glyph) return;
        d.sprite(engine::SpriteDraw{glyph, 0, e.x, e.y, e.sx, e.sy, e.angle, e.alpha * glyph_alpha,
                                    glyph_colour});
    }
};

// A piece drawn only while the show lets the roads be seen; it is walkable either way.
struct ball_piece : piece {
    // every_frame_scale: the scale the kind keeps whatever it was given (0: none).
    explicit ball_piece(const Behaviour& b, double every_frame_scale = 0)
        : piece(b), every_frame_scale(every_frame_scale) {}
    double every_frame_scale;

    void on_create() override {
        piece::on_create();
        visible = roads_shown();
    }
    void on_step() override {
        piece::on_step();
        if (every_frame_scale != 0) sx = sy = every_frame_scale;
        visible = roads_shown();
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        glyph.draw(*this, d);
    }

  private:
    glyph_face glyph;
};

}  // namespace

struct road_ball_1 : ball_piece {
    road_ball_1() : ball_piece(plain) {}
};
CRYSTAL_KIND(road_ball_1, play::road, "spr_road_ball");

struct road_ball_2 : ball_piece {
    road_ball_2() : ball_piece(cross, 1.2) {}
};
CRYSTAL_KIND(road_ball_2, play::road, "spr_road_ball_2");

struct road_ball_3 : ball_piece {
    road_ball_3() : ball_piece(gear) {}
};
CRYSTAL_KIND(road_ball_3, play::road, "spr_road_ball_3");

struct road_ball_4 : ball_piece {
    road_ball_4() : ball_piece(plank, 0.9) {}
};
CRYSTAL_KIND(road_ball_4, play::road, "spr_road_ball_4");

// The same plank drawn small, held at nine times its size and turning the other way.
struct road_ball_4_1 : ball_piece {
    road_ball_4_1() : ball_piece(long_plank, 9) {}
};
CRYSTAL_KIND(road_ball_4_1, play::road, "spr_road_ball_4_1");

// A round pad that only stands.
struct road_ball_5 : ball_piece {
    road_ball_5() : ball_piece(standing) {}
};
CRYSTAL_KIND(road_ball_5, play::road, "spr_road_ball_5");

struct road_ball_6 : ball_piece {
    road_ball_6() : ball_piece(propeller) {}
};
CRYSTAL_KIND(road_ball_6, play::road, "spr_road_ball_6");

struct road_ball_7 : ball_piece {
    road_ball_7() : ball_piece(shuttle) {}
};
CRYSTAL_KIND(road_ball_7, play::road, "spr_road_ball_7");

struct road_ball_8 : ball_piece {
    road_ball_8() : ball_piece(lift) {}
};
CRYSTAL_KIND(road_ball_8, play::road, "spr_road_ball_8");

struct road_ball_9_1;

// The pulsing piece only keeps its satellites: it has no picture and no shape, so the
// satellites alone carry the crystal. It stays a road kind, so a screen's removal of the road
// takes it with its satellites.
struct road_ball_9 : pulsing_piece {
    road_ball_9() : pulsing_piece(pulse, engine::kind_info<road_ball_9_1>(), 40, 18) {}
    void on_create() override {
        pulsing_piece::on_create();
        visible = false;
    }
};
CRYSTAL_KIND(road_ball_9, play::road);

// Shown whatever `ball_rvi` says: the only road of the blind passage that stays in sight.
struct road_ball_9_1 : piece {
    road_ball_9_1() : piece(satellite) {}
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        glyph.draw(*this, d);
    }

  private:
    glyph_face glyph;
};
CRYSTAL_KIND(road_ball_9_1, play::road, "spr_road_ball_9_1");

}  // namespace levels
