/*
 * Keeps the table from kind names to kind records, which registrars fill before main and lookups
 * read.
 */
#include "engine/kind.h"

#include <map>

namespace engine {

// The map is built on first use, so registrars in different files may run in any order.
static std::map<std::string, KindInfo*, std::less<>>& table() {
    static std::map<std::string, KindInfo*, std::less<>> kinds;
    return kinds;
}

void Kinds::add(KindInfo& info) {
    info.registered = true;
    table()[info.name] = &info;
}

const KindInfo* Kinds::find(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

std::vector<const KindInfo*> Kinds::all() {
    std::vector<const KindInfo*> out;
    for (auto& [name, info] : table()) out.push_back(info);
    return out;
}

}  // namespace engine
