#pragma once
// Entity kinds: each kind is a C++ struct registered once by name, with its parent kind.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Entity;

struct KindInfo {
    std::string name;
    const KindInfo* parent = nullptr;
    std::string sprite;  // default sprite, may be empty
    std::function<std::unique_ptr<Entity>()> make;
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
    static void add(KindInfo& info);
};

template <class K, class Parent>
struct KindRegistrar {
    explicit KindRegistrar(const char* name, const char* sprite = "") {
        KindInfo& info = kind_info<K>();
        info.name = name;
        info.sprite = sprite;
        if constexpr (!std::is_same_v<Parent, Entity>) info.parent = &kind_info<Parent>();
        info.make = [] { return std::make_unique<K>(); };
        Kinds::add(info);
    }
};

}  // namespace engine

// Registers kind K (a struct deriving from PARENT, or from engine::Entity for no parent kind),
// optionally with its default sprite. Use once, next to the kind's definition, in a .cpp file.
#define CRYSTAL_KIND(K, PARENT, ...)                                   \
    static const ::engine::KindRegistrar<K, PARENT> crystal_kind_##K { \
#K __VA_OPT__(, ) __VA_ARGS__                                  \
    }
