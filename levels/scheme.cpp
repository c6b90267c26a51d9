/*
 * Builds room operations as plain data and carries them out later on behalf of an init entity. The
 * helpers fill in Actions; perform runs them in list order, resolving kinds through
 * check_registered and pieces through the handle map that create fills. Stage chains sit on top:
 * when a timer expires, run_stage picks the row matching the counter, performs it, moves the
 * counter on and may rearm the timer. A separate table pairs kinds with their vanishing copies and
 * must be filled before a vanish runs.
 */
#include "levels/scheme.h"

#include <algorithm>

#include "engine/error.h"
#include "play/level.h"
#include "state/audio.h"
#include "state/game_state.h"

namespace levels {

Action on_kind(Action::Op op, const engine::KindInfo& kind) {
    Action a;
    a.op = op;
    a.type = &kind;
    return a;
}

Action make(const engine::KindInfo& kind, double x, double y) {
    Action a = on_kind(Action::Op::create, kind);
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

Action vanish(std::vector<std::string> handles) {
    Action a;
    a.op = Action::Op::vanish;
    a.handles = std::move(handles);
    return a;
}

Action call(std::function<void(level_init&)> fn) {
    Action a;
    a.op = Action::Op::call;
    a.fn = std::move(fn);
    return a;
}

bool check_registered(const engine::KindInfo& kind, const engine::Entity& asker) {
    if (!kind.registered)
        engine::content_fault(asker.kind().name + ": names a kind that no registrar registered");
    return kind.registered;
}

namespace {

struct VanishingPair {
    const engine::KindInfo* copy = nullptr;
    CopyScale scale = CopyScale::piece;
};

// A local static is built on first use, so registrars in other source files can add pairs during
// static initialisation, whatever order those files are initialised in.
std::map<const engine::KindInfo*, VanishingPair>& vanishing_pairs() {
    static std::map<const engine::KindInfo*, VanishingPair> pairs;
    return pairs;
}

const VanishingPair* vanishing_pair(const engine::KindInfo& kind) {
    auto it = vanishing_pairs().find(&kind);
    return it == vanishing_pairs().end() ? nullptr : &it->second;
}

}  // namespace

void add_vanishing_pair(const engine::KindInfo& piece, const engine::KindInfo& copy,
                        CopyScale scale) {
    // Registering the same piece kind again replaces its earlier copy and scale.
    vanishing_pairs()[&piece] = {&copy, scale};
}

void replace_by_vanishing_copy(engine::World& w, engine::Entity& piece) {
    if (!piece.alive()) return;
    // Place and scales are read before the removal, since the copy is made after it.
    const double x = piece.x, y = piece.y, sx = piece.sx, sy = piece.sy;
    const VanishingPair* pair = vanishing_pair(piece.kind());
    w.remove(piece);
    // Made in the same frame as the removal, so the road under the crystal has no gap.
    if (!pair || !check_registered(*pair->copy, piece)) return;
    engine::Entity& c = w.create(*pair->copy, x, y);
    // The copy then keeps the scale it got at creation instead of the removed piece's.
    if (pair->scale == CopyScale::own) return;
    c.sx = sx;
    c.sy = sy;
}

engine::Entity* level_init::handle(std::string_view name) const {
    auto it = handles_.find(name);
    // The map holds ids, not pointers, so a piece removed since it was stored is looked up afresh
    // and comes back as null.
    return it == handles_.end() ? nullptr : world().find(it->second);
}

engine::Entity* level_init::stored(std::string_view name) const {
    // A removed piece keeps its map entry, so only a name that was not stored before this action
    // faults; a piece already gone just gives null.
    if (!handles_.contains(name))
        engine::content_fault(kind().name + ": no piece was ever stored as '" + std::string(name) +
                              "'");
    return handle(name);
}

void level_init::store(std::string_view name, engine::Entity& piece) {
    // Storing under a used name points the handle at the newer piece; the older one stays in the
    // world but can no longer be reached by that name.
    handles_.insert_or_assign(std::string(name), piece.id());
}

const engine::KindInfo* level_init::kind_of(const Action& a) const {
    return check_registered(*a.type, *this) ? a.type : nullptr;
}

void level_init::create(const Action& a) {
    const engine::KindInfo* k = kind_of(a);
    if (!k) return;
    engine::World& w = world();
    engine::Entity* e = &w.create(*k, a.x, a.y);
    // Applied after creation, so it overrides a scale the kind set for itself. Without the flag,
    // the default 1 by 1 in the Action would wipe that scale out.
    if (a.scaled) {
        e->sx = a.sx;
        e->sy = a.sy;
    }
    if (a.has_color && !w.set_value(*e, "color", a.color))
        engine::content_fault(kind().name + ": a stage gives a colour to " + k->name +
                              ", which has none");
    if (a.hidden) e->visible = false;
    if (!a.handles.empty()) store(a.handles.front(), *e);
}

void level_init::perform(const Action& a) {
    engine::World& w = world();
    switch (a.op) {
        case Action::Op::create:
            create(a);
            break;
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
    // Order matters: in origin_init_2 the piece stored as "a" must be created before tell("a", 0)
    // looks it up, or the call finds null and the piece gets no route.
    for (const Action& a : actions) perform(a);
}

bool level_init::run_stage(double& counter, std::span<const Stage> stages, int timer) {
    // Highest number first: a stage that moves the counter on is never matched again in the
    // same expiry, because every comparison still ahead is for a lower number.
    std::vector<const Stage*> order;
    for (const Stage& s : stages) order.push_back(&s);
    // The sort is stable, so of two rows with the same number the one listed first runs and the
    // other is not reached.
    std::stable_sort(order.begin(), order.end(),
                     [](const Stage* a, const Stage* b) { return a->number > b->number; });
    for (const Stage* s : order) {
        if (counter < s->number - 1e-9 || counter > s->number + 1e-9) continue;
        perform(s->actions);
        // Set after the actions, so a value that a call action writes to the counter is
        // overwritten here. A row numbered 3 without next leaves 4; with next 1 it leaves 1 and
        // the chain loops back.
        counter = s->next >= 0 ? s->next : s->number + 1;
        if (s->delay >= 0) arm_stage(timer, s->delay);
        return true;
    }
    return false;
}

void level_init::arm_stage(int timer, int frames) {
    timers.at(static_cast<std::size_t>(timer)) = frames;
    // The mark is not cleared again, so a timer once used for stages keeps counting as one; use
    // another timer for unrelated waits.
    stage_timers_.set(static_cast<std::size_t>(timer));
}

bool level_init::stages_due() const {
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
    // A track without a condition plays unconditionally as far as this test goes; an empty track
    // name means the level or its practice variant has no music.
    if (m.track.empty() || (m.condition && !m.condition())) return;
    state::play_music(w, m.track, m.loop);  // gated by `music`
}

}  // namespace levels
