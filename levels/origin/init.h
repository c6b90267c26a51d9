#pragma once
// The origin level's init entities as a base that courses replaying the level build on: a
// road laid at creation and, for some, something brought out by the room's three switches.

#include <vector>

#include "levels/scheme.h"

namespace levels {

struct origin_init : level_init {
    origin_init(std::vector<Action> pieces, bool music, std::vector<Action> on_switches = {});
    std::vector<Action> pieces;
    bool music;
    std::vector<Action> on_switches;  // once the switch count is reached; empty: no waiting

    void on_create() override;
    // Tests the count once a frame until it is reached, then acts once and stops waiting.
    void on_timer(int n) override;
};

// The ladder of the last room, a switch on each rung.
std::vector<Action> origin_ladder();

}  // namespace levels
