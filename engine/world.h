#pragma once
// The world: the current room's entities, the frame loop, queries, freezing and room changes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/room.h"

namespace engine {

struct Assets;

class World {
  public:
    World(const Assets& assets, Host host, std::uint64_t seed);
    ~World();

    // --- the frame: enter a pending room, then timers, input, update, motion, overlaps, draw ---
    void frame();
    long frame_count() const { return frame_count_; }
    Input& input() { return input_; }
    const DrawList& draw_list() const { return draw_list_; }

    // --- rooms ---
    // Takes effect after the current frame's handlers (at the start of the next frame).
    void goto_room(std::string_view name);
    void goto_next_room();
    const RoomDef& room() const { return *room_; }
    bool has_room() const { return room_ != nullptr; }
    bool room_pending() const { return pending_room_ != nullptr; }
    // The room the next frame enters, if any.
    const RoomDef* pending_room() const { return pending_room_; }

    // --- creation and removal ---
    // Runs the creation handler at once; creation values are set by the caller afterwards.
    Entity& create(const KindInfo& kind, double x, double y);
    template <class K>
    K& create(double x, double y) {
        return static_cast<K&>(create(kind_info<K>(), x, y));
    }
    // Runs the removal handler; a removed entity runs no further handlers. Gone: nothing.
    void remove(Entity& e);
    void remove(EntityId id);
    template <class K>
    void remove_all() {
        remove_all(kind_info<K>());
    }
    void remove_all(const KindInfo& k) {
        for (Entity* e : each(k)) remove(*e);
    }
    Entity* find(EntityId id) const;  // live entity by id, frozen or not; null when gone

    // --- queries: live, unfrozen entities of K and its child kinds, in creation order ---
    std::vector<Entity*> each(const KindInfo& k) const;
    template <class K>
    std::vector<K*> each() const {
        std::vector<K*> out;
        for (Entity* e : each(kind_info<K>())) out.push_back(static_cast<K*>(e));
        return out;
    }
    template <class K>
    K* first() const {
        Entity* e = first(kind_info<K>());
        return e ? static_cast<K*>(e) : nullptr;
    }
    Entity* first(const KindInfo& k) const;
    template <class K>
    int count() const {
        return count(kind_info<K>());
    }
    int count(const KindInfo& k) const;
    template <class K>
    bool exists() const {
        return first<K>() != nullptr;
    }
    // Every entity, frozen ones included, in creation order (for dumps and tools).
    std::vector<Entity*> all() const;

    // --- overlap ---
    bool overlaps(const Entity& a, const Entity& b) const;
    // The first live, unfrozen entity of kind k (child kinds included) that overlaps self.
    Entity* overlapping(const Entity& self, const KindInfo& k) const;
    template <class K>
    K* overlapping(const Entity& self) const {
        Entity* e = overlapping(self, kind_info<K>());
        return e ? static_cast<K*>(e) : nullptr;
    }
    bool contains_point(const Entity& e, double x, double y) const;
    // e's collision shapes placed in the room; placed again only once e moved, turned, scaled
    // or changed its mask. Null without a mask or shapes.
    const PlacedShapes* placed(const Entity& e) const;

    // --- freezing: a frozen entity keeps its state but runs nothing and is not drawn ---
    void freeze(Entity& e) {
        e.frozen_ = true;
        ++generation_;
    }
    void freeze_all_except(const Entity& keep);
    void unfreeze_all();
    void unfreeze_kind(const KindInfo& k);
    template <class K>
    void unfreeze_kind() {
        unfreeze_kind(kind_info<K>());
    }

    // --- services ---
    Random& random() { return random_; }
    const Assets& assets() const { return assets_; }
    const Sprite* sprite(std::string_view name) const;
    const Path* path(std::string_view name) const;
    Host& host() { return host_; }
    Audio& audio() { return host_.audio; }
    Dialogs& dialogs() { return host_.dialogs; }
    System& system() { return host_.system; }

    // Applies a creation value ("sx", "angle", a field name...) to e; false when e has no
    // such value or the text is not a value of its type.
    bool set_value(Entity& e, std::string_view name, std::string_view text);
    // The same for a number, set as it is.
    bool set_value(Entity& e, std::string_view name, double value);

  private:
    void enter_room(const RoomDef& room);
    void clear_room();
    void run_timers();
    void run_input();
    void run_steps();
    void run_motion();
    void run_overlaps();
    void run_draw();
    void sweep();
    std::vector<Entity*> snapshot() const;  // live, unfrozen, in creation order
    // Live, unfrozen entities of k and its child kinds; rebuilt after any change to the set.
    const std::vector<Entity*>& of_kind(const KindInfo& k) const;
    static void move(Entity& e);

    const Assets& assets_;
    Host host_;
    Random random_;
    Input input_;
    DrawList draw_list_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::map<EntityId, Entity*> by_id_;
    EntityId next_id_ = 100001;
    const RoomDef* room_ = nullptr;
    const RoomDef* pending_room_ = nullptr;
    long frame_count_ = 0;
    long room_visit_ = 0;  // rooms entered so far
    long generation_ = 0;  // bumped whenever an entity comes, goes, freezes or thaws
    mutable long cache_generation_ = -1;
    mutable std::map<const KindInfo*, std::vector<Entity*>> kind_cache_;
};

}  // namespace engine
