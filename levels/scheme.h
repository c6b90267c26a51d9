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
    const engine::KindInfo* type = nullptr;  // the kind, when it is named by its C++ type
    std::string kind;                        // create, remove_kind, fade_out_kind, vanish_kind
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

// Create a piece of `kind` at (x, y); chain .scale(h, v), .as("a"), .with_color(c), .hide().
// Without .scale the piece keeps the scale its kind sets at creation (1 by 1 for most).
Action make(std::string_view kind, double x, double y);
// The same for a kind named by its C++ type, so the compiler checks the name.
template <class K>
Action make(double x, double y) {
    Action a = make(std::string_view{}, x, y);
    a.type = &engine::kind_info<K>();
    return a;
}
// Remove the piece the handle holds now; a gone piece makes this do nothing.
Action remove(std::string_view handle);
// Remove every entity of kind (child kinds included).
Action remove_kind(std::string_view kind);
// Arm timer 1 of every entity of kind with 1 frame: each runs its fade-out.
Action fade_out(std::string_view kind);
// Replace the pieces the handles hold by vanishing copies in the same frame.
Action vanish(std::vector<std::string> handles);
// Replace every entity of kind by vanishing copies.
Action vanish_kind(std::string_view kind);
// The same three for a kind named by its C++ type.
template <class K>
Action remove_kind() {
    Action a = remove_kind(std::string_view{});
    a.type = &engine::kind_info<K>();
    return a;
}
template <class K>
Action fade_out() {
    Action a = fade_out(std::string_view{});
    a.type = &engine::kind_info<K>();
    return a;
}
template <class K>
Action vanish_kind() {
    Action a = vanish_kind(std::string_view{});
    a.type = &engine::kind_info<K>();
    return a;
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

    // Creates a piece: creation handler, then scales and the given fields.
    engine::Entity* create_piece(std::string_view kind, double x, double y, double sx = 1,
                                 double sy = 1);
    engine::Entity* create_piece(const engine::KindInfo& kind, double x, double y, double sx = 1,
                                 double sy = 1);

  private:
    // The kind an action names, by type or by name (an unknown name is a content fault).
    const engine::KindInfo* kind_of(const Action& a) const;
    // As handle(), for a stage that acts on it: a name never stored is a typo, a content fault.
    engine::Entity* stored(std::string_view name) const;
    std::map<std::string, engine::EntityId, std::less<>> handles_;
    std::bitset<engine::timer_count> stage_timers_;  // the timers that run stage chains
};

// The kind registered under name. A missing kind is a content fault (engine/error.h), named
// after the asking entity's kind (the init entity of a stage): the action that named it does
// nothing, so a player's game goes on, and the suite fails.
const engine::KindInfo* kind_named(std::string_view name, const engine::Entity* asker = nullptr);

// Creates the vanishing copy of piece (same place and scales, unless the copy keeps the scale
// its kind sets) and removes the piece. A piece with no vanishing counterpart is only removed.
void replace_by_vanishing_copy(engine::World& w, engine::Entity& piece);
// The vanishing counterpart of a road kind, or empty.
std::string_view vanishing_kind_of(std::string_view kind);
// Whose scales a copy wears: the removed piece's, or the one the copy's kind sets itself.
enum class CopyScale { piece, own };
// Adds a pair to the table of vanishing counterparts (before main, next to the kinds).
struct VanishingPairRegistrar {
    VanishingPairRegistrar(const char* piece, const char* copy, CopyScale scale = CopyScale::piece);
};

// Starts the level's track (or its practice variant's) as its descriptor says: looped or once,
// under its condition, only while `music` is 1.
void start_level_music(engine::World& w, std::string_view level, bool practice = false);

}  // namespace levels
