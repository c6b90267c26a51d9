// The decoration family `choose_parents` of the level select: what cards 0, 1, 3 and
// 4 place over their background 30 frames after a card change, and the pin pattern of card 1.

#include <string>

#include "engine/numbers.h"
#include "menus/level_select.h"

namespace menus {

CRYSTAL_KIND(choose_parents, engine::Entity);

namespace {

bool faded_out(const engine::Entity& e) {
    return e.alpha <= 0 || engine::reached(e.alpha, 0);
}

// A decoration with behaviour: it leaves as soon as its opacity is 0 or less.
struct live_decoration : choose_parents {
    void on_create() override {
        frame_speed = 0;
        depth = -2;
    }
    void on_step() override {
        if (faded_out(*this)) world().remove(*this);
    }
};

// Follows its own route from where it is placed, at 2 px a frame, and stops at its end.
struct walking_decoration : live_decoration {
    void on_create() override {
        live_decoration::on_create();
        path_start(route(), 2, engine::PathEnd::stop, false);
    }
    virtual const char* route() const = 0;
};

// The card's name over a ribbon picture.
void draw_card_name(engine::DrawList& d, const engine::Entity& e) {
    e.draw_self(d);
    const std::string name(card_info(shown_card(e.world())).name);
    d.text(
        name, e.x + 2, e.y + 3,
        {54, engine::Rgb{8, 22, 44}, 0.5 * e.alpha, engine::Align::centre, engine::Align::centre});
    d.text(name, e.x, e.y,
           {54, engine::white, e.alpha, engine::Align::centre, engine::Align::centre});
}

struct text_decoration : live_decoration {
    void on_create() override {
        live_decoration::on_create();
        depth = -4;
    }
    void on_draw(engine::DrawList& d) override { draw_card_name(d, *this); }
};

}  // namespace

// --- card 0: beginning ---
struct choose_beginning_fengche : live_decoration {
    void on_step() override {
        live_decoration::on_step();
        angle += 1;
    }
};
CRYSTAL_KIND(choose_beginning_fengche, choose_parents, "spr_choose_beginning_fengche");

struct choose_beginning_shuijing : walking_decoration {
    const char* route() const override { return "path_choose_beginning_shuijing"; }
};
CRYSTAL_KIND(choose_beginning_shuijing, choose_parents, "spr_choose_beginning_shuijing");

struct choose_beginning_text : text_decoration {};
CRYSTAL_KIND(choose_beginning_text, choose_parents, "spr_choose_beginning_text");

// --- card 1: origin ---
// One pin of the pattern; no behaviour of its own, removed with the decorations.
struct choose_origin_pin_1 : choose_parents {
    void on_create() override {
        frame_speed = 0;
        depth = -1;
    }
};
CRYSTAL_KIND(choose_origin_pin_1, choose_parents, "spr_choose_origin_pin_1");

// Centre, 30 apart, 60 apart, 30 apart: a new row every 60 frames, for as long as it lives.
struct choose_origin_pin : live_decoration {
    void on_create() override {
        live_decoration::on_create();
        world().create<choose_origin_pin_1>(x, y);
        timers[0] = 60;
    }
    void on_timer(int n) override {
        static const double rows[4][2] = {{-30, 30}, {-60, 60}, {-30, 30}, {0, 0}};
        if (n < 0 || n > 3) return;
        for (auto* p : world().each<choose_origin_pin_1>()) world().remove(*p);
        if (n == 3) {
            world().create<choose_origin_pin_1>(x, y);
        } else {
            for (double dx : rows[n]) world().create<choose_origin_pin_1>(x + dx, y);
        }
        timers[static_cast<std::size_t>((n + 1) % 4)] = 60;
    }
};
CRYSTAL_KIND(choose_origin_pin, choose_parents, "spr_choose_origin_pin");

struct choose_origin_xuanzhuan : choose_parents {
    void on_create() override {
        frame_speed = 0;
        depth = -1;
    }
};
CRYSTAL_KIND(choose_origin_xuanzhuan, choose_parents, "spr_choose_origin_xuanzhuan");

struct choose_origin_shuijing : walking_decoration {
    const char* route() const override { return "path_choose_origin_shuijing"; }
};
CRYSTAL_KIND(choose_origin_shuijing, choose_parents, "spr_choose_origin_shuijing");

struct choose_origin_text : text_decoration {};
CRYSTAL_KIND(choose_origin_text, choose_parents, "spr_choose_origin_text");

// --- card 3: memories ---
struct choose_memories_nightmare : choose_parents {
    void on_create() override {
        frame_speed = 0;
        depth = -2;
    }
};
CRYSTAL_KIND(choose_memories_nightmare, choose_parents, "spr_choose_memories_nightmare");

// No behaviour of its own: it stays (faded) until the next decoration step removes it.
struct choose_memories_text : choose_parents {
    void on_create() override {
        frame_speed = 0;
        depth = -4;
    }
    void on_draw(engine::DrawList& d) override { draw_card_name(d, *this); }
};
CRYSTAL_KIND(choose_memories_text, choose_parents, "spr_choose_memories_text");

// --- card 4: story ---
struct choose_story_nightmare : walking_decoration {
    const char* route() const override { return "path_choose_story_nightmare"; }
};
CRYSTAL_KIND(choose_story_nightmare, choose_parents, "spr_choose_story_nightmare");

struct choose_story_text : text_decoration {};
CRYSTAL_KIND(choose_story_text, choose_parents, "spr_choose_story_text");

void choose_clear(engine::World& w) {
    for (auto* e : w.each<choose_parents>()) e->alpha -= 0.08;
}

void place_decorations(engine::World& w, int card) {
    switch (card) {
        case 0:
            w.create<choose_beginning_fengche>(676, 248);
            w.create<choose_beginning_shuijing>(818, 500);
            w.create<choose_beginning_text>(636, 189);
            break;
        case 1:
            w.create<choose_origin_pin>(635, 426);
            w.create<choose_origin_xuanzhuan>(638, 313);
            w.create<choose_origin_shuijing>(633, 510);
            w.create<choose_origin_text>(632, 193);
            break;
        case 3:
            w.create<choose_memories_nightmare>(644, 490);
            w.create<choose_memories_text>(640, 188);
            break;
        case 4:
            w.create<choose_story_nightmare>(644, 490);
            w.create<choose_story_text>(632, 187);
            break;
        default:
            break;
    }
}

}  // namespace menus
