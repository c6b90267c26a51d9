// What each phase of the switch room builds when its pause is over, and how long the pauses
// are; practice and the courses that replay the room change it as their style says.

#include "levels/memories/level.h"
#include "levels/memories/switches.h"
#include "play/checkpoints.h"
#include "play/practice.h"
#include "play/transitions.h"
#include "state/game_state.h"

namespace play {
struct game_diamond_trymode;
}

namespace levels {

namespace {

// Removes every entity of the kinds.
template <class... K>
Action clear() {
    return call([](level_init& s) { (s.world().remove_all(engine::kind_info<K>()), ...); });
}

Action nothing() {
    return call(nullptr);
}

Action checkpoint_marker(const SwitchStyle& style, double number, double x, double y) {
    if (!style.checkpoints) return nothing();
    return call([number, x, y](level_init& s) {
        if (state::g().save == number) return;  // a restart from it builds the phase without it
        s.world().create<play::button_save>(x, y).save = number;
    });
}

Action make_kind(const engine::KindInfo* kind, double x, double y) {
    return make(*kind, x, y);
}

template <class K>
Action make_at(const Spot& s) {
    return make<K>(s.x, s.y).scale(s.sx, s.sy);
}

// The phase's key and what it opens: a lock, and the invisible pair beside the next switch.
std::vector<Action> key_and_lock(const SwitchStyle& style, Spot key, Spot lock, Spot pair_a,
                                 Spot pair_b) {
    if (style.practice)
        return {make<play::key_trymode>(key.x, key.y), make<play::lock_trymode>(lock.x, lock.y)};
    return {make<play::key>(key.x, key.y), make<play::lock>(lock.x, lock.y),
            make<play::lock_unvisible>(pair_a.x, pair_a.y),
            make<play::lock_unvisible>(pair_b.x, pair_b.y)};
}

// What a phase clears before it builds: the keys and locks left, and from phase 4 the diamond
// and any checkpoint marker not taken; practice has only its own key, lock and diamond.
Action leftovers(const SwitchStyle& style, int phase) {
    if (style.practice)
        return phase == 4
                   ? clear<play::key_trymode, play::lock_trymode, play::game_diamond_trymode>()
                   : clear<play::key_trymode, play::lock_trymode>();
    switch (phase) {
        case 2:
            return clear<play::key, play::lock, lock_unlock, play::button_save>();
        case 3:
            return clear<play::key, play::lock, lock_unlock>();
        default:
            return clear<play::key, play::lock, lock_unlock, game_diamond_memories,
                         play::button_save>();
    }
}

std::vector<Action> joined(std::vector<std::vector<Action>> parts) {
    std::vector<Action> all;
    for (auto& p : parts)
        for (Action& a : p) all.push_back(std::move(a));
    return all;
}

}  // namespace

int phase_pause(int phase) {
    static constexpr int pauses[] = {60, 80, 110, 110};
    return phase >= 1 && phase <= last_phase ? pauses[phase - 1] : 1;
}

std::vector<Action> phase_content(int phase, const SwitchStyle& style) {
    switch (phase) {
        case 1:
            return joined(
                {{make_at<road_memories_1>(style.tall), make<road_memories_4>(590, 280),
                  make<road_memories_4>(770, 280), make<road_memories_7>(310, 560),
                  make<road_memories_7>(160, 560), make<road_memories_1>(0, 560).scale(0.8, 0.8),
                  checkpoint_marker(style, 3, 860, 480)},
                 key_and_lock(style, {40, 600}, {860, 640}, {940, 630}, {940, 670}),
                 {make_kind(style.next_switch, 940, 640)}});
        case 2:
            return {leftovers(style, 2),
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
            return joined(
                {{leftovers(style, 3), checkpoint_marker(style, 4, 660, 600),
                  make_at<road_memories_6>(style.ferries[0]),
                  make_at<road_memories_6>(style.ferries[1]), make<road_memories_7>(800, 420),
                  // the loop from piece 8 round to piece 3, the way up to the key, and a
                  // narrow spur from piece 7 to the diamond
                  make<road_memories_1>(940, 340).scale(1.6, 0.4),
                  make<road_memories_1>(1120, 400).scale(0.4, 1.6),
                  make<road_memories_1>(1020, 580).scale(0.8, 0.4),
                  make<road_memories_1>(860, 580).scale(0.8, 0.4),
                  make<road_memories_1>(700, 580).scale(0.8, 0.4),
                  make<road_memories_1>(320, 380).scale(0.4, 1.8),
                  make<road_memories_1>(1125, 200).scale(0.3, 1.2),
                  make<road_memories_1>(1100, 140).scale(0.8, 0.6)},
                 key_and_lock(style, {340, 340}, {780, 80}, {860, 60}, {860, 90}),
                 // practice adds a way from piece 1 over three gears to the top left corner,
                 // large enough to walk, where its diamond shows
                 style.practice
                     ? std::vector<Action>{make<road_memories_7>(400, 220).scale(1.2, 1.2),
                                           make<road_memories_7>(250, 100).scale(1.2, 1.2),
                                           make<road_memories_7>(100, 160).scale(1.2, 1.2),
                                           make<road_memories_1>(0, 0).scale(0.8, 0.8),
                                           make<play::game_diamond_trymode>(40, 40)}
                     : std::vector<Action>{},
                 {make_kind(style.next_switch, 860, 80)}});
        case 4:
            return {leftovers(style, 4),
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

}  // namespace levels
