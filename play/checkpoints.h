#pragma once
// Checkpoints: the marker that arms one for the run, the freeze of the checkpoint room after
// a checkpoint restart and the resume button; each level's descriptor gives the rest.

#include <vector>

#include "engine/draw.h"
#include "engine/world.h"
#include "play/road.h"

namespace play {

// The checkpoint marker; `save` is its number, given at room start or by the creating level.
struct button_save : engine::Entity {
    double save = 0;
    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void describe(engine::Fields& f) override { f.add("save", save); }
};

// Every checkpoint room holds one, after its placed crystal: after a checkpoint restart it
// clears the crystal, lays a full-field floor and freezes the room behind a resume button.
// While frozen the room's entities draw nothing, so the restore entity shows a dimmed still
// picture of them, taken as they froze, and marks where the crystal will stand; what stays
// active (the ball level's flying tiles) and the resume button draw over it as themselves.
struct save_load : engine::Entity {
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(engine::DrawList& d) override;
    void thaw();  // the room draws itself again

  private:
    std::vector<engine::DrawCommand> still_;
    bool resume_known_ = false;
    double resume_x_ = 0, resume_y_ = 0;
};

// The full-field floor that stands under a frozen checkpoint room until the rebuild, so the
// first road test after the resume finds road. It serves every level and keeps the name it
// had as the tutorial's.
struct road_beginning_1 : road {
    void on_create() override;
};

// Brings the frozen room back; on its removal three frames later the stage is rebuilt.
struct button_save_load : engine::Entity {
    void on_create() override;
    void on_left_press_self() override;
    void on_timer(int n) override;
    void on_remove() override;
    void on_draw(engine::DrawList& d) override;
};

}  // namespace play
