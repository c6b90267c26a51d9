/*
 * Keeps one process-wide list of level records. declare_record refuses a taken slot or name, then
 * creates the level's values and appends the record. declared_records hands out sorted pointers
 * into that list, and record_declarations gives its size, which grows with each success and so
 * tells the saved-key table to rebuild.
 */
#include "state/level_records.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

namespace state {

namespace {

// Records come from registrars before main and never move afterwards.
std::deque<DeclaredRecord>& records() {
    // Built on first use, so registrars in other source files can run in any order before main;
    // push_back on a deque keeps earlier elements' addresses valid.
    static std::deque<DeclaredRecord> all;
    return all;
}

// Slots 3, -1 and 0 sort as 0, 3, -1. The key settles equal codes, so the result doesn't depend on
// registration order.
bool before(const DeclaredRecord* a, const DeclaredRecord* b) {
    const bool a_placed = a->record.slot >= 0, b_placed = b->record.slot >= 0;
    if (a_placed != b_placed) return a_placed;
    if (a_placed) return a->record.slot < b->record.slot;
    return a->code != b->code ? a->code < b->code : a->key < b->key;
}

// Negative slots never clash, so many levels may share -1.
void check_slot(std::string_view key, int slot) {
    for (const DeclaredRecord& r : records())
        if (slot >= 0 && r.record.slot == slot)
            throw std::invalid_argument("levels " + r.key + " and " + std::string(key) +
                                        " claim one record slot");
}

}  // namespace

LevelRecord declare_record(std::string_view key, int code, LevelRecord record) {
    check_slot(key, record.slot);
    const std::string k(key);
    // Every name is checked before any is declared, so a refused record leaves nothing behind.
    std::vector<std::pair<Value LevelRecord::*, std::string>> names = {
        {&LevelRecord::done, k},
        {&LevelRecord::diamond, k + "_diamond"},
        {&LevelRecord::crown, k + "_crown"},
        {&LevelRecord::ac_done, "ac_" + k},
        {&LevelRecord::ac_diamond, "ac_" + k + "_diamond"},
        {&LevelRecord::ac_crown, "ac_" + k + "_crown"},
    };
    if (record.hides_fragment) names.emplace_back(&LevelRecord::fragment, "steaks_" + k);
    for (const auto& [value, name] : names)
        if (value_named(name))
            throw std::invalid_argument("game-state value declared twice: " + name);
    for (auto& [value, name] : names) record.*value = declare_value(std::move(name), 0);
    // Appended last, so the count changes only once the record holds its values.
    records().push_back({k, code, record});
    return record;
}

std::vector<const DeclaredRecord*> declared_records() {
    std::vector<const DeclaredRecord*> out;
    for (const DeclaredRecord& r : records()) out.push_back(&r);
    std::sort(out.begin(), out.end(), before);
    return out;
}

std::size_t record_declarations() {
    return records().size();
}

}  // namespace state
