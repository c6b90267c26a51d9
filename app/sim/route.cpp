/*
 * Reads a route into its lines, start values and expectations, then plays it in a new Sim and
 * compares the outcome. read_route handles the directives and throws ScriptError for a malformed
 * one; play_route parses the events from the same lines and returns its faults as texts, so one
 * run can report several and an empty list means it passed. Expectations are checked after the
 * last frame while the Sim still exists, against the global game state, the current room and the
 * progress file in the Sim's save folder.
 */
#include "app/sim/route.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/sim/runner.h"
#include "engine/text.h"
#include "state/game_state.h"
#include "state/progress_file.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

// Splits at the first equals sign: "lech=2" gives "lech" and 2. The name may be written even when
// the number then fails to parse, so use both only after true.
bool split_assignment(const std::string& s, std::string& name, double& value) {
    const auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = s.substr(0, eq);
    const auto v = engine::parse_number(s.substr(eq + 1));
    if (!v) return false;
    value = *v;
    return true;
}

// The value of [section] key in an INI text, or nothing.
std::optional<double> ini_value(const std::string& text, const std::string& section,
                                const std::string& key) {
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line, which would otherwise cling to the
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[') {
            // For "[abc]" the bracket is at 4, so 3 characters are taken from position 1. Without
            // a closing bracket the rest of the line is the name.
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        if (current != section || eq == std::string::npos) continue;
        std::string k = line.substr(0, eq);
        // On a key of blanks alone the search gives npos, and adding 1 wraps to 0, which clears
        // it.
        k.erase(k.find_last_not_of(" \t") + 1);
        if (k != key) continue;
        std::string v = line.substr(eq + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t") + 1);
        // The first match decides, and a value that is no number gives nothing, just like a
        // missing key.
        return engine::parse_number(v);
    }
    return std::nullopt;
}

// Only for messages: the default six significant digits show 2.0 as 2 and 1234567 as 1.23457e+06.
// Comparisons use the doubles themselves.
std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

bool Route::is_short_of(const std::string& probe) const {
    return std::find(short_of.begin(), short_of.end(), probe) != short_of.end();
}

Route read_route(const std::string& file) {
    Route r;
    const fs::path path(file);
    const auto body = engine::read_file(file);
    if (!body) throw ScriptError(file + ": cannot read");
    const fs::path dir = path.parent_path();
    // Included files are looked up from the route's folder, not the working directory.
    r.lines = expand_includes(*body, path.filename().string(), [&](const std::string& name) {
        return engine::read_file((dir / name).string());
    });
    for (const SourceLine& line : r.lines) {
        // Event lines and anchors are left for parse_script in play_route.
        if (!line.text.starts_with("#!")) continue;
        std::istringstream words(line.text.substr(2));
        std::string directive, a, b;
        words >> directive >> a >> b;
        // Included lines may supply the room, values and seed, but short-of, frames and
        // expectations count only when they stand in the route itself.
        const bool own = line.depth == 0;
        std::string key;
        double value = 0;
        const auto whole = engine::parse_whole(a);
        using What = RouteExpectation::What;
        if (directive == "include" || directive == "mark") {
            continue;
        } else if (directive == "short-of") {
            if (!own) continue;
            // Skips the 8 letters of the directive. From "#! short-of gaps: late" this leaves "
            // gaps: late", with the colon at 5 and the reason starting at 7. A reason is required.
            const std::string rest = line.text.substr(line.text.find("short-of") + 8);
            const auto colon = rest.find(':');
            std::istringstream probes(rest.substr(0, colon));
            for (std::string p; probes >> p;) r.short_of.push_back(p);
            const auto why = colon == std::string::npos ? std::string::npos
                                                        : rest.find_first_not_of(" ", colon + 1);
            if (why == std::string::npos || r.short_of.empty())
                throw ScriptError(line.where() + ": expected #! short-of PROBE... : why");
            r.short_of_why = rest.substr(why);
        } else if (directive == "room") {
            r.room = a;
        } else if (directive == "set" && split_assignment(a, key, value)) {
            r.sets.emplace_back(key, value);
        } else if (directive == "seed" && whole && *whole >= 0) {
            r.seed = static_cast<std::uint64_t>(*whole);
        } else if (directive == "frames" || directive.starts_with("expect")) {
            if (!own) continue;
            if (directive == "frames" && whole && *whole >= 0) {
                r.frames = *whole;
            } else if (directive == "expect" && split_assignment(a, key, value)) {
                r.expectations.push_back({What::state, "", key, value, "", line.where()});
            } else if (directive == "expect-room" && !a.empty()) {
                r.expectations.push_back({What::room, "", "", 0, a, line.where()});
            } else if (directive == "expect-file" && split_assignment(b, key, value)) {
                r.expectations.push_back({What::file, a, key, value, "", line.where()});
            } else {
                throw ScriptError(line.where() + ": malformed directive: " + line.text);
            }
        } else {
            // A known directive with a bad argument also lands here, such as a set without a
            // number, because the branches above test the argument too.
            throw ScriptError(line.where() + ": unknown or malformed directive: " + line.text);
        }
    }
    return r;
}

std::vector<std::string> play_route(const Route& route, const RouteVariant& variant,
                                    const std::string& save_dir, const FrameWatch& watch) {
    std::vector<std::string> faults;
    if (route.expectations.empty()) faults.push_back("a route must check something");
    Script script;
    try {
        const Script plan = parse_script(route.lines);
        // The result is dropped. The call matters for the ScriptError it can throw, which makes
        // the route fault whichever variant is played.
        shifted(plan, -route_lead);
        // A shift of exactly -route_lead still uses Early::fail; one frame earlier switches to
        // Early::at_start.
        script = shifted(plan, variant.shift,
                         variant.shift < -route_lead ? Early::at_start : Early::fail);
    } catch (const ScriptError& e) {
        faults.push_back(e.what());
        return faults;
    }
    Options o;
    o.save_dir = save_dir;
    o.room = route.room;
    o.sets = route.sets;
    o.seed = route.seed;
    o.nudge_x = variant.nudge_x;
    o.nudge_y = variant.nudge_y;
    Sim s(o);
    s.set_script(std::move(script));
    const auto after_frame = [&] {
        if (watch) watch(s);
    };
    RunResult result;
    if (route.frames >= 0) {
        while (s.frame_number() < route.frames && !s.ended()) {
            s.frame();
            after_frame();
        }
        result = s.result();
    } else {
        result = s.play(30, 3600, after_frame);
    }
    // Counts here even when the route fixes its frame count, unlike in run_cli.
    if (!result.script_fault.empty()) faults.push_back(result.script_fault);
    for (const std::string& f : result.content_faults) faults.push_back(f);
    // Only a route that declares itself short of "gaps" is excused from crossings.
    if (!route.is_short_of("gaps"))
        for (const std::string& g : result.gap_crossings) faults.push_back("across a gap: " + g);
    using What = RouteExpectation::What;
    for (const RouteExpectation& e : route.expectations) {
        if (e.what == What::state) {
            const double* v = state::g().find(e.key);
            // An unknown name is a fault of its own; known values must match exactly, without
            // tolerance.
            if (!v)
                faults.push_back(e.where + ": no game-state value " + e.key);
            else if (*v != e.value)
                faults.push_back(e.where + ": " + e.key + " is " + text(*v) + ", not " +
                                 text(e.value));
        } else if (e.what == What::room) {
            // With no room the name is empty, which never matches, since read_route requires a
            // room name.
            const std::string room = s.world().has_room() ? s.world().room().name : "";
            if (room != e.room)
                faults.push_back(e.where + ": the run ended in " + room + ", not " + e.room);
        } else {
            const auto file = engine::read_file(
                (fs::path(s.save_dir()) / std::string(state::kProgressFileName)).string());
            // A missing file and a missing key give the same fault.
            const auto v = file ? ini_value(*file, e.section, e.key) : std::nullopt;
            if (!v)
                faults.push_back(e.where + ": no [" + e.section + "] " + e.key +
                                 " in the progress file");
            else if (*v != e.value)
                faults.push_back(e.where + ": [" + e.section + "] " + e.key + " is " + text(*v) +
                                 ", not " + text(e.value));
        }
    }
    return faults;
}

}  // namespace sim
