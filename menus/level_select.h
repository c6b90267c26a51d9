#pragma once
// The level select's shared kinds: the card view whose index `a` the sign plate and the badges
// read every frame, the decoration family, and the one card table every handler uses.

#include <string_view>

#include "engine/world.h"

namespace menus {

inline constexpr int card_count = 7;
inline constexpr int coming_soon_card = 6;

// One row of the card table.
struct CardInfo {
    std::string_view picture;     // card picture
    std::string_view background;  // background picture once decorated; empty: none
    std::string_view room;        // level's first room; empty: back to the main menu
    int level_code;               // `lech` set at the start; unused for the coming-soon card
    int hue;                      // backdrop hue target
    int plate_frame;              // frame of the sign plate strip
    std::string_view level;       // level key whose flags the badges read; empty: none
    std::string_view name;        // the level's name, as the card shows it
};

// The row of card `card`, clamped to 0..6.
const CardInfo& card_info(int card);
int clamp_card(double a);

// The decoration family: everything a decorated card places over its background.
struct choose_parents : engine::Entity {};

// The one card view of the level select.
struct choose_level_view : engine::Entity {
    double a = 0;       // card index, clamped to 0..6 every frame before anything reads it
    double b = 1;       // card change phase: 1 idle or fading out, 2 fading in
    double xuanze = 0;  // 1 once the card was clicked

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_left_press_self() override;
    void on_draw(engine::DrawList& d) override;
    void describe(engine::Fields& f) override;

    int card() const { return clamp_card(a); }
    // Starts a card change next frame (timer 2).
    void start_change() { timers[2] = 1; }

  private:
    void change_step();
    void decorate();
    void start_level();
};

// The card index shown now: the first card view's, or 0 when there is none.
int shown_card(const engine::World& w);

// Every decoration loses 0.08 opacity (one fade-out step of a card change).
void choose_clear(engine::World& w);
// Places the decorations of `card` (cards 0, 1, 3 and 4; the others get none).
void place_decorations(engine::World& w, int card);
// Removes the four arrow buttons (the start of a level).
void remove_arrows(engine::World& w);

}  // namespace menus
