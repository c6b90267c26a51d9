#pragma once
// The switches of the switch room. A touch starts the next phase: the ordered pieces glide,
// the other road fades, and after a pause the switch builds the phase's new road, key, lock
// and next switch. Courses that replay the room derive their switch and give their own style.

#include <string_view>
#include <vector>

#include "engine/world.h"
#include "levels/scheme.h"

namespace levels {

// Where a piece stands and how large it is.
struct Spot {
    double x = 0, y = 0, sx = 1, sy = 1;
};

// What a replay of the switch room changes in its phases.
struct SwitchStyle {
    const engine::KindInfo* next_switch = nullptr;  // each phase's next switch
    const engine::KindInfo* way_on = nullptr;       // phase 4's way out, at (280, 440)
    bool checkpoints = true;                        // phases 1 and 3 arm checkpoints 3 and 4
    // Practice: the practice crystal sets the switches off, with no lock to wait for, no
    // sound and no hiding; practice keys and locks, and a side road to the practice diamond.
    bool practice = false;
    Spot tall{610, 90, 1, 5.6};                                      // phase 1's tall piece
    Spot ferries[2] = {{700, 270, 0.8, 0.6}, {400, 530, 0.8, 0.4}};  // phase 3
};

// A switch of the room, as the crystal meets it: while no lock stands, the first touch starts
// the next phase and every touching frame hides the crystal; its timer 1 builds the phase and
// removes the switch. A base of kinds, not a kind itself; its kinds are init kinds, since the
// phase their timer is due to build is a stage still to come.
struct memories_switch : level_init {
    explicit memories_switch(const SwitchStyle& style) : style(style) {}
    const SwitchStyle& style;
    double a = 0;  // 1 once it has started its phase

    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void on_timer(int n) override;
    void describe(engine::Fields& f) override { f.add("a", a); }
};

// The switch that ends the fourth phase: its first touch makes the phase 5 and, if it is 5
// now, leads to `room`; a sound in every touching frame. A base of kinds.
struct memories_room_switch : engine::Entity {
    memories_room_switch(const engine::KindInfo& crystal, std::string_view room)
        : crystal(crystal), room(room) {}
    const engine::KindInfo& crystal;
    std::string_view room;
    double a = 0;  // 1 once touched

    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void describe(engine::Fields& f) override { f.add("a", a); }
};

// Frames between the switch that starts `phase` (1..4) and the phase's new road: each pause
// outlasts the longest glide of its phase.
int phase_pause(int phase);

// What the switch builds when the pause of `phase` is over, removals first.
std::vector<Action> phase_content(int phase, const SwitchStyle& style);

}  // namespace levels
