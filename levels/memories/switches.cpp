// The switch room's switches and markers, and the content of its four phases.

#include "levels/memories/switches.h"

#include "levels/memories/level.h"
#include "play/checkpoints.h"
#include "play/crystal.h"
#include "play/pickups.h"
#include "play/transitions.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

namespace {

using state::g;

// Removes every entity of the kinds.
template <class... K>
Action clear() {
    return call([](level_init& s) { (s.world().remove_all(engine::kind_info<K>()), ...); });
}

Action checkpoint_marker(const SwitchStyle& style, double number, double x, double y) {
    if (!style.checkpoints) return call(nullptr);
    return call([number, x, y](level_init& s) {
        if (g().save == number) return;  // a restart from it builds the phase without it
        s.world().create<play::button_save>(x, y).save = number;
    });
}

Action make_kind(const engine::KindInfo* kind, double x, double y) {
    Action a = make(std::string_view{}, x, y);
    a.type = kind;
    return a;
}

Action make_at(const Spot& s) {
    return make<road_memories_1>(s.x, s.y).scale(s.sx, s.sy);
}

Action make_ferry(const Spot& s) {
    return make<road_memories_6>(s.x, s.y).scale(s.sx, s.sy);
}

template <class K>
void arm_timer_1(engine::World& w) {
    for (engine::Entity* e : w.each(engine::kind_info<K>())) e->timers[1] = 1;
}

}  // namespace

int phase_pause(int phase) {
    static constexpr int pauses[] = {60, 80, 110, 110};
    return phase >= 1 && phase <= last_phase ? pauses[phase - 1] : 1;
}

std::vector<Action> phase_content(int phase, const SwitchStyle& style) {
    switch (phase) {
        case 1:
            return {make_at(style.tall),
                    make<road_memories_4>(590, 280),
                    make<road_memories_4>(770, 280),
                    make<road_memories_7>(310, 560),
                    make<road_memories_7>(160, 560),
                    make<road_memories_1>(0, 560).scale(0.8, 0.8),
                    checkpoint_marker(style, 3, 860, 480),
                    make<play::key>(40, 600),
                    make<play::lock>(860, 640),
                    make<play::lock_unvisible>(940, 630),
                    make<play::lock_unvisible>(940, 670),
                    make_kind(style.next_switch, 940, 640)};
        case 2:
            return {clear<play::key, play::lock, lock_unlock, play::button_save>(),
                    make<road_memories_5>(860, 640),
                    make<road_memories_5>(700, 640),
                    make<road_memories_5>(540, 640),
                    make<road_memories_5>(380, 640),
                    make<road_memories_5>(220, 640),
                    make<road_memories_5>(60, 640),
                    make<road_memories_5>(60, 480),
                    make<road_memories_5>(60, 320),
                    make<road_memories_5>(60, 160),
                    make<road_memories_5>(140, 60),
                    make<road_memories_5>(300, 60),
                    make<road_memories_5>(460, 60),
                    make<road_memories_5>(620, 60),
                    make_kind(style.next_switch, 700, 80)};
        case 3:
            return {clear<play::key, play::lock, lock_unlock>(),
                    checkpoint_marker(style, 4, 660, 600), make_ferry(style.ferries[0]),
                    make_ferry(style.ferries[1]), make<road_memories_7>(800, 420),
                    // the loop from piece 8 round to piece 3, the way up to the key, and a
                    // narrow spur from piece 7 to the diamond
                    make<road_memories_1>(940, 340).scale(1.6, 0.4),
                    make<road_memories_1>(1120, 400).scale(0.4, 1.6),
                    make<road_memories_1>(1020, 580).scale(0.8, 0.4),
                    make<road_memories_1>(860, 580).scale(0.8, 0.4),
                    make<road_memories_1>(700, 580).scale(0.8, 0.4),
                    make<road_memories_1>(320, 380).scale(0.4, 1.8),
                    make<road_memories_1>(1125, 200).scale(0.3, 1.2),
                    make<road_memories_1>(1100, 140).scale(0.8, 0.6), make<play::key>(340, 340),
                    make<play::lock>(780, 80), make<play::lock_unvisible>(860, 60),
                    make<play::lock_unvisible>(860, 90), make_kind(style.next_switch, 860, 80)};
        case 4:
            return {clear<play::key, play::lock, lock_unlock, game_diamond_memories,
                          play::button_save>(),
                    // from piece 10 along a thin bar, down a narrow column, up a stair that
                    // joins only at its corners, a long narrow bridge west and down to piece 9
                    make<road_memories_1>(900, 90).scale(1.6, 0.3),
                    make<road_memories_1>(1165, 320).scale(0.3, 2.4),
                    make<road_memories_1>(1060, 480).scale(0.8, 0.8),
                    make<road_memories_1>(1000, 320).scale(0.4, 0.8),
                    make<road_memories_1>(160, 260).scale(7.4, 0.4),
                    make<road_memories_1>(100, 320).scale(0.4, 2.4),
                    make<road_memories_1>(260, 480).scale(0.4, 0.8),
                    make_kind(style.way_on, 280, 440)};
        default:
            return {};
    }
}

void memories_switch::on_create() {
    frame_speed = 0;
    depth = -4;
    listen_overlap<play::game_crystal>();
}

void memories_switch::on_overlap(engine::Entity& crystal) {
    engine::World& w = world();
    if (w.exists<play::lock>()) return;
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
        timers[1] = phase_pause(static_cast<int>(g().m_kaiguan));
        visible = false;
        state::play_sound(w, "snd_diamond");
        play::shard_burst(w, x, y);
    }
    crystal.visible = false;
}

void memories_switch::on_timer(int n) {
    if (n != 1) return;
    engine::World& w = world();
    // A crystal that broke during the pause stays broken.
    for (play::game_crystal* c : w.each<play::game_crystal>())
        if (c->dead == 0) c->visible = true;
    perform(phase_content(static_cast<int>(g().m_kaiguan), style));
    w.remove(*this);
}

struct memories_kaiguan : memories_switch {
    memories_kaiguan();
};

namespace {

const SwitchStyle level_style{.next_switch = &engine::kind_info<memories_kaiguan>(),
                              .way_on = &engine::kind_info<memories_kaiguan_2>()};

}  // namespace

memories_kaiguan::memories_kaiguan() : memories_switch(level_style) {}
CRYSTAL_KIND(memories_kaiguan, engine::Entity, "spr_memories_kaiguan");

// The room switch: the first touch ends the fourth phase and leads to the fixed road.
struct memories_kaiguan_2 : engine::Entity {
    double a = 0;
    void on_create() override {
        frame_speed = 0;
        depth = -4;
        listen_overlap<play::game_crystal>();
    }
    void on_overlap(engine::Entity&) override {
        if (a == 0) {
            a = 1;
            g().m_kaiguan += 1;
            if (g().m_kaiguan == 5) world().goto_room("room_level_memories_3");
        }
        state::play_sound(world(), "snd_key");
    }
    void describe(engine::Fields& f) override { f.add("a", a); }
};
CRYSTAL_KIND(memories_kaiguan_2, engine::Entity, "spr_memories_kaiguan_2");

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
