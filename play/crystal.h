#pragma once
// The crystal: the placed crystal of every play room, the player crystal it turns into, the
// drag tracker that measures the pointer's travel since the last press, and the darkness of
// a dark run that follows it.

#include "engine/world.h"

namespace play {

// The crystal kind every other kind refers to: overlaps with "the crystal", kills (`dead` 1)
// and removals address this kind, so they reach the player crystal too.
struct game_crystal : engine::Entity {
    double dead = 0;    // 0 alive, 1 dying (the death runs this frame), 2 dead
    double w = 0;       // 1 once the death sequence ran
    double nightm = 0;  // 1: fading out (the nightmare death)
    double jn_use = 0;  // 1 while a skill is in effect
    double bb = 1;      // nightmare trail phase 1..3
    double cc = 1;      // star burst gate: 1 ready, 2 waiting for timer 3

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_right_press() override;
    void on_draw(engine::DrawList& d) override;
    void describe(engine::Fields& f) override;

  protected:
    void reset_fields();
    void looks();         // sprite (and angle) of the chosen skin
    void handle_death();  // forces `dead` 2 after the sequence, or runs it
    void trails();        // rainbowcat and nightmare trails
    void star_form();     // the star skin's spin and bursts
    void skill(bool placed);
    void fade_tick();  // timer 9: the nightmare fade
    void bubble();     // timer 10
    void death_sequence();
    void game_over();  // timer 0: panel and restart buttons
};

// The crystal the player drags. It replaces every handler of its parent.
struct game_crystal_mobile : game_crystal {
    double anchor_x = 0, anchor_y = 0;  // where the drag offset is measured from

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_left_press() override;
    void on_left_release() override;
    void on_right_press() override;
    void describe(engine::Fields& f) override;
};

// Follows the pointer every frame; its position, one frame old when the hold handler reads
// it, gives the drag offset.
struct game_crystal_jiance : engine::Entity {
    void on_create() override;
    void on_step() override;
    void on_left_press() override;
    void on_left_hold() override;
    void on_left_release() override;
};

// Creates the player crystal at the current room's entry point (none when no entry matches).
void room_setting(engine::World& w);

// Kills: every entity of the crystal kind gets `dead` 1 (its next update runs the death).
void kill_crystal(engine::World& w);

// The darkness of a dark run (`dark` 1): dark away from its centre, clear near it, drawn five
// times its picture's size, on the crystal, over the road and under the dark challenge's arrow.
struct dark : engine::Entity {
    void on_create() override;
    void on_step() override;
    void on_draw(engine::DrawList& d) override;

  private:
    void follow();
};

}  // namespace play
