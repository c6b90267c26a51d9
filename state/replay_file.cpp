/*
 * Turns a Replay into lines of text and back, and answers questions about a run by frame number.
 * render_replay writes a version line, then '#!' directives for the starting state, rooms and
 * track, then one line for each input event. parse_replay hands the lines in order to a Reader,
 * whose directive and event methods fill a Replay and stop at the first fault. Reader::whole then
 * checks what depends on several lines together. The lookups crystal_at and room_at are binary
 * searches and rely on the ascending frames the Reader enforces.
 */
#include "state/replay_file.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/text.h"
#include "state/game_state.h"

namespace state {

namespace {

// Writing goes through key_name and reading through Reader::event, both over this one table, so a
// key added here is known in both directions.
constexpr std::pair<const char*, engine::Key> key_names[] = {
    {"left", engine::Key::left},   {"right", engine::Key::right},
    {"up", engine::Key::up},       {"down", engine::Key::down},
    {"enter", engine::Key::enter}, {"backspace", engine::Key::backspace},
};

const char* key_name(engine::Key k) {
    for (auto& [name, key] : key_names)
        if (key == k) return name;
    // A key with no entry in the table is written as "left", so the caller always gets a name that
    // parses.
    return "left";
}

// Room, level and course names: what the game's own names are made of, and short.
bool plain_name(std::string_view s) {
    // The run's name becomes part of a file name in the replay store, so a slash or dot must not
    // get in.
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Takes exactly 16 lowercase digits, the form hex_text writes; 'A' to 'F' are refused.
std::optional<std::uint64_t> hex64(std::string_view s) {
    if (s.size() != 16) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        // Each digit pushes the earlier ones up four bits, so 16 digits fill the 64 bits and none
        // is shifted out. For fourteen zeros and then "1f", v becomes 1 and then 1 * 16 + 15 = 31.
        v = v << 4 | static_cast<std::uint64_t>(d);
    }
    return v;
}

std::string hex_text(std::uint64_t v) {
    // Sixteen digits and the closing zero byte. The padding matters, since hex64 refuses a shorter
    // text.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Collects one replay line by line. The caller counts `line` up before each line and stops at the
// first false; after a failure r may be half filled and has to be dropped.
struct Reader {
    Replay r;
    std::string fault;
    int line = 0;
    bool failed = false;
    std::set<std::string, std::less<>> seen;  // directives given once

    // Returns false so that a check can end with `return fail(...)`. Only the first message is
    // kept, with the line number current at that time.
    bool fail(const std::string& what) {
        if (!failed) fault = "line " + std::to_string(line) + ": " + what;
        failed = true;
        return false;
    }
    // Both ends are included. Lengths such as time, frames and a key's hold pass lo = 1, while
    // points in the run count from 0.
    std::optional<long> frame(std::string_view s, long lo = 0) {
        auto v = engine::parse_whole(s);
        if (!v || *v < lo || *v > kMaxReplayFrames) {
            fail("'" + std::string(s) + "' is not a frame of " + std::to_string(lo) + " to " +
                 std::to_string(kMaxReplayFrames));
            return std::nullopt;
        }
        return *v;
    }
    std::optional<double> coordinate(std::string_view s) {
        auto v = engine::parse_number(s);
        // Far off the field is not a pointer any window gives.
        if (!v || std::abs(*v) > 1e6) {
            fail("'" + std::string(s) + "' is not a position");
            return std::nullopt;
        }
        return *v;
    }
    // Marks the directive as given before its value is checked. whole() also looks in `seen` to
    // learn whether `random` came.
    bool once(std::string_view directive) {
        if (!seen.insert(std::string(directive)).second)
            return fail("'" + std::string(directive) + "' twice");
        return true;
    }

    // w holds at least the directive's name; parse_replay turns away an empty list first. The
    // argument count is checked before w[1] and beyond are touched. Directives that may repeat
    // (set, track, enter) skip once() and guard against duplicates or disorder themselves.
    bool directive(const std::vector<std::string_view>& w) {
        const std::string_view d = w[0];
        const std::size_t args = w.size() - 1;
        auto want = [&](std::size_t n) {
            return args == n ||
                   fail("'" + std::string(d) + "' takes " + std::to_string(n) + " argument(s)");
        };
        if (d == "content") {
            if (!want(1) || !once(d)) return false;
            if (!hex64(w[1])) return fail("the content hash is not 16 hex digits");
            // The digits are checked but the text itself is kept, since the replay store compares
            // content hashes as strings.
            r.content = std::string(w[1]);
        } else if (d == "run") {
            if (!want(1) || !once(d)) return false;
            if (!plain_name(w[1])) return fail("not a run's name");
            r.run = std::string(w[1]);
        } else if (d == "outcome") {
            if (!want(1) || !once(d)) return false;
            if (w[1] != "completed" && w[1] != "death" && w[1] != "left")
                return fail("the outcome is completed, death or left");
            r.outcome = std::string(w[1]);
        } else if (d == "time") {
            if (!want(1) || !once(d)) return false;
            // At least 1, because a time above 0 is what whole() and render_replay take as the
            // mark of a completed run.
            auto t = frame(w[1], 1);
            if (!t) return false;
            r.time = *t;
        } else if (d == "fps") {
            if (!want(1) || !once(d)) return false;
            auto f = engine::parse_whole(w[1]);
            if (!f || *f < 1 || *f > 240) return fail("not a frame rate");
            r.fps = static_cast<int>(*f);
        } else if (d == "room") {
            if (!want(1) || !once(d)) return false;
            if (!plain_name(w[1])) return fail("not a room's name");
            r.room = std::string(w[1]);
        } else if (d == "random") {
            if (!want(4) || !once(d)) return false;
            bool any = false;
            for (std::size_t i = 0; i < 4; ++i) {
                auto v = hex64(w[i + 1]);
                if (!v) return fail("the generator's state is four times 16 hex digits");
                r.random[i] = *v;
                any = any || *v != 0;
            }
            // All zero is the one state the generator never leaves.
            if (!any) return fail("the generator's state is all zero");
        } else if (d == "held") {
            if (!want(1) || !once(d)) return false;
            if (w[1] != "left") return fail("only the left button is held at a start");
            r.left_held = true;
        } else if (d == "set") {
            if (!want(1)) return false;
            const auto eq = w[1].find('=');
            if (eq == std::string_view::npos) return fail("expected NAME=VALUE");
            const std::string_view name = w[1].substr(0, eq);
            auto v = engine::parse_number(w[1].substr(eq + 1));
            if (!v) return fail("not a number: " + std::string(w[1].substr(eq + 1)));
            // A fresh GameState serves only to look the name up, so a replay cannot bring in a
            // value the game does not have.
            if (!plain_name(name) || !GameState{}.find(name))
                return fail("no game-state value named '" + std::string(name) + "'");
            for (auto& [n, value] : r.values)
                if (n == name) return fail("'" + std::string(name) + "' set twice");
            r.values.emplace_back(std::string(name), *v);
        } else if (d == "frames") {
            if (!want(1) || !once(d)) return false;
            auto f = frame(w[1], 1);
            if (!f) return false;
            r.frames = *f;
        } else if (d == "track") {
            if (args != 2 && args != 3) return fail("'track' takes FRAME X Y or FRAME -");
            auto f = frame(w[1]);
            if (!f) return false;
            // Strictly later than the point before, so that crystal_at finds one answer for a
            // frame.
            if (!r.track.empty() && *f <= r.track.back().frame)
                return fail("track frames out of order");
            TrackPoint p;
            p.frame = *f;
            // Two arguments mean FRAME and "-": present keeps its false, and there is no crystal
            // from that frame on.
            if (args == 2) {
                if (w[2] != "-") return fail("'track' takes FRAME X Y or FRAME -");
            } else {
                auto x = coordinate(w[2]);
                // A bad x leaves y empty without reading it, so the one test of y below covers
                // both.
                auto y = x ? coordinate(w[3]) : std::nullopt;
                if (!y) return false;
                p.present = true;
                p.x = *x;
                p.y = *y;
            }
            r.track.push_back(p);
        } else if (d == "enter") {
            if (!want(2)) return false;
            auto f = frame(w[1]);
            if (!f) return false;
            if (!r.rooms.empty() && *f <= r.rooms.back().frame)
                return fail("room entries out of order");
            if (!plain_name(w[2])) return fail("not a room's name");
            r.rooms.push_back({*f, std::string(w[2])});
        } else {
            return fail("unknown directive '" + std::string(d) + "'");
        }
        return true;
    }

    // Tests the argument count along with the event's name, so `5 down 3` falls through to the
    // last branch and is refused.
    bool event(const std::vector<std::string_view>& w) {
        auto f = frame(w[0]);
        if (!f) return false;
        // Equal frames are allowed here, unlike in track and enter, since one frame can see
        // several inputs, such as a move and then a down. Their order in the file is kept.
        if (!r.events.empty() && *f < r.events.back().frame) return fail("events out of order");
        if (w.size() < 2) return fail("missing event");
        ReplayEvent e;
        e.frame = *f;
        const std::string_view what = w[1];
        const std::size_t args = w.size() - 2;
        using Type = ReplayEvent::Type;
        if (what == "move" && args == 2) {
            e.type = Type::move;
            auto x = coordinate(w[2]);
            auto y = x ? coordinate(w[3]) : std::nullopt;
            if (!y) return false;
            e.x = *x;
            e.y = *y;
        } else if ((what == "down" || what == "up" || what == "rdown") && args == 0) {
            e.type = what == "down" ? Type::down : what == "up" ? Type::up : Type::rdown;
        } else if (what == "holdkey" && args == 2) {
            e.type = Type::holdkey;
            bool known = false;
            for (auto& [name, key] : key_names)
                if (w[2] == name) {
                    e.key = key;
                    known = true;
                }
            if (!known) return fail("unknown key '" + std::string(w[2]) + "'");
            auto n = frame(w[3], 1);
            if (!n) return false;
            e.n = *n;
        } else if (what == "answer" && args == 1 && (w[2] == "yes" || w[2] == "no")) {
            e.type = Type::answer;
            e.yes = w[2] == "yes";
        } else {
            return fail("not an event of a replay: '" + std::string(what) + "'");
        }
        r.events.push_back(e);
        return true;
    }

    // What the lines cannot say one at a time.
    bool whole() {
        line = 0;
        // An empty string or 0 frames means the directive never came, because an accepted value is
        // non-empty or at least 1.
        if (r.content.empty() || r.run.empty() || r.outcome.empty() || r.room.empty() ||
            r.frames == 0 || !seen.contains("random"))
            return fail("a replay names its content, run, outcome, room, generator and frames");
        // time stays at its starting -1 unless given, so this catches both a completed run without
        // a time and a death or left run with one.
        if (r.completed() != (r.time > 0))
            return fail("a completed run has a time, and only a completed run");
        if (r.time > r.frames) return fail("the time is longer than the run");
        // Frames count from 0, so a run of 300 frames has 299 as its last. The lists are in order,
        // so testing the last entry covers the rest.
        if (!r.events.empty() && r.events.back().frame >= r.frames)
            return fail("an event after the run's last frame");
        if (!r.track.empty() && r.track.back().frame >= r.frames)
            return fail("the track runs past the run's last frame");
        // The `room` directive and the first `enter` have to agree, which also gives room_at an
        // answer from frame 0 on.
        if (r.rooms.empty() || r.rooms.front().frame != 0 || r.rooms.front().room != r.room)
            return fail("the run enters its room at frame 0");
        if (r.rooms.back().frame >= r.frames) return fail("a room entered after the run");
        return true;
    }
};

}  // namespace

std::string exact_number(double v) {
    char buf[32];
    // Takes the shortest of these forms that reads back as the same double: 0.1 stays "0.1" at 6
    // digits, while 1234567.5 needs 10. Seventeen digits are enough for any finite double.
    for (int digits : {6, 10, 15, 17}) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

std::optional<std::pair<double, double>> Replay::crystal_at(long frame) const {
    // Finds the first point after `frame`; the one before it still holds. With points at 0 and 10,
    // frame 7 uses the point at 0 and frame 10 the second.
    auto it = std::upper_bound(track.begin(), track.end(), frame,
                               [](long f, const TrackPoint& p) { return f < p.frame; });
    if (it == track.begin() || frame >= frames) return std::nullopt;
    --it;
    if (!it->present) return std::nullopt;
    return std::pair{it->x, it->y};
}

std::string_view Replay::room_at(long frame) const {
    // The same search as in crystal_at but with no upper limit, so past the run's end it still
    // gives the last room. The view points into this replay's own strings and must not outlive
    // them.
    auto it = std::upper_bound(rooms.begin(), rooms.end(), frame,
                               [](long f, const RoomVisit& v) { return f < v.frame; });
    if (it == rooms.begin()) return {};
    return std::prev(it)->room;
}

// Nothing is checked here: a Replay that breaks the rules of whole() gives a text that
// parse_replay refuses.
std::string render_replay(const Replay& r) {
    std::string out;
    out.reserve(64 * (r.events.size() + r.track.size()) + 4096);
    auto line = [&](const std::string& s) {
        out += s;
        out += '\n';
    };
    line("#! replay " + std::to_string(kReplayVersion));
    line("# A recorded run: `crystal-sim --input FILE` plays it again, `crystal --replay FILE`");
    line("# shows it.");
    line("#! content " + r.content);
    line("#! run " + r.run);
    line("#! outcome " + r.outcome);
    // Left out for a run that was not completed, as its -1 would not parse as a time.
    if (r.time > 0) line("#! time " + std::to_string(r.time));
    line("#! fps " + std::to_string(r.fps));
    line("#! room " + r.room);
    line("#! random " + hex_text(r.random[0]) + " " + hex_text(r.random[1]) + " " +
         hex_text(r.random[2]) + " " + hex_text(r.random[3]));
    if (r.left_held) line("#! held left");
    // Starting values are written so that they read back as the same doubles; a rounded one could
    // make the run play out differently.
    for (auto& [name, value] : r.values) line("#! set " + name + "=" + exact_number(value));
    line("#! frames " + std::to_string(r.frames));
    for (const RoomVisit& v : r.rooms) line("#! enter " + std::to_string(v.frame) + " " + v.room);
    for (const TrackPoint& p : r.track)
        line("#! track " + std::to_string(p.frame) + " " +
             (p.present ? exact_number(p.x) + " " + exact_number(p.y) : std::string("-")));
    using Type = ReplayEvent::Type;
    for (const ReplayEvent& e : r.events) {
        std::string s = std::to_string(e.frame) + " ";
        switch (e.type) {
            case Type::move:
                s += "move " + exact_number(e.x) + " " + exact_number(e.y);
                break;
            case Type::down:
                s += "down";
                break;
            case Type::up:
                s += "up";
                break;
            case Type::rdown:
                s += "rdown";
                break;
            case Type::holdkey:
                s += std::string("holdkey ") + key_name(e.key) + " " + std::to_string(e.n);
                break;
            case Type::answer:
                s += e.yes ? "answer yes" : "answer no";
                break;
        }
        line(s);
    }
    return out;
}

std::optional<Replay> parse_replay(std::string_view text, std::string* why) {
    Reader rd;
    auto give_up = [&]() -> std::optional<Replay> {
        if (why) *why = rd.fault;
        return std::nullopt;
    };
    if (text.size() > kMaxReplayBytes) {
        rd.fail("far larger than a replay");
        return give_up();
    }
    const std::vector<std::string_view> lines = engine::lines(text);
    for (std::string_view raw : lines) {
        ++rd.line;
        // Lets a file with CRLF line ends read the same.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (rd.line == 1) {
            // The whole line has to match, so version 10 would not pass as version 1.
            if (raw != "#! replay " + std::to_string(kReplayVersion)) {
                rd.fail("not a replay of this game (no '#! replay " +
                        std::to_string(kReplayVersion) + "' line first)");
                return give_up();
            }
            continue;
        }
        if (raw.starts_with("#!")) {
            std::vector<std::string_view> w = engine::words(raw.substr(2));
            if (w.empty() || !rd.directive(w)) {
                if (w.empty()) rd.fail("an empty directive");
                return give_up();
            }
            continue;
        }
        std::vector<std::string_view> w = engine::words(raw);
        if (w.empty()) continue;
        if (!rd.event(w)) return give_up();
    }
    // The loop made no turn, so the first line was never tested; whole() would complain of missing
    // fields instead.
    if (rd.line == 0) {
        rd.fail("empty, not a replay");
        return give_up();
    }
    if (!rd.whole()) return give_up();
    // The replay is a member of rd, which a plain return would copy, so it is moved explicitly.
    return std::move(rd.r);
}

std::string format_run_time(long frames, int fps) {
    if (fps <= 0) fps = 30;
    // Hundredths are cut off, not rounded. 2000 frames at 30 a second give 200000 / 30 = 6666,
    // shown as 1:06.66: 6666 / 6000 is 1 minute, 66 % 60 is 6 seconds, and 66 hundredths remain.
    const long centis = frames * 100 / fps;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%02ld", centis / 6000, centis / 100 % 60,
                  centis % 100);
    return buf;
}

}  // namespace state
