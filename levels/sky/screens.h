#pragma once
// The five screens of the sky level: what each screen makes, where, and in which switch states;
// the easy set is made from them by rule.

#include <initializer_list>
#include <span>

#include "engine/kind.h"

namespace levels {

struct ScreenItem {
    struct Place {
        double x = 0, y = 0;
        double sx = 0, sy = 0;  // 0: the kind keeps its own scale
    };
    const engine::KindInfo* kind = nullptr;
    double x = 0, y = 0;
    double sx = 0, sy = 0;        // 0: the kind keeps its own scale
    unsigned switches = 0b11111;  // bit k: made while `sky_kaiguan` is k
    bool until_diamond = false;   // made only while the run has not taken the diamond
    // The easy set is this set by rule (screens.cpp); these are the few items it treats
    // otherwise.
    bool normal_only = false;  // left out of the easy set
    bool easy_placed = false;  // the easy set places it at `easy`, as it is
    Place easy{};

    // Made only in these switch states.
    ScreenItem when(std::initializer_list<int> states) const;
    ScreenItem while_no_diamond() const;
    ScreenItem only_normal() const;
    ScreenItem in_easy(double x, double y, double sx = 0, double sy = 0) const;
    // Whether a build in this state makes it.
    bool made(double sky_kaiguan, double diamond_get) const;
};

// Kind K at (x, y), with scales when given.
template <class K>
ScreenItem at(double x, double y, double sx = 0, double sy = 0) {
    return {&engine::kind_info<K>(), x, y, sx, sy};
}

inline constexpr int sky_screens = 5;

// What screen n (0 to 4) makes in the normal or the easy set; nothing for other numbers.
std::span<const ScreenItem> sky_screen(int n, bool easy);

}  // namespace levels
