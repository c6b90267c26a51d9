#pragma once
// The level scheme: init entities with named handles, stage tables run one stage per expiry,
// the room-building operations stages are written in, and the level music start table.

#include <bitset>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace levels {

struct level_init;

// One operation of a stage, built with the helpers below and read in table order.
struct Action {
    enum class Op { create, remove_handle, remove_kind, fade_out_kind, vanish, vanish_kind, call };
    Op op = Op::call;
    const engine::KindInfo* type = nullptr;  // create, remove_kind, fade_out_kind, vanish_kind
    std::vector<std::string> handles;        // create (one), remove_handle (one), vanish (several)
    double x = 0, y = 0, sx = 1, sy = 1;
    bool scaled = false;  // create without .scale(): the kind keeps the scale it sets itself
    bool has_color = false;
    double color = 0;
    bool hidden = false;
    std::function<void(level_init&)> fn;

    // Builder steps for create.
    Action&& scale(double h, double v) && {
        scaled = true;
        sx = h;
        sy = v;
        return std::move(*this);
    }
    Action&& as(std::string_view handle) && {
        handles = {std::string(handle)};
        return std::move(*this);
    }
    Action&& with_color(double c) && {
        has_color = true;
        color = c;
        return std::move(*this);
    }
    Action&& hide() && {
        hidden = true;
        return std::move(*this);
    }
};

// An action on the kind of C++ type K; kinds are named by type, so the compiler checks them.
Action on_kind(Action::Op op, const engine::KindInfo& kind);

// Create a piece of `kind` (or of kind K) at (x, y); chain .scale(h, v), .as("a"),
// .with_color(c), .hide(). Without .scale the piece keeps the scale its kind sets at creation
// (1 by 1 for most).
Action make(const engine::KindInfo& kind, double x, double y);
template <class K>
Action make(double x, double y) {
    return make(engine::kind_info<K>(), x, y);
}
// Remove the piece the handle holds now; a gone piece makes this do nothing.
Action remove(std::string_view handle);
// Remove every entity of kind K (child kinds included).
template <class K>
Action remove_kind() {
    return on_kind(Action::Op::remove_kind, engine::kind_info<K>());
}
// Arm timer 1 of every entity of kind K with 1 frame: each runs its fade-out.
template <class K>
Action fade_out() {
    return on_kind(Action::Op::fade_out_kind, engine::kind_info<K>());
}
// Replace the pieces the handles hold by vanishing copies in the same frame.
Action vanish(std::vector<std::string> handles);
// Replace every entity of kind K by vanishing copies.
template <class K>
Action vanish_kind() {
    return on_kind(Action::Op::vanish_kind, engine::kind_info<K>());
}
// Anything else a stage does (non-road entities, counters, level fields).
Action call(std::function<void(level_init&)> fn);

// One row of a stage table: at counter `number` perform `actions`, set the counter to `next`
// (number + 1 unless given) and arm the stage timer with `delay` (no timer when negative,
// which ends the chain).
inline constexpr int end_chain = -1;
struct Stage {
    int number = 0;
    int delay = end_chain;
    std::vector<Action> actions;
    int next = -1;
};

// Every level's init entity: handles, the stage chain and the operations of its stages.
struct level_init : engine::Entity {
    // The live piece a handle holds, or null when it is gone or was never set.
    engine::Entity* handle(std::string_view name) const;
    void store(std::string_view name, engine::Entity& piece);

    // One expiry of a stage timer: runs the stage whose number is the counter (compared from
    // the highest number down, so at most one runs), moves the counter on and arms `timer`.
    // False when no stage has that number.
    bool run_stage(double& counter, std::span<const Stage> stages, int timer);
    // Arms `timer`, which runs a stage chain, with `frames`: the chain's first stage, or one
    // that a stage of another chain starts.
    void arm_stage(int timer, int frames);
    // Whether a stage chain is still under way: a timer armed as a stage timer is running.
    // Other timers (clouds that come forever, a wait for switches) are no stage.
    bool stages_due() const;
    void perform(const Action& a);
    void perform(std::span<const Action> actions);

  private:
    // The kind an action names; null, and a content fault, for a type no registrar registered.
    const engine::KindInfo* kind_of(const Action& a) const;
    void create(const Action& a);
    // As handle(), for a stage that acts on it: a name never stored is a typo, a content fault.
    engine::Entity* stored(std::string_view name) const;
    std::map<std::string, engine::EntityId, std::less<>> handles_;
    std::bitset<engine::timer_count> stage_timers_;  // the timers that run stage chains
};

// Whether a kind named by type was registered. One that was not (its type declared in another
// namespace than its registrar's) is a content fault, named after the asking entity's kind:
// whatever named it does nothing, so a player's game goes on, and the suite fails.
bool check_registered(const engine::KindInfo& kind, const engine::Entity& asker);

// Creates the vanishing copy of piece (same place and scales, unless the copy keeps the scale
// its kind sets) and removes the piece. A piece with no vanishing counterpart is only removed.
void replace_by_vanishing_copy(engine::World& w, engine::Entity& piece);
// Whose scales a copy wears: the removed piece's, or the one the copy's kind sets itself.
enum class CopyScale { piece, own };
void add_vanishing_pair(const engine::KindInfo& piece, const engine::KindInfo& copy,
                        CopyScale scale);
// Makes Copy the vanishing counterpart of Piece (before main, next to the kinds).
template <class Piece, class Copy>
struct VanishingPairRegistrar {
    explicit VanishingPairRegistrar(CopyScale scale = CopyScale::piece) {
        add_vanishing_pair(engine::kind_info<Piece>(), engine::kind_info<Copy>(), scale);
    }
};

// Starts the level's track (or its practice variant's) as its descriptor says: looped or once,
// under its condition, only while `music` is 1.
void start_level_music(engine::World& w, std::string_view level, bool practice = false);

}  // namespace levels
