// The level select's card view `choose_level_view`, the initial-card chooser `choose_init` and
// the lock marker: the card table, the 13+13-frame card change, the decorations 30
// frames later, and the start of the card's level after the 120-frame fade.

#include <algorithm>
#include <array>
#include <string>

#include "engine/numbers.h"
#include "engine/sprite.h"
#include "menus/level_select.h"
#include "play/level.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace menus {

using state::g;

namespace {

// The coming-soon card closes the carousel; every other card is a level's.
const std::array<CardInfo, card_count>& cards() {
    static const std::array<CardInfo, card_count> table = [] {
        std::array<CardInfo, card_count> t{};
        t[coming_soon_card] = {"spr_choose_coming", "", "", 0, 135, 4, "", "敬请期待"};
        for (const play::Level* l : play::levels()) {
            const int i = l->card.index;
            if (i < 0 || i >= coming_soon_card) continue;
            t[i] = {l->card.picture, l->card.background,  l->first_room(), l->code,
                    l->card.hue,     l->card.plate_frame, l->key,          l->name};
        }
        return t;
    }();
    return table;
}

constexpr double change_step_size = 0.08;

}  // namespace

int clamp_card(double a) {
    return engine::clamp_int(a, 0, card_count - 1);
}

const CardInfo& card_info(int card) {
    return cards()[clamp_card(card)];
}

int shown_card(const engine::World& w) {
    const auto* view = w.first<choose_level_view>();
    return view ? view->card() : 0;
}

// The lock marker: a soft shadow under the card; no behaviour, not a decoration.
struct choose_level_lock : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = 10;
    }
};
CRYSTAL_KIND(choose_level_lock, engine::Entity, "spr_choose_level_lock");

void choose_level_view::on_create() {
    frame_speed = 0;
    xuanze = 0;
    a = 0;
    b = 1;
    alpha = 1;
    g().easy = 0;
    g().dark = 0;
    world().create<choose_level_lock>(x, y);
    timers[2] = 1;
}

void choose_level_view::on_step() {
    a = card();
}

void choose_level_view::on_timer(int n) {
    if (n == 2) change_step();
    if (n == 11) decorate();
    if (n == 3) start_level();
}

void choose_level_view::change_step() {
    const CardInfo& info = card_info(card());
    if (b == 1 && engine::above(alpha, 0)) {
        alpha -= change_step_size;
        choose_clear(world());
        timers[2] = 1;
    }
    if (alpha < 0 || engine::reached(alpha, 0)) alpha = 0;
    if (b == 1 && alpha == 0) {
        set_sprite(info.picture);
        b = 2;
        timers[11] = 30;
    }
    if (b == 2 && engine::below(alpha, 1)) {
        alpha += change_step_size;
        timers[2] = 1;
    }
    if (alpha > 1 || engine::reached(alpha, 1)) alpha = 1;
    if (b == 2 && alpha == 1) {
        b = 1;
        set_sprite(info.picture);
        timers[11] = 30;
        timers[2] = -1;
    }
}

void choose_level_view::decorate() {
    for (auto* e : world().each<choose_parents>()) world().remove(*e);
    const int c = card();
    const CardInfo& info = card_info(c);
    if (info.background.empty()) return;
    set_sprite(info.background);
    place_decorations(world(), c);
}

void choose_level_view::on_left_press_self() {
    if (xuanze != 0) return;
    // A level whose rooms are not built yet says so on its card and starts nothing.
    const CardInfo& info = card_info(card());
    if (!info.room.empty() && !play::room_is_built(world(), info.room)) return;
    xuanze = 1;
    timers[3] = 120;
    remove_arrows(world());
    state::stop_audio(world());
    state::play_sound(world(), "snd_pass");
    world().create<play::jianbian_1>(0, 0);
}

void choose_level_view::start_level() {
    const CardInfo& info = card_info(card());
    if (info.room.empty()) {
        world().goto_room("room_choose_choose");
        state::play_music(world(), "m_titleroom", true);
    } else {
        world().goto_room(info.room);
        g().lech = info.level_code;
    }
    g().save = 0;
    g().save_use = 0;
    g().save_tongji = 0;
    g().diamond_get = 0;
    g().fuhuo = 0;
    g().jn_mengnan = 0;
}

void choose_level_view::on_draw(engine::DrawList& d) {
    draw_self(d);
    // A decorated card carries its name on its text decoration.
    const CardInfo& info = card_info(card());
    if (!info.room.empty() && !play::room_is_built(world(), info.room)) {
        // A dark band under the word, so it reads on any card picture.
        if (const engine::Sprite* band = world().sprite("spr_beginning_note")) {
            engine::SpriteDraw b;
            b.sprite = band;
            b.x = x - 110;
            b.y = y + 122;
            b.sx = 2.2;
            b.sy = 0.56;
            b.tint = engine::Rgb{24, 20, 48};
            b.alpha = 0.8 * alpha;
            d.sprite(b);
        }
        d.text(
            "建设中", x, y + 150,
            {34, engine::Rgb{255, 226, 140}, alpha, engine::Align::centre, engine::Align::centre});
    }
    if (sprite() && !info.background.empty() && sprite()->name == info.background) return;
    std::string_view shown = info.name;
    for (const CardInfo& c : cards())
        if (sprite() && sprite()->name == c.picture) shown = c.name;
    d.text(std::string(shown), x + 2, y - 168,
           {54, engine::Rgb{8, 22, 44}, 0.5 * alpha, engine::Align::centre, engine::Align::centre});
    d.text(std::string(shown), x, y - 171,
           {54, engine::white, alpha, engine::Align::centre, engine::Align::centre});
}

void choose_level_view::describe(engine::Fields& f) {
    f.add("a", a);
    f.add("b", b);
    f.add("xuanze", xuanze);
}

CRYSTAL_KIND(choose_level_view, engine::Entity, "spr_choose_beginning");

// Chooses the first card from the player's progress: the furthest card that a finished
// level opens.
struct choose_init : engine::Entity {
    void on_create() override {
        auto* view = world().first<choose_level_view>();
        if (!view) return;
        int furthest = -1;
        for (const play::Level* l : play::levels())
            if (g()[l->record.done] == 1) furthest = std::max(furthest, l->card.opens);
        if (furthest >= 0) view->a = furthest;
        const CardInfo& info = card_info(view->card());
        view->set_sprite(info.picture);
        g().bgdc = info.hue;
    }
};
CRYSTAL_KIND(choose_init, engine::Entity);

}  // namespace menus
