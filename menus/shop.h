#pragma once
// The skin shop's skin table: names, texts, prices and the globals each skin is bought with.

#include <string>

#include "state/game_state.h"

namespace menus {

// Skins the shop offers: 0 crystal (always owned) to 3 mengnan.
inline constexpr int shop_skin_count = 4;

struct ShopSkin {
    const char* lines;                  // the shop text, lines joined by "\r\n"
    double state::GameState::*owned;    // nullptr: owned from the start
    double state::GameState::*counter;  // fragments the skin is paid with
    int price;
};

// The skin at `aa`, clamped to 0..3.
const ShopSkin& shop_skin(int aa);

// Text as drawn: the renderer breaks lines at '\n', so carriage returns are dropped.
std::string shop_drawn_text(const char* lines);

}  // namespace menus
