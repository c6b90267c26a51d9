#include "play/recorded_route.h"

#include <utility>
#include <vector>

#include "state/game_state.h"

namespace play {

namespace {

using state::ReplayEvent;
using Type = ReplayEvent::Type;

std::string event_text(const ReplayEvent& e) {
    switch (e.type) {
        case Type::move:
            return "move " + state::exact_number(e.x) + " " + state::exact_number(e.y);
        case Type::down:
            return "down";
        case Type::up:
            return "up";
        case Type::rdown:
            return "rdown";
        case Type::holdkey: {
            static const char* names[] = {"left", "right", "up", "down", "enter", "backspace"};
            return std::string("holdkey ") + names[engine::Input::index(e.key)] + " " +
                   std::to_string(e.n);
        }
        case Type::answer:
            return e.yes ? "answer yes" : "answer no";
    }
    return {};
}

}  // namespace

RecordedRoute route_of_run(const state::Replay& r, bool course) {
    RecordedRoute route;
    std::string& out = route.text;
    const state::GameState defaults;
    out = "# " + r.run + ", played by hand (crystal --record-route).\n";
    out += "#! room " + r.room + "\n";
    for (const auto& named : state::named_values())
        for (auto& [name, value] : r.values)
            if (name == named.name && value != defaults[named.value])
                out += "#! set " + name + "=" + state::exact_number(value) + "\n";
    out += "#! seed 1\n";
    // Each room's frames count from its entry; the run ends at its end marker. The route
    // tests shift every event 3 frames either way, so none may stand in a room's first 3
    // frames.
    const long end_frame = r.time;
    std::size_t rooms = 0;
    while (rooms < r.rooms.size() && r.rooms[rooms].frame < end_frame) ++rooms;
    // Events by section, each at its frame from the section's start. What the player did in a
    // room's first 3 frames stays with the room before (a drag that carried the crystal
    // through the way out, say), as a hand-written glide would.
    std::vector<std::vector<std::pair<long, const ReplayEvent*>>> sections(rooms);
    std::size_t section = 0;
    for (const ReplayEvent& e : r.events) {
        if (e.frame >= end_frame || rooms == 0) break;
        while (section + 1 < rooms && r.rooms[section + 1].frame <= e.frame) ++section;
        std::size_t to = section;
        if (to > 0 && e.frame - r.rooms[to].frame < 3) --to;
        sections[to].emplace_back(e.frame - r.rooms[to].frame, &e);
    }
    // The first room's first frames: pointer moves with the button up only place the pointer.
    auto& first = sections.empty() ? sections.emplace_back() : sections.front();
    const ReplayEvent* placed = nullptr;
    bool only_moves = !r.left_held;
    for (auto& [at, e] : first)
        if (at < 3) only_moves = only_moves && e->type == Type::move;
    if (only_moves)
        std::erase_if(first, [&](const std::pair<long, const ReplayEvent*>& p) {
            if (p.first >= 3) return false;
            placed = p.second;
            return true;
        });
    if (placed &&
        (first.empty() || first.front().first != 3 || first.front().second->type != Type::move))
        first.insert(first.begin(), {3, placed});
    for (std::size_t i = 0; i < rooms; ++i) {
        out += "@ " + r.rooms[i].room + "\n";
        for (auto& [at, e] : sections[i]) {
            if (at < 3 && e->type != Type::answer) ++route.early;
            out += std::to_string(at) + " " + event_text(*e) + "\n";
        }
    }
    if (course)
        out += "#! expect-room room_challenge\n";
    else
        out += "#! expect " + r.run + "=1\n";
    return route;
}

}  // namespace play
