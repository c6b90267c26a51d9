// The switch room's switches, the room switches and markers, and the rebuild of a phase after
// a checkpoint restart.

#include "levels/memories/switches.h"

#include "engine/numbers.h"
#include "levels/memories/level.h"
#include "play/crystal.h"
#include "play/pickups.h"
#include "play/practice.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

using state::g;

namespace {

template <class K>
void arm_timer_1(engine::World& w) {
    for (engine::Entity* e : w.each(engine::kind_info<K>())) e->timers[1] = 1;
}

// The phase `m_kaiguan` names; any number past the four phases is one just past them, which
// has a pause of a frame and no content.
int phase_now() {
    return engine::clamp_int(g().m_kaiguan, 0, last_phase + 1);
}

}  // namespace

void memories_switch::on_create() {
    frame_speed = 0;
    depth = -4;
    if (style.practice)
        listen_overlap<play::game_crystal_trymode>();
    else
        listen_overlap<play::game_crystal>();
}

void memories_switch::on_overlap(engine::Entity& crystal) {
    engine::World& w = world();
    if (!style.practice && w.exists<play::lock>()) return;
    if (a == 0) {
        a = 1;
        g().m_kaiguan += 1;
        for (engine::Entity* p : w.each(engine::kind_info<road_memories_2>())) p->timers[11] = 1;
        arm_timer_1<road_memories_1>(w);
        arm_timer_1<road_memories_3>(w);
        arm_timer_1<road_memories_4>(w);
        arm_timer_1<road_memories_5>(w);
        arm_timer_1<road_memories_6>(w);
        arm_timer_1<road_memories_7>(w);
        timers[1] = phase_pause(phase_now());
        visible = false;
        if (!style.practice) state::play_sound(w, "snd_diamond");
        play::shard_burst(w, x, y);
    }
    if (!style.practice) crystal.visible = false;
}

void memories_switch::on_timer(int n) {
    if (n != 1) return;
    engine::World& w = world();
    // A crystal that broke during the pause stays broken.
    if (!style.practice)
        for (play::game_crystal* c : w.each<play::game_crystal>())
            if (c->dead == 0) c->visible = true;
    perform(phase_content(phase_now(), style));
    w.remove(*this);
}

void memories_room_switch::on_create() {
    frame_speed = 0;
    depth = -4;
    listen_overlap(crystal);
}

void memories_room_switch::on_overlap(engine::Entity&) {
    if (a == 0) {
        a = 1;
        g().m_kaiguan += 1;
        if (g().m_kaiguan == 5) world().goto_room(room);
    }
    state::play_sound(world(), "snd_key");
}

struct memories_kaiguan : memories_switch {
    memories_kaiguan();
};
struct memories_trymode_kaiguan : memories_switch {
    memories_trymode_kaiguan();
};
struct memories_kaiguan_trymode_2;

namespace {

const SwitchStyle level_style{.next_switch = &engine::kind_info<memories_kaiguan>(),
                              .way_on = &engine::kind_info<memories_kaiguan_2>()};
const SwitchStyle practice_style{.next_switch = &engine::kind_info<memories_trymode_kaiguan>(),
                                 .way_on = &engine::kind_info<memories_kaiguan_trymode_2>(),
                                 .checkpoints = false,
                                 .practice = true,
                                 .tall = {640, 90, 0.8, 5.6},
                                 .ferries = {{700, 280, 0.8, 0.4}, {400, 540, 0.8, 0.2}}};

}  // namespace

memories_kaiguan::memories_kaiguan() : memories_switch(level_style) {}
CRYSTAL_KIND(memories_kaiguan, level_init, "spr_memories_kaiguan");

memories_trymode_kaiguan::memories_trymode_kaiguan() : memories_switch(practice_style) {}
CRYSTAL_KIND(memories_trymode_kaiguan, level_init, "spr_memories_kaiguan");

struct memories_kaiguan_2 : memories_room_switch {
    memories_kaiguan_2()
        : memories_room_switch(engine::kind_info<play::game_crystal>(), "room_level_memories_3") {}
};
CRYSTAL_KIND(memories_kaiguan_2, engine::Entity, "spr_memories_kaiguan_2");

struct memories_kaiguan_trymode_2 : memories_room_switch {
    memories_kaiguan_trymode_2()
        : memories_room_switch(engine::kind_info<play::game_crystal_trymode>(),
                               "room_level_memories_trymode_3") {}
};
CRYSTAL_KIND(memories_kaiguan_trymode_2, engine::Entity, "spr_memories_kaiguan_2");

// Where the crystal arrives in the room of the fixed road: the room switch, spent.
struct memories_kaiguan_3 : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -4;
    }
};
CRYSTAL_KIND(memories_kaiguan_3, engine::Entity, "spr_memories_kaiguan_3");

// An opened lock: a picture only; the phases clear any that a layout placed.
struct lock_unlock : engine::Entity {
    void on_create() override { frame_speed = 0; }
};
CRYSTAL_KIND(lock_unlock, engine::Entity, "spr_memories_lock_unlock");

void rebuild_switch_phase(engine::World& w, int phase) {
    for (int bb = 1; bb <= ordered_piece_count; ++bb) {
        const engine::Vec2 at = ordered_place(bb, phase);
        // shown at once: the player resumes on this road
        lay_ordered_piece(w, bb, at.x, at.y).alpha = 1;
    }
    for (engine::Entity* s : w.each(engine::kind_info<memories_kaiguan>())) s->timers[1] = 1;
}

}  // namespace levels
