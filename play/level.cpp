/*
 * Keeps the levels and courses that registrars build before main, and answers lookups over them by
 * code, key, room or checkpoint number. Each registrar appends its descriptor to a store and hooks
 * the rooms that need work when they start. The lookups walk sorted lists of pointers into those
 * stores, and one shared function serves every hooked room by searching the same tables for its
 * name.
 */
#include "play/level.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/assets.h"
#include "engine/error.h"
#include "play/checkpoints.h"
#include "play/road.h"
#include "state/room_order.h"

namespace play {

namespace {

// Descriptors are made by their registrars before main and never move afterwards.
std::deque<Level>& level_store() {
    // Built on first call, so a registrar can use it whatever file it runs from. Appending to a
    // deque leaves references to earlier elements valid, which the pointers handed out below rely
    // on.
    static std::deque<Level> store;
    return store;
}
std::deque<Course>& course_store() {
    static std::deque<Course> store;
    return store;
}

// One hook per room with starts: it runs that room's starts in the order their chain gives.
void run_room_starts(engine::World& w) {
    const std::string& room = w.room().name;
    for (const Chain* c : chains())
        for (const RoomStart& s : c->starts)
            if (s.room == room && s.apply) s.apply(w);
    // Every match writes to all of the room's markers, so if two checkpoints name one room, the
    // one visited last stays.
    for (const Level& l : level_store())
        for (const Checkpoint& cp : l.checkpoints)
            if (cp.numbers_placed_markers && cp.room == room)
                for (button_save* b : w.each<button_save>()) b->save = cp.number;
}

std::set<std::string, std::less<>>& hooked_rooms() {
    static std::set<std::string, std::less<>> rooms;
    return rooms;
}

void hook_room(std::string_view room) {
    // Only the first insert of a name adds the hook. A room with three starts gets one hook that
    // runs all three; a hook per start would run each of them three times.
    if (hooked_rooms().insert(std::string(room)).second)
        engine::RoomStarts::add(std::string(room), run_room_starts);
}

void hook_chain(const Chain& c) {
    for (const RoomStart& s : c.starts) hook_room(s.room);
}

}  // namespace

RoomStart start_values(std::string_view room, std::vector<StartValue> values) {
    // The lambda owns the values and writes them at each start of the room, not at registration.
    // The room name is only a view, so its text must outlive the descriptor.
    return {room, [values = std::move(values)](engine::World&) {
                for (const auto& [member, value] : values) state::g().*member = value;
            }};
}

LevelRegistrar::LevelRegistrar(Level (*make)()) {
    Level made = make();
    // The record is completed before the level enters the store, because everything handed out
    // from there is const.
    made.record = state::declare_record(made.key, made.code, made.record);
    const Level& l = level_store().emplace_back(std::move(made));
    hook_chain(l.chain);
    hook_chain(l.practice);
    for (const Checkpoint& cp : l.checkpoints)
        if (cp.numbers_placed_markers) hook_room(cp.room);
}

CourseRegistrar::CourseRegistrar(Course (*make)()) {
    hook_chain(course_store().emplace_back(make()).chain);
}

// Sorted again whenever a registrar came after the last call, so none is left out, whatever
// order the registrars and the first callers run in before main.
const std::vector<const Level*>& levels() {
    static std::vector<const Level*> sorted;
    // The store only grows and the list holds one pointer per level, so equal sizes mean nothing
    // was registered since the last sort.
    if (sorted.size() == level_store().size()) return sorted;
    sorted.clear();
    for (const Level& l : level_store()) sorted.push_back(&l);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Level* a, const Level* b) { return a->code < b->code; });
    return sorted;
}

const Level* level_by_code(double lech) {
    // The comparison is exact: a code of 2.5 finds nothing, even between levels 2 and 3.
    for (const Level* l : levels())
        if (l->code == lech) return l;
    return nullptr;
}

const Level* level_by_key(std::string_view key) {
    for (const Level* l : levels())
        if (l->key == key) return l;
    return nullptr;
}

const Level* level_of_room(std::string_view room) {
    for (const Level* l : levels())
        for (const Chain* c : {&l->chain, &l->practice})
            if (std::find(c->rooms.begin(), c->rooms.end(), room) != c->rooms.end()) return l;
    return nullptr;
}

const state::LevelRecord* record_of(std::string_view key, const engine::Entity& asker) {
    if (const Level* l = level_by_key(key)) return &l->record;
    engine::content_fault(asker.kind().name + ": no level has the key '" + std::string(key) + "'");
    return nullptr;
}

const std::string* practice_room(double lech) {
    const Level* l = level_by_code(lech);
    // Null both for an unknown code and for a level without practice rooms.
    return l && !l->practice.rooms.empty() ? &l->practice.rooms.front() : nullptr;
}

std::optional<double> run_of_room(std::string_view room) {
    if (const Level* l = level_of_room(room)) return l->code;
    for (const Course* c : courses())
        if (std::find(c->chain.rooms.begin(), c->chain.rooms.end(), room) != c->chain.rooms.end())
            return -1;
    return std::nullopt;
}

const Checkpoint* checkpoint(double number) {
    for (const Level* l : levels())
        for (const Checkpoint& cp : l->checkpoints)
            if (cp.number == number) return &cp;
    return nullptr;
}

const std::vector<const Course*>& courses() {
    static std::vector<const Course*> sorted;
    if (sorted.size() == course_store().size()) return sorted;
    sorted.clear();
    for (const Course& c : course_store()) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Course* a, const Course* b) { return a->order < b->order; });
    return sorted;
}

std::vector<const Chain*> chains() {
    std::vector<const Chain*> out;
    for (const Level* l : levels()) {
        out.push_back(&l->chain);
        out.push_back(&l->practice);
    }
    for (const Course* c : courses()) out.push_back(&c->chain);
    return out;
}

engine::RoomOrder room_order() {
    constexpr engine::Rgb backdrop{14, 16, 28};
    std::vector<std::string> names = state::menu_rooms();
    // Two passes keep all practice rooms behind the last level: levels 1 and 2 give menus, rooms
    // of 1, rooms of 2, practice of 1, practice of 2.
    for (const Level* l : levels())
        names.insert(names.end(), l->chain.rooms.begin(), l->chain.rooms.end());
    for (const Level* l : levels())
        names.insert(names.end(), l->practice.rooms.begin(), l->practice.rooms.end());
    std::vector<engine::RoomDef> rooms;
    for (auto& n : names) rooms.push_back(engine::RoomDef{n, 1280, 720, backdrop});
    for (const Course* c : courses())
        for (const std::string& n : c->chain.rooms)
            rooms.push_back(engine::RoomDef{n, 1280, 720, backdrop, c->frames_per_second});
    return engine::RoomOrder(std::move(rooms));
}

bool room_is_built(const engine::World& w, std::string_view room) {
    auto it = w.assets().layouts.find(room);
    if (it == w.assets().layouts.end()) return false;
    for (const auto& p : it->second.placements) {
        const engine::KindInfo* k = engine::Kinds::find(p.kind);
        // The prefix also accepts game_crystal_mobile. An unregistered kind gives null, so k is
        // tested before is_a.
        if (p.kind.starts_with("game_crystal") || (k && k->is_a(engine::kind_info<road>())))
            return true;
    }
    return false;
}

}  // namespace play
