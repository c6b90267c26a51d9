#pragma once
// Entity kinds: each kind is a C++ struct registered once by name, with its parent kind.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Entity;

struct KindInfo {
    std::string name;
    const KindInfo* parent = nullptr;
    std::string sprite;  // default sprite, may be empty
    std::function<std::unique_ptr<Entity>()> make;
    // Whether an entity's type is this kind's type or derives from it, so the suite can hold
    // the kind tree to the types' own.
    bool (*holds_type)(const Entity&) = nullptr;
    bool registered = false;

    // True for this kind and every kind below it.
    bool is_a(const KindInfo& k) const {
        for (const KindInfo* p = this; p; p = p->parent)
            if (p == &k) return true;
        return false;
    }
};

// The kind record of C++ type K; it exists before registration fills it, so registration
// order across files does not matter.
template <class K>
KindInfo& kind_info() {
    static KindInfo info;
    return info;
}

// The table of every registered kind, filled before main by the registrars below.
class Kinds {
  public:
    static const KindInfo* find(std::string_view name);
    static std::vector<const KindInfo*> all();
    // Enters info under its name. A name already taken keeps its first kind: the second is
    // left out of the table (its type still works where it is named by type) and refused.
    static void add(KindInfo& info);
    // Why registrations were refused, oldest first: content faults, said once content loads
    // (before main nothing can be said safely).
    static const std::vector<std::string>& refused();
    static void refuse(std::string why);
};

template <class K, class Parent>
struct KindRegistrar {
    explicit KindRegistrar(const char* name, const char* sprite = "") {
        // A typed query on a kind casts each entity of it and of its child kinds to its type,
        // which is sound only if every child kind's type derives from its parent's.
        static_assert(std::is_base_of_v<Parent, K>, "a kind derives from its parent kind");
        KindInfo& info = kind_info<K>();
        if (info.registered) {
            Kinds::refuse("kind '" + info.name + "' is registered again as '" + name +
                          "': refused");
            return;
        }
        info.name = name;
        info.sprite = sprite;
        if constexpr (!std::is_same_v<Parent, Entity>) info.parent = &kind_info<Parent>();
        info.make = [] { return std::make_unique<K>(); };
        info.holds_type = [](const Entity& e) { return dynamic_cast<const K*>(&e) != nullptr; };
        Kinds::add(info);
    }
};

}  // namespace engine

// Registers kind K, optionally with its default sprite. K derives from PARENT, or from
// engine::Entity for no parent kind (the registrar checks it). Use once, next to the kind's
// definition, in a .cpp file.
#define CRYSTAL_KIND(K, PARENT, ...)                                   \
    static const ::engine::KindRegistrar<K, PARENT> crystal_kind_##K { \
#K __VA_OPT__(, ) __VA_ARGS__                                  \
    }
