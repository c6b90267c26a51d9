#include "engine/entity.h"

#include <cmath>
#include <numbers>

#include "engine/draw.h"
#include "engine/error.h"
#include "engine/geometry.h"
#include "engine/numbers.h"
#include "engine/path.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace engine {

Entity::Entity() {
    timers.fill(-1);
}

Entity::~Entity() = default;

const Fields::Field* Fields::find(std::string_view name) const {
    for (const Field& f : list_)
        if (f.name == name) return &f;
    return nullptr;
}

void Entity::set_direction(double d) {
    d = std::fmod(d, 360.0);
    direction_ = d < 0 ? d + 360.0 : d;
}

double Entity::hspeed() const {
    return lengthdir_x(speed_, direction_);
}
double Entity::vspeed() const {
    return lengthdir_y(speed_, direction_);
}

void Entity::set_velocity(double h, double v) {
    speed_ = std::hypot(h, v);
    // A stopped entity keeps its last direction, so a later speed goes the same way.
    if (speed_ > 0) set_direction(point_direction(0, 0, h, v));
}

void Entity::path_start(const Path& p, double speed, PathEnd end, bool absolute) {
    path_ = &p;
    path_speed = speed;
    path_end_action = end;
    path_position = 0;
    const Vec2 start = p.at(0);
    if (absolute) {
        path_offset_x_ = path_offset_y_ = 0;
        x = start.x;
        y = start.y;
    } else {
        path_offset_x_ = x - start.x;
        path_offset_y_ = y - start.y;
    }
}

// An unknown route is a content fault: said once per name, and the entity stays put.
void Entity::path_start(std::string_view name, double speed, PathEnd end, bool absolute) {
    if (const Path* p = world().path(name)) {
        path_start(*p, speed, end, absolute);
        return;
    }
    content_fault("unknown route '" + std::string(name) + "' (" + kind().name + ")");
}

// An unknown sprite name is a content fault: say so once per name and draw nothing.
static const Sprite* lookup_sprite(const World& w, std::string_view name) {
    if (name.empty()) return nullptr;
    const Sprite* s = w.sprite(name);
    if (!s) content_fault("unknown sprite '" + std::string(name) + "'");
    return s;
}

void Entity::set_sprite(std::string_view name) {
    sprite_ = lookup_sprite(world(), name);
}

void Entity::set_mask(std::string_view name) {
    mask_ = lookup_sprite(world(), name);
}

void Entity::on_draw(DrawList& d) {
    draw_self(d);
}

void Entity::draw_self(DrawList& d) const {
    draw_self_at(d, x, y);
}

void Entity::draw_self_at(DrawList& d, double at_x, double at_y) const {
    if (!sprite_) return;
    d.sprite(SpriteDraw{sprite_, drawn_frame(), at_x, at_y, sx, sy, angle, alpha, tint});
}

int Entity::drawn_frame() const {
    if (!sprite_) return 0;
    // Wrapped while still a double: a frame far beyond the int range must not be converted.
    double wrapped = std::isfinite(frame) ? std::fmod(std::floor(frame), sprite_->frames) : 0;
    if (wrapped < 0) wrapped += sprite_->frames;
    return static_cast<int>(wrapped) % sprite_->frames;
}

}  // namespace engine
