/*
 * Carries out room-building operations that are first described as data. The builders fill Action
 * values, and perform later applies them to the world through the init entity that owns the named
 * handles. Stage chains sit on top: a timer expiry calls run_stage, which performs one matching
 * row, moves the counter and arms the timer for the next. Vanishing counterparts come from a table
 * that registrars fill, and a piece is swapped for its copy through that table.
 */
#include "levels/scheme.h"

#include <algorithm>

#include "engine/error.h"
#include "play/level.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

Action make(std::string_view kind, double x, double y) {
    Action a;
    a.op = Action::Op::create;
    a.kind = kind;
    a.x = x;
    a.y = y;
    return a;
}

Action remove(std::string_view handle) {
    Action a;
    a.op = Action::Op::remove_handle;
    a.handles = {std::string(handle)};
    return a;
}

Action remove_kind(std::string_view kind) {
    Action a;
    a.op = Action::Op::remove_kind;
    a.kind = kind;
    return a;
}

Action fade_out(std::string_view kind) {
    Action a;
    a.op = Action::Op::fade_out_kind;
    a.kind = kind;
    return a;
}

Action vanish(std::vector<std::string> handles) {
    Action a;
    a.op = Action::Op::vanish;
    a.handles = std::move(handles);
    return a;
}

Action vanish_kind(std::string_view kind) {
    Action a;
    a.op = Action::Op::vanish_kind;
    a.kind = kind;
    return a;
}

Action call(std::function<void(level_init&)> fn) {
    Action a;
    a.op = Action::Op::call;
    a.fn = std::move(fn);
    return a;
}

// The asker only supplies the prefix of the fault message; callers still have to test the result
// for null.
const engine::KindInfo* kind_named(std::string_view name, const engine::Entity* asker) {
    const engine::KindInfo* k = engine::Kinds::find(name);
    if (!k)
        engine::content_fault((asker ? asker->kind().name + ": " : std::string()) +
                              "unknown kind '" + std::string(name) + "'");
    return k;
}

namespace {

struct VanishingPair {
    std::string copy;
    CopyScale scale = CopyScale::piece;
};

// The map is a function-local static because registrars in other source files may run before this
// file's own globals are set up; the first call constructs it. The transparent comparator lets a
// string_view be looked up without building a string.
std::map<std::string, VanishingPair, std::less<>>& vanishing_pairs() {
    static std::map<std::string, VanishingPair, std::less<>> pairs;
    return pairs;
}

const VanishingPair* vanishing_pair(std::string_view kind) {
    auto it = vanishing_pairs().find(kind);
    return it == vanishing_pairs().end() ? nullptr : &it->second;
}

}  // namespace

VanishingPairRegistrar::VanishingPairRegistrar(const char* piece, const char* copy,
                                               CopyScale scale) {
    // Registering the same piece twice keeps the later pair.
    vanishing_pairs()[piece] = {copy, scale};
}

std::string_view vanishing_kind_of(std::string_view kind) {
    const VanishingPair* p = vanishing_pair(kind);
    // The view points into the table's own string, so it stays valid until that entry is assigned
    // again.
    return p ? std::string_view(p->copy) : std::string_view{};
}

void replace_by_vanishing_copy(engine::World& w, engine::Entity& piece) {
    // A piece already removed, for example one listed under two handles, must not leave a second
    // copy.
    if (!piece.alive()) return;
    const double x = piece.x, y = piece.y, sx = piece.sx, sy = piece.sy;
    const VanishingPair* pair = vanishing_pair(piece.kind().name);
    w.remove(piece);
    // Made in the same frame as the removal, so the road under the crystal has no gap.
    if (!pair) return;
    const engine::KindInfo* k = kind_named(pair->copy, &piece);
    if (!k) return;
    engine::Entity& c = w.create(*k, x, y);
    if (pair->scale == CopyScale::own) return;
    c.sx = sx;
    c.sy = sy;
}

// Handles hold entity ids rather than pointers, so a piece that has since been removed is looked
// up again and not reached through a stale address.
engine::Entity* level_init::handle(std::string_view name) const {
    auto it = handles_.find(name);
    return it == handles_.end() ? nullptr : world().find(it->second);
}

engine::Entity* level_init::stored(std::string_view name) const {
    if (!handles_.contains(name))
        engine::content_fault(kind().name + ": no piece was ever stored as '" + std::string(name) +
                              "'");
    return handle(name);
}

void level_init::store(std::string_view name, engine::Entity& piece) {
    // Reusing a name points it at the new piece; the earlier one stays in the room but can no
    // longer be reached by that name.
    handles_.insert_or_assign(std::string(name), piece.id());
}

engine::Entity* level_init::create_piece(std::string_view kind, double x, double y, double sx,
                                         double sy) {
    const engine::KindInfo* k = kind_named(kind, this);
    return k ? create_piece(*k, x, y, sx, sy) : nullptr;
}

engine::Entity* level_init::create_piece(const engine::KindInfo& kind, double x, double y,
                                         double sx, double sy) {
    engine::Entity& e = world().create(kind, x, y);
    // Unlike the create action, this writes the scales unconditionally, so the default 1 by 1
    // replaces a scale the kind set for itself.
    e.sx = sx;
    e.sy = sy;
    return &e;
}

const engine::KindInfo* level_init::kind_of(const Action& a) const {
    return a.type ? a.type : kind_named(a.kind, this);
}

void level_init::perform(const Action& a) {
    engine::World& w = world();
    switch (a.op) {
        case Action::Op::create: {
            const engine::KindInfo* k = a.type ? a.type : kind_named(a.kind, this);
            if (!k) break;
            engine::Entity* e = &w.create(*k, a.x, a.y);
            // Applied after creation, so a scale given in the table wins over the one the kind's
            // Behaviour set.
            if (a.scaled) {
                e->sx = a.sx;
                e->sy = a.sy;
            }
            if (a.has_color) w.set_value(*e, "color", std::to_string(a.color));
            if (a.hidden) e->visible = false;
            // Stored at once, so a later action in the same list can use the name, as tell("a", 0)
            // does right after the piece made as "a".
            if (!a.handles.empty()) store(a.handles.front(), *e);
            break;
        }
        case Action::Op::remove_handle:
            if (engine::Entity* e = stored(a.handles.front())) w.remove(*e);
            break;
        case Action::Op::remove_kind:
            if (const engine::KindInfo* k = kind_of(a))
                for (engine::Entity* e : w.each(*k)) w.remove(*e);
            break;
        case Action::Op::fade_out_kind:
            if (const engine::KindInfo* k = kind_of(a))
                for (engine::Entity* e : w.each(*k)) e->timers[1] = 1;
            break;
        case Action::Op::vanish:
            for (const std::string& h : a.handles)
                if (engine::Entity* e = stored(h)) replace_by_vanishing_copy(w, *e);
            break;
        case Action::Op::vanish_kind:
            if (const engine::KindInfo* k = kind_of(a))
                for (engine::Entity* e : w.each(*k)) replace_by_vanishing_copy(w, *e);
            break;
        case Action::Op::call:
            if (a.fn) a.fn(*this);
            break;
    }
}

void level_init::perform(std::span<const Action> actions) {
    for (const Action& a : actions) perform(a);
}

bool level_init::run_stage(double& counter, std::span<const Stage> stages, int timer) {
    // Highest number first: a stage that moves the counter on is never matched again in the
    // same expiry, because every comparison still ahead is for a lower number.
    std::vector<const Stage*> order;
    // Pointers are sorted so the caller's table is neither copied nor reordered.
    for (const Stage& s : stages) order.push_back(&s);
    // The sort is stable, so of two rows with the same number the one earlier in the table runs
    // and the other is not reached.
    std::stable_sort(order.begin(), order.end(),
                     [](const Stage* a, const Stage* b) { return a->number > b->number; });
    for (const Stage* s : order) {
        // The counter is a double, so it is matched to the whole number within a small tolerance.
        if (counter < s->number - 1e-9 || counter > s->number + 1e-9) continue;
        perform(s->actions);
        // Set after the actions, so it overrides a change they made to this counter. Stage 2
        // without a next moves it to 3, while a next of 0 is a real target and restarts the count.
        counter = s->next >= 0 ? s->next : s->number + 1;
        if (s->delay >= 0) arm_stage(timer, s->delay);
        // True says that a stage ran, even when its negative delay has just ended the chain.
        return true;
    }
    return false;
}

void level_init::arm_stage(int timer, int frames) {
    // The checked access comes before the flag is set, and a negative timer turns into a huge
    // index that it rejects too.
    timers.at(static_cast<std::size_t>(timer)) = frames;
    stage_timers_.set(static_cast<std::size_t>(timer));
}

bool level_init::stages_due() const {
    // The flag stays set after a chain ends, so the timer must also be running. The switch wait in
    // origin_init writes timers[0] directly and sets no flag, so it does not count as a stage.
    for (std::size_t t = 0; t < stage_timers_.size(); ++t)
        if (stage_timers_[t] && timers[t] > 0) return true;
    return false;
}

// The parent kind of every init entity, so the suite can ask whether stages are still due.
CRYSTAL_KIND(level_init, engine::Entity);

void start_level_music(engine::World& w, std::string_view level, bool practice) {
    const play::Level* l = play::level_by_key(level);
    if (!l) return;
    const play::Music& m = practice ? l->practice_music : l->music;
    // An empty track means there is nothing to start, and a missing condition counts as met.
    if (m.track.empty() || (m.condition && !m.condition())) return;
    state::play_music(w, m.track, m.loop);  // gated by `music`
}

}  // namespace levels
