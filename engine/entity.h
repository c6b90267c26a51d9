#pragma once
// The base entity: position, motion, sprite state, twelve timers and the handlers kinds override.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/input.h"
#include "engine/kind.h"

namespace engine {

class World;
struct Sprite;
struct Path;
struct DrawList;
struct PlacedShapes;

using EntityId = long;
inline constexpr int timer_count = 12;

enum class PathEnd { restart, stop, reverse };

// Named fields of a kind, for layouts (creation values) and dumps.
class Fields {
  public:
    struct Field {
        std::string name;
        double* d = nullptr;
        int* i = nullptr;
        bool* b = nullptr;
        std::string* s = nullptr;
    };
    void add(std::string name, double& v) { list_.push_back({std::move(name), &v, {}, {}, {}}); }
    void add(std::string name, int& v) { list_.push_back({std::move(name), {}, &v, {}, {}}); }
    void add(std::string name, bool& v) { list_.push_back({std::move(name), {}, {}, &v, {}}); }
    void add(std::string name, std::string& v) {
        list_.push_back({std::move(name), {}, {}, {}, &v});
    }
    const std::vector<Field>& list() const { return list_; }
    const Field* find(std::string_view name) const;

  private:
    std::vector<Field> list_;
};

class Entity {
  public:
    virtual ~Entity();

    // --- handlers: override where the kind acts ---
    virtual void on_create() {}
    virtual void on_step() {}
    virtual void on_timer(int /*n*/) {}
    virtual void on_left_press() {}       // anywhere
    virtual void on_left_hold() {}        // anywhere, every frame the button is down
    virtual void on_left_release() {}     // anywhere
    virtual void on_left_press_self() {}  // the press was over this entity's shape
    virtual void on_right_press() {}
    virtual void on_key_press(Key) {}
    virtual void on_key_held(Key) {}
    virtual void on_overlap(Entity& /*other*/) {}  // for each kind named by listen_overlap()
    virtual void on_draw(DrawList& d);             // default: the sprite
    // Layers drawn at depths of their own, sorted among everything else (a road's rim under
    // every road's face, so that joined pieces read as one surface).
    virtual int layer_count() const { return 0; }
    virtual double layer_depth(int /*layer*/) const { return depth; }
    virtual void on_draw_layer(int /*layer*/, DrawList&) {}
    virtual void on_remove() {}
    virtual void describe(Fields&) {}  // the kind's own named fields

    // --- identity ---
    const KindInfo& kind() const { return *kind_; }
    EntityId id() const { return id_; }
    bool alive() const { return alive_; }
    bool frozen() const { return frozen_; }
    template <class K>
    bool is() const {
        return kind_->is_a(kind_info<K>());
    }
    template <class K>
    K* as() {
        return is<K>() ? static_cast<K*>(this) : nullptr;
    }
    World& world() const { return *world_; }

    // --- position and motion (degrees counter-clockwise, y down) ---
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;
    double xprevious = 0, yprevious = 0;
    double gravity = 0;
    double gravity_direction = 270;
    double speed() const { return speed_; }
    double direction() const { return direction_; }
    void set_speed(double s) { speed_ = s; }
    void set_direction(double d);
    void motion(double direction, double speed) {
        set_direction(direction);
        speed_ = speed;
    }
    double hspeed() const;
    double vspeed() const;
    void set_hspeed(double h) { set_velocity(h, vspeed()); }
    void set_vspeed(double v) { set_velocity(hspeed(), v); }
    void set_velocity(double h, double v);

    // --- route following ---
    void path_start(const Path& p, double speed, PathEnd end, bool absolute);
    void path_start(std::string_view name, double speed, PathEnd end, bool absolute);
    const Path* path() const { return path_; }
    double path_position = 0;  // 0..1 along the route
    double path_speed = 0;     // pixels per frame; negative runs backward
    PathEnd path_end_action = PathEnd::stop;

    // --- sprite state ---
    const Sprite* sprite() const { return sprite_; }
    void set_sprite(std::string_view name);  // "" for none
    void set_sprite(const Sprite* s) { sprite_ = s; }
    const Sprite* mask() const { return mask_ ? mask_ : sprite_; }
    void set_mask(std::string_view name);  // collision shape of another sprite; "" back to sprite
    double frame = 0;        // frame index; the drawn frame is its whole part, wrapped
    double frame_speed = 1;  // frames per frame; 0 holds the frame
    double sx = 1, sy = 1;   // negative mirrors
    double angle = 0;        // degrees counter-clockwise
    double alpha = 1;
    Rgb tint = white;
    bool visible = true;
    double depth = 0;  // larger is further back
    void draw_self(DrawList& d) const;
    void draw_self_at(DrawList& d, double at_x, double at_y) const;  // the sprite placed elsewhere
    int drawn_frame() const;  // the whole part of `frame` wrapped into the sprite's frames

    // --- timers: -1 not armed; armed with n fires n frames later ---
    std::array<int, timer_count> timers;

    // Overlap handlers run for every entity of these kinds (child kinds included).
    template <class K>
    void listen_overlap() {
        overlap_kinds_.push_back(&kind_info<K>());
    }
    void listen_overlap(const KindInfo& k) { overlap_kinds_.push_back(&k); }

    Entity();  // out of line, where the placed shapes' type is complete
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

  private:
    friend class World;
    const KindInfo* kind_ = nullptr;
    World* world_ = nullptr;
    EntityId id_ = 0;
    bool alive_ = true;
    bool frozen_ = false;
    double speed_ = 0, direction_ = 0;
    const Path* path_ = nullptr;
    double path_offset_x_ = 0, path_offset_y_ = 0;
    const Sprite* sprite_ = nullptr;
    const Sprite* mask_ = nullptr;
    std::vector<const KindInfo*> overlap_kinds_;
    // The collision shapes placed in the room, kept until the entity moves, turns, scales or
    // changes its mask (World::placed).
    mutable std::unique_ptr<PlacedShapes> placed_;
};

}  // namespace engine
