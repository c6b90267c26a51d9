/*
 * Loads the game's content and runs a room of entities frame by frame. Loading gathers faults
 * across files and tries each layout value on a throwaway entity, so that entering a room can
 * apply the values directly. Each phase of a frame walks a snapshot of raw pointers and checks
 * each entity again before calling it, because handlers may remove or freeze others. Removed
 * entities stay in memory until the sweep that ends the frame, which keeps those pointers valid. A
 * generation counter, raised on each change to the set of usable entities, tells the per-kind
 * lists when to rebuild.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets.h"
#include "engine/error.h"
#include "engine/geometry.h"
#include "engine/numbers.h"
#include "engine/text.h"

namespace engine {

namespace {

// Creation values that every entity has; anything else is one of the kind's own fields.
bool apply_number(Entity& e, std::string_view name, double num) {
    // Pairs a value name with a pointer to the double member it sets. visible is a bool and so is
    // handled apart below.
    struct Builtin {
        const char* name;
        double Entity::*member;
    };
    static const Builtin builtins[] = {
        {"sx", &Entity::sx},
        {"sy", &Entity::sy},
        {"angle", &Entity::angle},
        {"alpha", &Entity::alpha},
        {"depth", &Entity::depth},
        {"frame", &Entity::frame},
        {"frame_speed", &Entity::frame_speed},
    };
    for (const Builtin& b : builtins) {
        // Built-in names are tried first, so a kind's own field with the same name cannot be
        // reached from here.
        if (name != b.name) continue;
        e.*(b.member) = num;
        return true;
    }
    if (name == "visible") {
        e.visible = num != 0;
        return true;
    }
    Fields fields;
    // describe() lists the kind's own fields; each entry points at the member itself, so writing
    // through d, i or b changes e.
    e.describe(fields);
    const Fields::Field* f = fields.find(name);
    // Text fields refuse a number; apply_value serves them.
    if (!f || f->s) return false;
    if (f->d) *f->d = num;
    // The cast drops the fraction, which is why the lower bound lies one below the smallest int:
    // -2147483648.5 still becomes -2147483648. NaN fails both comparisons and is refused.
    if (f->i) {
        // Beyond the int range the conversion is undefined: such a value is a bad line.
        if (!(num > -2147483649.0 && num < 2147483648.0)) return false;
        *f->i = static_cast<int>(num);
    }
    if (f->b) *f->b = num != 0;
    return true;
}

bool apply_value(Entity& e, std::string_view name, std::string_view text) {
    Fields fields;
    e.describe(fields);
    // Text fields come first and take the text as it stands, so "12" for such a field stays text
    // and is not parsed.
    if (const Fields::Field* f = fields.find(name); f && f->s) {
        *f->s = std::string(text);
        return true;
    }
    auto num = parse_number(text);
    return num && apply_number(e, name, *num);
}

Transform transform_of(const Entity& e, const Sprite& s) {
    return Transform{e.x, e.y, s.origin_x, s.origin_y, e.sx, e.sy, e.angle};
}

// The test for running handlers: alive and not frozen. Handlers can change either, so loops repeat
// it before each call.
bool usable(const Entity* e) {
    return e->alive() && !e->frozen();
}

}  // namespace

void Assets::load(const std::string& dir, RoomOrder order) {
    // Layouts name kinds, so a kind refused its name is a fault of the content that loads.
    for (const std::string& why : Kinds::refused()) content_fault(why);
    // Each folder holds one table per family of content, read in name order. A bad file does
    // not stop the load: the error at the end lists every fault of every file.
    const auto sprite_tables = files_with_ending(dir + "/sprites", ".table");
    // No sprite table at all ends the load at once; later faults are gathered and thrown together.
    if (sprite_tables.empty()) throw LoadError(dir + "/sprites: no sprite tables (*.table) found");
    std::vector<std::string> faults;
    for (const std::string& file : sprite_tables)
        gather_faults(faults, [&] { sprites.load_file(file); });
    for (const std::string& file : files_with_ending(dir + "/paths", ".table"))
        gather_faults(faults, [&] { paths.load_file(file); });
    // The rooms must be in place before the loop, which hands load_layout references into them.
    rooms = std::move(order);
    for (const RoomDef& r : rooms.all()) load_layout(dir + "/rooms/" + r.name + ".room", r, faults);
    if (!faults.empty()) throw LoadError(std::move(faults));
}

void Assets::load_layout(const std::string& file, const RoomDef& room,
                         std::vector<std::string>& faults) {
    // An unreadable layout becomes one fault and the other rooms are still checked.
    auto text = read_file(file);
    if (!text) {
        faults.push_back(file + ": cannot read the room layout");
        return;
    }
    // The parser adds its faults to the same list, so they are reported along with the value
    // checks below.
    Layout layout = parse_layout(*text, file, faults);
    // Check every creation value against a bare instance of its kind.
    for (const Placement& p : layout.placements) {
        // The probe comes straight from make(), not World::create, so it gets no id, joins no
        // world and runs no creation handler.
        auto probe = Kinds::find(p.kind)->make();
        for (auto& [name, value] : p.values)
            if (!apply_value(*probe, name, value))
                faults.push_back(where(file, p.line) + "kind '" + p.kind + "' has no value " +
                                 quote(name) + " that takes " + quote(value));
    }
    // emplace keeps the first layout if a room name comes twice.
    layouts.emplace(room.name, std::move(layout));
}

// The assets are held by reference, and room pointers lead into them, so they must outlive the
// world.
World::World(const Assets& assets, Host host, std::uint64_t seed)
    : assets_(assets), host_(host), random_(seed) {}

World::~World() {
    clear_room();
}

void World::frame() {
    if (pending_room_) {
        // The request is cleared before entering, so a goto_room called by a creation handler or
        // start hook during enter_room survives and takes effect next frame.
        const RoomDef* r = pending_room_;
        pending_room_ = nullptr;
        enter_room(*r);
    }
    // Saved before any handler or motion, so xprevious and yprevious hold the place where the
    // frame began.
    for (auto& e : entities_) {
        e->xprevious = e->x;
        e->yprevious = e->y;
    }
    run_timers();
    run_input();
    run_steps();
    run_motion();
    run_overlaps();
    run_draw();
    // Presses and releases last one frame: all phases, drawing included, have seen them by now.
    input_.clear_edges();
    sweep();
    ++frame_count_;
}

void World::goto_room(std::string_view name) {
    const RoomDef* r = assets_.rooms.find(name);
    if (!r) {
        // An unknown name leaves any earlier request in place.
        content_fault("no room named '" + std::string(name) + "'");
        return;
    }
    pending_room_ = r;
}

void World::goto_next_room() {
    if (!room_) return;
    if (const RoomDef* r = assets_.rooms.next(room_->name)) pending_room_ = r;
}

// Destroys the entities at once, without on_remove. This must not happen while a phase holds a
// snapshot, which is why room changes wait for the start of a frame. Raising the generation keeps
// of_kind from returning pointers to them.
void World::clear_room() {
    ++generation_;
    for (auto& e : entities_) e->alive_ = false;
    entities_.clear();
    by_id_.clear();
}

void World::enter_room(const RoomDef& room) {
    clear_room();
    room_ = &room;
    ++room_visit_;
    auto it = assets_.layouts.find(room.name);
    if (it != assets_.layouts.end()) {
        for (const Placement& p : it->second.placements) {
            // The reference survives further creations, since the vector moves the owning pointers
            // and not the entities. on_create has already run when the layout's values are
            // applied, so it sees the defaults.
            Entity& e = create(*Kinds::find(p.kind), p.x, p.y);
            for (auto& [name, value] : p.values) apply_value(e, name, value);
        }
    }
    // Hooks run after all placements exist, and also for a room without a layout.
    for (RoomStartHook hook : RoomStarts::of(room.name)) hook(*this);
}

Entity& World::create(const KindInfo& kind, double x, double y) {
    if (!kind.make)
        throw std::logic_error(
            "create: a kind that no registrar registered (is its type "
            "declared in another namespace than its registrar's?)");
    std::unique_ptr<Entity> owned = kind.make();
    Entity& e = *owned;
    e.kind_ = &kind;
    e.world_ = this;
    e.id_ = next_id_++;
    e.x = e.xstart = e.xprevious = x;
    e.y = e.ystart = e.yprevious = y;
    if (!kind.sprite.empty()) e.set_sprite(kind.sprite);
    entities_.push_back(std::move(owned));
    by_id_[e.id_] = &e;
    ++generation_;
    // Comes last so that the handler finds the entity complete: it has its id, can be found by it,
    // and counts in queries. Current snapshots do not hold the newcomer; it joins from the next
    // phase on.
    e.on_create();
    return e;
}

void World::remove(Entity& e) {
    if (!e.alive_) return;
    // Marked dead before on_remove runs, so a handler that removes the same entity again returns
    // at the check above. The memory is freed later by sweep().
    e.alive_ = false;
    ++generation_;
    by_id_.erase(e.id_);
    e.on_remove();
}

void World::remove(EntityId id) {
    if (Entity* e = find(id)) remove(*e);
}

Entity* World::find(EntityId id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

// The reference is good only until the set changes and a query rebuilds the cache. Callers that
// run handlers while walking the list must copy it.
const std::vector<Entity*>& World::of_kind(const KindInfo& k) const {
    if (cache_generation_ != generation_) {
        kind_cache_.clear();
        cache_generation_ = generation_;
    }
    // An entry is made even when nothing matches, so an empty answer is cached too.
    auto [it, fresh] = kind_cache_.try_emplace(&k);
    if (fresh)
        for (auto& e : entities_)
            if (usable(e.get()) && e->kind_->is_a(k)) it->second.push_back(e.get());
    return it->second;
}

// Returns a copy, which lets remove_all remove entities while it walks the list.
std::vector<Entity*> World::each(const KindInfo& k) const {
    return of_kind(k);
}

Entity* World::first(const KindInfo& k) const {
    const auto& list = of_kind(k);
    return list.empty() ? nullptr : list.front();
}

int World::count(const KindInfo& k) const {
    return static_cast<int>(of_kind(k).size());
}

std::vector<Entity*> World::all() const {
    std::vector<Entity*> out;
    // Skips entities that were removed but not yet swept.
    for (auto& e : entities_)
        if (e->alive_) out.push_back(e.get());
    return out;
}

std::vector<Entity*> World::snapshot() const {
    std::vector<Entity*> out;
    out.reserve(entities_.size());
    for (auto& e : entities_)
        if (usable(e.get())) out.push_back(e.get());
    return out;
}

// Keeps its result on the entity and reuses it while mask, position, scale and angle are exactly
// the same. The pointer belongs to e, and a later call after a move rewrites what it points to.
const PlacedShapes* World::placed(const Entity& e) const {
    const Sprite* m = e.mask();
    if (!m || m->shapes.empty()) return nullptr;
    PlacedShapes* p = e.placed_.get();
    if (p && p->mask == m && p->x == e.x && p->y == e.y && p->sx == e.sx && p->sy == e.sy &&
        p->angle == e.angle)
        return p;
    if (!p) {
        e.placed_ = std::make_unique<PlacedShapes>();
        p = e.placed_.get();
    }
    *p = PlacedShapes{m, e.x, e.y, e.sx, e.sy, e.angle, {}, {}, {}};
    const Transform t = transform_of(e, *m);
    p->shapes.reserve(m->shapes.size());
    p->boxes.reserve(m->shapes.size());
    for (const Shape& s : m->shapes) {
        p->shapes.push_back(place(s, t));
        const Box b = bounds(p->shapes.back());
        p->boxes.push_back(b);
        // The first box is taken as it is; merging it with the empty default box could stretch the
        // bounds to a place where no shape lies.
        p->box = p->boxes.size() == 1
                     ? b
                     : Box{std::min(p->box.left, b.left), std::min(p->box.top, b.top),
                           std::max(p->box.right, b.right), std::max(p->box.bottom, b.bottom)};
    }
    return p;
}

bool World::overlaps(const Entity& a, const Entity& b) const {
    const PlacedShapes* pa = placed(a);
    const PlacedShapes* pb = placed(b);
    // Cheapest test first: the boxes around all shapes, then the boxes of each pair, and only then
    // the exact shapes.
    if (!pa || !pb || !pa->box.intersects(pb->box)) return false;
    for (std::size_t i = 0; i < pa->shapes.size(); ++i)
        for (std::size_t j = 0; j < pb->shapes.size(); ++j)
            if (pa->boxes[i].intersects(pb->boxes[j]) && overlap(pa->shapes[i], pb->shapes[j]))
                return true;
    return false;
}

Entity* World::overlapping(const Entity& self, const KindInfo& k) const {
    // No handler runs in this loop, so walking the cached list without a copy is fine.
    for (Entity* e : of_kind(k))
        if (e != &self && overlaps(self, *e)) return e;
    return nullptr;
}

bool World::contains_point(const Entity& e, double px, double py) const {
    const PlacedShapes* p = placed(e);
    if (!p) return false;
    for (const PlacedShape& s : p->shapes)
        if (contains(s, Vec2{px, py})) return true;
    return false;
}

// keep's own flag is not touched: if it was frozen before, it stays frozen.
void World::freeze_all_except(const Entity& keep) {
    ++generation_;
    for (auto& e : entities_)
        if (e.get() != &keep) e->frozen_ = true;
}

void World::unfreeze_all() {
    ++generation_;
    for (auto& e : entities_) e->frozen_ = false;
}

void World::unfreeze_kind(const KindInfo& k) {
    ++generation_;
    // Walks all entities, since of_kind leaves out the frozen ones this is meant to reach.
    for (auto& e : entities_)
        if (e->kind_->is_a(k)) e->frozen_ = false;
}

const Sprite* World::sprite(std::string_view name) const {
    return assets_.sprites.find(name);
}

const Path* World::path(std::string_view name) const {
    return assets_.paths.find(name);
}

bool World::set_value(Entity& e, std::string_view name, std::string_view text) {
    return apply_value(e, name, text);
}

bool World::set_value(Entity& e, std::string_view name, double value) {
    return apply_number(e, name, value);
}

void World::run_timers() {
    for (Entity* e : snapshot()) {
        // Count every timer down first, then fire the ones at zero in timer order: a timer that
        // one handler arms is not counted down in the same frame, whatever its number.
        bool any = false;
        // A positive timer counts frames left, so one set to 1 fires in the next timer phase. Idle
        // timers sit at -1 and are skipped.
        for (int& t : e->timers)
            if (t > 0 && --t == 0) any = true;
        if (!any) continue;
        for (int i = 0; i < timer_count; ++i) {
            if (!usable(e)) break;
            int& t = e->timers[static_cast<std::size_t>(i)];
            if (t != 0) continue;  // not due, or armed again by an earlier handler
            // Set to idle before the call, so that a handler can arm its own timer again without
            // the value being overwritten.
            t = -1;
            e->on_timer(i);
        }
    }
}

void World::run_input() {
    // One list serves all input events, so an entity created by a key handler gets no input until
    // the next frame.
    const auto list = snapshot();
    auto each_usable = [&](auto&& fn) {
        for (Entity* e : list)
            if (usable(e)) fn(*e);
    };
    for (std::size_t k = 0; k < key_count; ++k)
        if (input_.key_pressed[k])
            each_usable([&](Entity& e) { e.on_key_press(static_cast<Key>(k)); });
    for (std::size_t k = 0; k < key_count; ++k)
        if (input_.key_held[k]) each_usable([&](Entity& e) { e.on_key_held(static_cast<Key>(k)); });
    if (input_.left_pressed) {
        each_usable([](Entity& e) { e.on_left_press(); });
        // Read once, so every entity is tested against the same point. The entity's own place is
        // read at its turn, after the general press handlers have run.
        const double px = input_.pointer_x, py = input_.pointer_y;
        each_usable([&](Entity& e) {
            if (contains_point(e, px, py)) e.on_left_press_self();
        });
    }
    if (input_.left_held) each_usable([](Entity& e) { e.on_left_hold(); });
    if (input_.left_released) each_usable([](Entity& e) { e.on_left_release(); });
    if (input_.right_pressed) each_usable([](Entity& e) { e.on_right_press(); });
}

void World::run_steps() {
    for (Entity* e : snapshot())
        if (usable(e)) e->on_step();
}

void World::move(Entity& e) {
    if (e.path_) {
        const double len = e.path_->length();
        // A path without length would divide by zero below. It is dropped, and ordinary motion
        // resumes next frame.
        if (len <= 0) {
            e.path_ = nullptr;
        } else {
            // The position is a fraction of the path, while the speed is a distance per frame:
            // speed 4 on a path of length 200 adds 0.02.
            double pos = e.path_position + e.path_speed / len;
            bool done = false;
            if (pos >= 1 || pos < 0) {
                switch (e.path_end_action) {
                    case PathEnd::restart:
                        // Wraps in both directions: 1.03 becomes 0.03 and -0.02 becomes 0.98.
                        pos -= std::floor(pos);
                        break;
                    case PathEnd::stop:
                        pos = std::clamp(pos, 0.0, 1.0);
                        done = true;
                        break;
                    case PathEnd::reverse:
                        // Mirrors the overshoot at the end passed: 1.03 becomes 0.97 and -0.02
                        // becomes 0.02. A step longer than the path could still land outside, as
                        // 2.5 gives -0.5, so the clamp follows.
                        pos = pos >= 1 ? 2 - pos : -pos;
                        pos = std::clamp(pos, 0.0, 1.0);
                        e.path_speed = -e.path_speed;
                        break;
                }
            }
            e.path_position = pos;
            const Vec2 p = e.path_->at(pos);
            e.x = p.x + e.path_offset_x_;
            e.y = p.y + e.path_offset_y_;
            // The path is let go only after the entity has been put on its end point.
            if (done) {
                e.path_ = nullptr;
                e.path_speed = 0;
            }
        }
    } else {
        // Gravity changes the velocity before the move, so it already counts this frame. On a path
        // neither gravity nor speed applies.
        if (e.gravity != 0)
            e.set_velocity(e.hspeed() + lengthdir_x(e.gravity, e.gravity_direction),
                           e.vspeed() + lengthdir_y(e.gravity, e.gravity_direction));
        if (e.speed_ != 0) {
            e.x += e.hspeed();
            e.y += e.vspeed();
        }
    }
    if (e.sprite_ && e.frame_speed != 0) {
        e.frame += e.frame_speed;
        const double n = e.sprite_->frames;
        // Wraps into the frame range either way: with 4 frames, 4.5 becomes 0.5 and -0.5 becomes
        // 3.5.
        if (e.frame >= n || e.frame < 0) e.frame -= std::floor(e.frame / n) * n;
    }
}

void World::run_motion() {
    for (Entity* e : snapshot())
        if (usable(e)) move(*e);
}

void World::run_overlaps() {
    // Taken once all entities have moved, so no pair is tested with only one side moved.
    const auto list = snapshot();
    for (Entity* e : list) {
        if (e->overlap_kinds_.empty()) continue;
        for (const KindInfo* k : e->overlap_kinds_) {
            const std::vector<Entity*> others = of_kind(*k);  // handlers may change the set
            for (Entity* o : others) {
                // A handler may have removed or frozen e itself, which ends its calls.
                if (!usable(e)) break;
                if (o == e || !usable(o)) continue;
                // Tested at this moment, so a handler that pushes e away can prevent later
                // overlaps. Only e is told; o gets a call of its own if it lists e's kind.
                if (overlaps(*e, *o)) e->on_overlap(*o);
            }
        }
    }
}

void World::run_draw() {
    draw_list_.clear(room_ ? room_->background : black);
    draw_list_.room_visit = room_visit_;
    struct Item {
        Entity* e;
        int layer;  // -1: the entity's own drawing
        double depth;
    };
    std::vector<Item> shown;
    for (Entity* e : snapshot()) {
        // An invisible entity loses its layers as well.
        if (!e->visible) continue;
        shown.push_back({e, -1, e->depth});
        const int layers = e->layer_count();
        // Layers follow the entity's own item, and the stable sort keeps that order where depths
        // are equal.
        for (int i = 0; i < layers; ++i) shown.push_back({e, i, e->layer_depth(i)});
    }
    // Deeper first; equal depths in creation order, an entity's own drawing before its layers.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& item : shown) {
        // An earlier draw handler may have removed or frozen this entity.
        if (!usable(item.e)) continue;
        if (item.layer < 0)
            item.e->on_draw(draw_list_);
        else
            item.e->on_draw_layer(item.layer, draw_list_);
    }
}

void World::sweep() {
    // The generation stays as it is: remove() raised it already, so no current list holds a dead
    // entity.
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return !e->alive_; });
}

}  // namespace engine
