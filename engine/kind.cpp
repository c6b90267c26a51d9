/*
 * Holds the registered kinds in a map from name to record, and beside it the list of reasons for
 * registrations that were turned down.
 */
#include "engine/kind.h"

#include <map>

namespace engine {

// The map is built on the first call, so registrars in different .cpp files can add kinds before
// main in any order.
static std::map<std::string, KindInfo*, std::less<>>& table() {
    static std::map<std::string, KindInfo*, std::less<>> kinds;
    return kinds;
}

static std::vector<std::string>& refusals() {
    static std::vector<std::string> list;
    return list;
}

void Kinds::add(KindInfo& info) {
    info.registered = true;
    if (!table().emplace(info.name, &info).second)
        refuse("kind '" + info.name + "' is registered twice: the second is refused");
}

const std::vector<std::string>& Kinds::refused() {
    return refusals();
}

void Kinds::refuse(std::string why) {
    refusals().push_back(std::move(why));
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
