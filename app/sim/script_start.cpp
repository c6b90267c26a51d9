// The start a script states for itself: a route's `#! room`, `#! set`, `#! seed` and
// `#! frames`, and a recorded run's `#! random` and `#! held`.

#include <sstream>

#include "app/sim/runner.h"
#include "engine/text.h"
#include "state/game_state.h"
#include "state/replay_file.h"

namespace sim {

namespace {

// Takes exactly 16 digits, lower case only. Each shifts the value up four bits, so 16 of them fill
// the 64 bits without overflow; `00000000000000ff` gives 255.
std::optional<std::uint64_t> hex_word(std::string_view s) {
    if (s.size() != 16) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v << 4 | static_cast<std::uint64_t>(d);
    }
    return v;
}

}  // namespace

// Repeated directives differ in who wins: the last `room`, `seed` or `random` line counts, but the
// first `frames`. Unknown directives are passed over, and `bad` always throws, so the code after
// it can rely on the value checked.
void take_script_start(const std::vector<SourceLine>& lines, Options& o, bool seed_given) {
    std::string room;
    std::vector<std::pair<std::string, double>> sets;
    for (const SourceLine& line : lines) {
        if (!line.text.starts_with("#!")) continue;
        const auto w = engine::words(std::string_view(line.text).substr(2));
        if (w.size() < 2) continue;
        auto bad = [&](const std::string& what) { throw OptionError(line.where() + ": " + what); };
        if (w[0] == "room") {
            room = std::string(w[1]);
        } else if (w[0] == "set") {
            // The pair must be one word, with no spaces around `=`: `a=2` splits into `a` and 2. A
            // missing `=` throws before `eq` is used to cut the name.
            const auto eq = w[1].find('=');
            auto v = eq == std::string_view::npos ? std::nullopt
                                                  : engine::parse_number(w[1].substr(eq + 1));
            if (!v) bad("expected '#! set NAME=VALUE' with a number");
            const std::string name(w[1].substr(0, eq));
            if (!state::g().find(name)) bad("no game-state value named '" + name + "'");
            sets.emplace_back(name, *v);
        } else if (w[0] == "seed" && !seed_given) {
            auto n = engine::parse_whole(w[1]);
            if (!n || *n < 0) bad("'#! seed' takes a whole number of 0 or more");
            o.seed = static_cast<std::uint64_t>(*n);
        } else if (w[0] == "frames" && line.depth == 0 && o.frames < 0) {
            // Only the outermost script sets the length, so an included file's own count is
            // ignored. A negative `o.frames` means not yet set; once it is set, later lines are
            // skipped without being checked.
            auto n = engine::parse_whole(w[1]);
            if (!n || *n < 0 || *n > kMaxScriptFrames) bad("'#! frames' takes a frame count");
            o.frames = *n;
        } else if (w[0] == "random") {
            // Five words: the directive itself and the four of the state.
            if (w.size() != 5) bad("'#! random' takes the generator's four words");
            engine::Random::State s{};
            for (std::size_t i = 0; i < 4; ++i) {
                auto v = hex_word(w[i + 1]);
                if (!v) bad("'#! random' takes four times 16 hex digits");
                s[i] = *v;
            }
            o.random_state = s;
        } else if (w[0] == "held" && w[1] == "left") {
            o.left_held = true;
        }
    }
    // A room already in the options beats the script's.
    if (o.room.empty()) o.room = room;
    // The command line's values win: they are set after the script's.
    sets.insert(sets.end(), o.sets.begin(), o.sets.end());
    o.sets = std::move(sets);
}

}  // namespace sim
