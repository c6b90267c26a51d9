/*
 * Turns layout text into placements, keeps the hooks that run when a room starts, and answers
 * questions about the order of rooms. Layout parsing checks each kind name against the kind table,
 * so kinds have to be registered before a layout is read. Hooks and rooms sit in plain lists
 * searched from the front, which keeps their order.
 */
#include "engine/room.h"

#include "engine/content_lines.h"
#include "engine/error.h"
#include "engine/kind.h"
#include "engine/text.h"

namespace engine {

// Strict form: it runs the collecting overload to the end first, so one throw carries the faults
// of all bad lines, not just the first.
Layout parse_layout(std::string_view text, const std::string& file_name) {
    std::vector<std::string> faults;
    Layout layout = parse_layout(text, file_name, faults);
    if (!faults.empty()) throw LoadError(std::move(faults));
    return layout;
}

Layout parse_layout(std::string_view text, const std::string& file_name,
                    std::vector<std::string>& faults) {
    Layout layout{file_name, {}};
    gather_faults(faults, [&] {
        each_content_line(text, file_name, [&](const ContentLine& line) {
            const auto& w = line.words;
            if (w.size() < 3) line.fail("expected: kind x y [name=value ...]");
            Placement p;
            p.kind = std::string(w[0]);
            p.line = line.number;
            if (!Kinds::find(p.kind)) line.fail("unknown kind " + quote(p.kind));
            auto x = parse_number(w[1]), y = parse_number(w[2]);
            if (!x || !y)
                line.fail("position " + quote(std::string(w[1]) + " " + std::string(w[2])) +
                          " is not two numbers");
            p.x = *x;
            p.y = *y;
            for (std::size_t i = 3; i < w.size(); ++i) {
                // The split is at the first '=', so a value may hold more of them: `a=b=c` gives
                // name `a` and value `b=c`. An empty name or an empty value is a fault.
                auto eq = w[i].find('=');
                if (eq == std::string_view::npos || eq == 0 || eq + 1 == w[i].size())
                    line.fail("expected name=value but found " + quote(w[i]));
                p.values.emplace_back(std::string(w[i].substr(0, eq)),
                                      std::string(w[i].substr(eq + 1)));
            }
            // Added only after every check on the line, so a faulty line leaves no half-filled
            // placement behind.
            layout.placements.push_back(std::move(p));
        });
    });
    return layout;
}

static std::vector<std::pair<std::string, RoomStartHook>>& hooks() {
    static std::vector<std::pair<std::string, RoomStartHook>> list;
    return list;
}

void RoomStarts::add(std::string room, RoomStartHook hook) {
    hooks().emplace_back(std::move(room), hook);
}

std::vector<RoomStartHook> RoomStarts::of(std::string_view room) {
    std::vector<RoomStartHook> out;
    for (auto& [name, hook] : hooks())
        if (name == room) out.push_back(hook);
    return out;
}

const RoomDef* RoomOrder::find(std::string_view name) const {
    for (const RoomDef& r : rooms_)
        if (r.name == name) return &r;
    return nullptr;
}

int RoomOrder::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return static_cast<int>(i);
    return -1;
}

const RoomDef* RoomOrder::next(std::string_view name) const {
    int i = index_of(name);
    // An unknown room (-1) and the last room both give null, so a caller can't tell them apart
    // here.
    if (i < 0 || i + 1 >= static_cast<int>(rooms_.size())) return nullptr;
    return &rooms_[static_cast<std::size_t>(i) + 1];
}

}  // namespace engine
