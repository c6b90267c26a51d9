#include "app/sim/script.h"

#include <algorithm>
#include <stdexcept>

#include "engine/text.h"

namespace sim {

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

Script parse_script(std::string_view text, const std::string& name) {
    using Type = Event::Type;
    struct Form {
        const char* word;
        Type type;
        std::size_t args;
    };
    static const Form forms[] = {
        {"move", Type::move, 2},     {"glide", Type::glide, 3}, {"down", Type::down, 0},
        {"up", Type::up, 0},         {"rdown", Type::rdown, 0}, {"rup", Type::rup, 0},
        {"tap", Type::tap, 2},       {"key", Type::key, 1},     {"holdkey", Type::holdkey, 2},
        {"answer", Type::answer, 1},
    };
    Script script;
    int n = 0;
    for (std::string_view raw : engine::lines(text)) {
        ++n;
        auto w = engine::words(raw);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            throw ScriptError(name + ":" + std::to_string(n) + ": " + what);
        };
        auto frame = engine::parse_whole(w[0]);
        if (!frame || *frame < 0 || *frame > kMaxScriptFrames)
            fail("'" + std::string(w[0]) + "' is not a frame number of 0 to " +
                 std::to_string(kMaxScriptFrames));
        if (w.size() < 2) fail("missing event after the frame number");
        const Form* form = nullptr;
        for (const Form& f : forms)
            if (w[1] == f.word) form = &f;
        if (!form) fail("unknown event '" + std::string(w[1]) + "'");
        if (w.size() - 2 != form->args)
            fail("'" + std::string(w[1]) + "' takes " + std::to_string(form->args) +
                 " argument(s)");
        Event e;
        e.frame = *frame;
        e.type = form->type;
        e.line = n;
        auto number = [&](std::string_view s) {
            auto v = engine::parse_number(s);
            if (!v) fail("'" + std::string(s) + "' is not a number");
            return *v;
        };
        auto count = [&](std::string_view s) {
            auto v = engine::parse_whole(s);
            if (!v || *v < 1 || *v > kMaxScriptFrames)
                fail("'" + std::string(s) + "' is not a frame count of 1 to " +
                     std::to_string(kMaxScriptFrames));
            return *v;
        };
        auto key = [&](std::string_view s) {
            auto k = key_named(s);
            if (!k)
                fail("unknown key '" + std::string(s) + "' (left right up down enter backspace)");
            return *k;
        };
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
        script.events.push_back(e);
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

}  // namespace sim
