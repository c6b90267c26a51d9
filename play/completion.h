#pragma once
// Level completion: the end marker of each level, the badge sequence and the results panel.

#include "engine/world.h"
#include "play/transitions.h"
#include "state/game_state.h"
#include "state/level_records.h"

namespace play {

// A level's end marker: sets the completion (and crown) flags of the level's record, saves and
// starts the results. Markers of levels with a lock do nothing while any lock stands.
struct end_marker : button_next_parents {
    end_marker(std::string_view level, bool waits) : level(level), waits_for_lock(waits) {}
    std::string_view level;  // the level key
    bool waits_for_lock;
    void on_create() override;
    void on_overlap(engine::Entity& other) override;

  private:
    const state::LevelRecord* record = nullptr;
};

// Frames from the end to the results panel's appearance, by run.
int results_panel_delay(double easy, double save_tongji, double diamond_get);

}  // namespace play
