/*
 * Turns script text into a Script of sections and events, and makes time-shifted copies of one.
 * Each line becomes a list of words that LineParser checks and converts, throwing a ScriptError
 * with file and line at the first mistake. An `@` line opens a section and later events belong to
 * it, so line order decides the section while sorting decides the order inside it. Parsing and
 * shifting both end in sort_events, since the runner needs each section's events side by side and
 * in frame order.
 */
#include "app/sim/script.h"

#include <algorithm>
#include <stdexcept>

#include "engine/text.h"
#include "play/level.h"

namespace sim {

// The match is exact, case included, and an unknown name gives nullopt. LineParser::key() spells
// out the same names in its message, so the two lists have to change together.
std::optional<engine::Key> key_named(std::string_view name) {
    using engine::Key;
    static const std::pair<const char*, Key> keys[] = {
        {"left", Key::left}, {"right", Key::right}, {"up", Key::up},
        {"down", Key::down}, {"enter", Key::enter}, {"backspace", Key::backspace},
    };
    for (auto& [n, k] : keys)
        if (name == n) return k;
    return std::nullopt;
}

namespace {

using Type = Event::Type;

// One row per event word; `args` counts the words after the frame number and the event word. A new
// event with arguments needs a row here and a case in LineParser::event() to read them.
struct Form {
    const char* word;
    Type type;
    std::size_t args;
};
constexpr Form forms[] = {
    {"move", Type::move, 2},     {"glide", Type::glide, 3}, {"down", Type::down, 0},
    {"up", Type::up, 0},         {"rdown", Type::rdown, 0}, {"rup", Type::rup, 0},
    {"tap", Type::tap, 2},       {"key", Type::key, 1},     {"holdkey", Type::holdkey, 2},
    {"answer", Type::answer, 1},
};

// Holds references only, and the words are views into the line's text, so a parser must not
// outlive the line it was made for.
struct LineParser {
    const SourceLine& source;
    const std::vector<std::string_view>& w;

    // Never returns, which is why callers can use an optional or a pointer right after a failed
    // check without an else.
    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError(source.where() + ": " + what);
    }
    double number(std::string_view s) const {
        auto v = engine::parse_number(s);
        if (!v) fail(engine::quote(s) + " is not a number");
        return *v;
    }
    // The lower bound of 1 also keeps the runner's glide from dividing by a length of zero.
    long count(std::string_view s) const {
        auto v = engine::parse_whole(s);
        if (!v || *v < 1 || *v > kMaxScriptFrames)
            fail(engine::quote(s) + " is not a frame count of 1 to " +
                 std::to_string(kMaxScriptFrames));
        return *v;
    }
    engine::Key key(std::string_view s) const {
        auto k = key_named(s);
        if (!k) fail("unknown key " + engine::quote(s) + " (left right up down enter backspace)");
        return *k;
    }

    // `@ ROOM` or `@ +N`.
    Section anchor(const engine::RoomOrder& rooms) const {
        if (w.size() != 2) fail("expected '@ ROOM' or '@ +FRAMES'");
        Section s;
        s.where = source.where();
        // The plus sign alone tells an offset from a room name. `@ +0` is allowed and starts
        // together with the section before it.
        if (w[1].starts_with('+')) {
            auto n = engine::parse_whole(w[1].substr(1));
            if (!n || *n < 0 || *n > kMaxScriptFrames)
                fail(engine::quote(w[1]) + " is not +FRAMES, 0 to " +
                     std::to_string(kMaxScriptFrames));
            s.start = Section::Start::after;
            s.offset = *n;
        } else {
            // Checked while parsing, so a misspelt room fails at once instead of leaving an anchor
            // waiting for an entry that can't come.
            if (!rooms.find(w[1])) fail("unknown room " + engine::quote(w[1]));
            s.start = Section::Start::room;
            s.room = std::string(w[1]);
        }
        return s;
    }

    // Expects at least one word, which parse_script makes sure of by skipping blank lines.
    Event event() const {
        auto frame = engine::parse_whole(w[0]);
        if (!frame || *frame < 0 || *frame > kMaxScriptFrames)
            fail(engine::quote(w[0]) + " is not a frame number of 0 to " +
                 std::to_string(kMaxScriptFrames));
        if (w.size() < 2) fail("missing event after the frame number");
        const Form* form = nullptr;
        for (const Form& f : forms)
            if (w[1] == f.word) form = &f;
        if (!form) fail("unknown event " + engine::quote(w[1]));
        // `120 glide 300 200 15` has five words, so three arguments. The size was checked to be at
        // least 2, so the unsigned subtraction can't wrap, and an exact count makes the w[2] to
        // w[4] reads below valid.
        if (w.size() - 2 != form->args)
            fail(engine::quote(w[1]) + " takes " + std::to_string(form->args) + " argument(s)");
        Event e;
        e.frame = *frame;
        e.type = form->type;
        e.where = source.where();
        switch (e.type) {
            case Type::move:
            case Type::tap:
                e.x = number(w[2]);
                e.y = number(w[3]);
                break;
            case Type::glide:
                e.x = number(w[2]);
                e.y = number(w[3]);
                e.n = count(w[4]);
                break;
            case Type::key:
                e.key = key(w[2]);
                break;
            case Type::holdkey:
                e.key = key(w[2]);
                e.n = count(w[3]);
                break;
            case Type::answer:
                if (w[2] != "yes" && w[2] != "no") fail("answer takes yes or no");
                e.yes = w[2] == "yes";
                break;
            default:
                break;
        }
        return e;
    }
};

// The sort is stable, so events on the same frame keep their file order: a move written before a
// down on one frame still comes first.
void sort_events(Script& script) {
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) {
                         return a.section != b.section ? a.section < b.section : a.frame < b.frame;
                     });
}

}  // namespace

Script parse_script(const std::vector<SourceLine>& lines) {
    const engine::RoomOrder rooms = play::room_order();
    Script script;
    for (const SourceLine& line : lines) {
        if (line.text.starts_with("#!")) continue;
        const auto w = engine::words(line.text);
        if (w.empty()) continue;
        const LineParser p{line, w};
        if (w[0] == "@") {
            script.sections.push_back(p.anchor(rooms));
            continue;
        }
        // Catches an anchor written without its space, such as `@+30`, which would otherwise be
        // reported as a bad frame number.
        if (w[0].starts_with('@')) p.fail("expected '@ ROOM' or '@ +FRAMES'");
        Event e = p.event();
        // Before any `@` line there is one section, so the index is 0; after the first anchor it
        // is 1.
        e.section = static_cast<int>(script.sections.size()) - 1;
        script.events.push_back(std::move(e));
    }
    sort_events(script);
    return script;
}

Script parse_script(std::string_view text, const std::string& name) {
    return parse_script(expand_includes(
        text, name, [](const std::string& file) { return engine::read_file(file); }));
}

// Section offsets stay as they are and only frames inside sections move. Answers keep their
// frames, being neither pointer nor key events.
Script shifted(const Script& script, long by, Early early) {
    Script out = script;
    for (Event& e : out.events) {
        if (e.type == Type::answer) continue;
        long frame = 0;
        // The overflow test comes first, as the sum means nothing once it has overflowed; with
        // frames of 0 or more, only a later shift can overflow.
        if (__builtin_add_overflow(e.frame, by, &frame) || frame > kMaxScriptFrames)
            throw ScriptError(e.where + ": " + std::to_string(by) +
                              " frames later this event comes after frame " +
                              std::to_string(kMaxScriptFrames) + ", the last a script may name");
        // Frames are 0 or more, so `by` is below 0 here; its size is taken unsigned, as -by
        // may not fit in a long.
        if (frame < 0 && early == Early::at_start) frame = 0;
        if (frame < 0)
            throw ScriptError(e.where + ": " +
                              std::to_string(0ul - static_cast<unsigned long>(by)) +
                              " frames earlier this event comes before the start of its section");
        e.frame = frame;
    }
    // Shifted events can pass the answers left in place: a key on frame 8 moved by 3 now follows
    // an answer on frame 10.
    sort_events(out);
    return out;
}

}  // namespace sim
