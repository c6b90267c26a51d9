#include "app/sim/runner.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/game_setup.h"
#include "app/sim/json.h"
#include "engine/error.h"
#include "engine/text.h"
#include "platform/headless/headless_platform.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace sim {

const char* help_text() {
    return R"(crystal-sim: runs the game headless, deterministically, and prints JSON dumps.

usage: crystal-sim [--save-dir DIR] [--room NAME] [--set NAME=VALUE]... [--seed N]
                   [--input FILE|-] [--shift N] [--frames N] [--dump-at F]...
                   [--entities KIND]...
                   [--screenshot F:FILE.png]...

  --save-dir DIR      progress file folder (default: a new temporary folder); read and
                      written exactly as the game does
  --room NAME         load the progress file, apply --set values, then enter room NAME
                      (without it the game starts in its first room, as the game does)
  --set NAME=VALUE    set a game-state value by name (repeatable)
  --seed N            seed of the random generator (default 1)
  --input FILE|-      input script, one event a line (- reads standard input)
  --shift N           play the script's pointer and key events N frames later (earlier
                      when negative) within each section, as the route tests do with 3
                      and -3
  --frames N          frames to run (default: until 30 frames after the script's last
                      event)
  --dump-at F         print a dump after frame F (repeatable); one is always printed
                      after the last frame
  --entities KIND     list every live entity of KIND and its child kinds in each dump
  --screenshot F:PNG  write a screenshot of frame F to PNG (repeatable)

Input script: `FRAME EVENT [ARGS]`, frames counted from 0 (the first frame of the program
or of --room), `#` starts a comment. Events:
  move X Y          pointer to room coordinates X, Y
  glide X Y N       pointer moves in a straight line to X, Y, arriving N frames later
  down | up         left button pressed | released
  rdown | rup       right button pressed | released
  tap X Y           a touch tap at X, Y (down this frame, up the next); the second of two
                    taps within 9 frames and 40 pixels is a double tap: a right press only
  key NAME          key pressed this frame, released the next; NAME one of left right up
                    down enter backspace
  holdkey NAME N    key held for N frames
  answer yes|no     answer to the next yes/no question

Anchors: a line `@ ROOM` starts a section whose frames count from the first frame of the
next entry of ROOM: its events wait until the room is entered (each entry starts one anchor,
and only one after the section before it started), so a route survives a room taking a few
frames more or less. `@ +N` starts a section that counts from frame N of the section before
it (a resume after a pause, say). Events before the first anchor count from frame 0.
  0 move 600 600       # frame 0 of the run
  @ room_level_beginning_2
  3 down               # the third frame after room_level_beginning_2 is entered
Shared lines: `#! include FILE [from MARK] [until MARK]` stands for the lines of FILE (named
relative to the including file) between its lines `#! mark MARK`, from its start and to its
end where left out; includes nest, and a cycle is an error.

Without --frames the run ends 30 frames after the last event; it fails with status 1 and
`FILE:LINE: ...` on stderr when an anchor's room is not entered within 3600 frames.

Output: one JSON object a line, after each --dump-at frame and after the last frame:
  frame, room, globals (every game-state value by name), kinds (live entities per kind),
  crystals (kind, x, y, dead, visible, alpha of each game_crystal and game_crystal_trymode),
  music (track playing or null), sounds and dialogs (since the previous dump), cursor,
  and for --entities: entities (kind, x, y, sx, sy, angle, alpha, visible, depth, frame,
  frozen, timers, fields).

A bad option or script line exits with status 2 and a message on stderr.
)";
}

namespace {

long whole_arg(const std::string& opt, const std::string& v) {
    auto n = engine::parse_whole(v);
    if (!n || *n < 0) throw OptionError(opt + ": '" + v + "' is not a whole number of 0 or more");
    return *n;
}

const engine::Assets& shared_assets() {
    static engine::Assets assets = [] {
        engine::Assets a;
        app::load_assets(a);
        return a;
    }();
    return assets;
}

std::string make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/crystal-sim-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    return std::string(buf.data());
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw OptionError(a + ": missing value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--save-dir") {
            o.save_dir = next();
        } else if (a == "--room") {
            o.room = next();
        } else if (a == "--set") {
            const std::string& v = next();
            auto eq = v.find('=');
            auto num =
                eq == std::string::npos ? std::nullopt : engine::parse_number(v.substr(eq + 1));
            if (eq == std::string::npos || eq == 0 || !num)
                throw OptionError("--set: expected NAME=VALUE with a number, got '" + v + "'");
            if (!state::g().find(v.substr(0, eq)))
                throw OptionError("--set: no game-state value named '" + v.substr(0, eq) + "'");
            o.sets.emplace_back(v.substr(0, eq), *num);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(whole_arg(a, next()));
        } else if (a == "--input") {
            o.input = next();
        } else if (a == "--shift") {
            const std::string& v = next();
            auto n = engine::parse_whole(v);
            if (!n) throw OptionError("--shift: '" + v + "' is not a whole number");
            o.shift = *n;
        } else if (a == "--frames") {
            o.frames = whole_arg(a, next());
        } else if (a == "--dump-at") {
            o.dump_at.push_back(whole_arg(a, next()));
        } else if (a == "--entities") {
            const std::string& k = next();
            if (!engine::Kinds::find(k)) throw OptionError("--entities: no kind named '" + k + "'");
            o.entity_kinds.push_back(k);
        } else if (a == "--screenshot") {
            const std::string& v = next();
            auto colon = v.find(':');
            if (colon == std::string::npos || colon + 1 == v.size())
                throw OptionError("--screenshot: expected FRAME:FILE.png, got '" + v + "'");
            o.screenshots.emplace_back(whole_arg(a, v.substr(0, colon)), v.substr(colon + 1));
        } else {
            throw OptionError("unknown option '" + a + "' (see --help)");
        }
    }
    return o;
}

Sim::Sim(const Options& options) : options_(options) {
    const engine::Assets& assets = shared_assets();
    save_dir_ = options.save_dir.empty() ? make_temp_dir() : options.save_dir;
    state::reset();
    platform_ = std::make_unique<platform::HeadlessPlatform>(CRYSTAL_ASSET_DIR, save_dir_);
    world_ = std::make_unique<engine::World>(assets, platform_->host(), options.seed);
    if (!options.room.empty()) {
        if (!assets.rooms.find(options.room))
            throw OptionError("--room: no room named '" + options.room + "'");
        state::set_save_dir(platform_->save_dir());
        state::Load();
    }
    for (auto& [name, value] : options.sets) *state::g().find(name) = value;
    app::start_game(*world_, options.room);
    set_script({});
}

Sim::~Sim() = default;

void Sim::set_script(Script script) {
    script_ = std::move(script);
    const std::size_t n = script_.sections.size();
    section_start_.assign(n, -1);
    next_event_.assign(n, 0);
    section_end_.assign(n, 0);
    std::size_t i = 0;
    for (std::size_t sec = 0; sec < n; ++sec) {
        next_event_[sec] = i;
        while (i < script_.events.size() &&
               static_cast<std::size_t>(script_.events[i].section) == sec)
            ++i;
        section_end_[sec] = i;
    }
    section_start_[0] = 0;
    next_section_ = 1;
    claimed_entry_ = next_frame_ - 1;
    last_applied_ = next_frame_ - 1;
    start_sections(next_frame_);
    // Events of frames already run are passed over.
    for (std::size_t s = 0; s < next_section_; ++s)
        while (next_event_[s] < section_end_[s] &&
               section_start_[s] + script_.events[next_event_[s]].frame < next_frame_)
            ++next_event_[s];
}

bool Sim::ended() const {
    return platform_->quit_requested();
}

void Sim::start_sections(long f) {
    using Start = Section::Start;
    while (next_section_ < script_.sections.size()) {
        const Section& sec = script_.sections[next_section_];
        const long before = section_start_[next_section_ - 1];
        long start = before + sec.offset;
        if (sec.start == Start::room) {
            // Each entry starts one anchor at most, and none before the section before it.
            const engine::RoomDef* entering = world_->pending_room();
            if (!entering || entering->name != sec.room || f < before || f <= claimed_entry_)
                return;
            start = claimed_entry_ = f;
        }
        section_start_[next_section_++] = start;
    }
}

bool Sim::events_left() const {
    for (std::size_t s = 0; s < next_section_; ++s)
        if (next_event_[s] < section_end_[s]) return true;
    return false;
}

bool Sim::script_done() const {
    return next_section_ == script_.sections.size() && !events_left();
}

RunResult Sim::play(long tail, long wait_limit, const std::function<void()>& after_frame) {
    while (!ended()) {
        if (script_done() && next_frame_ > last_applied_ + tail) break;
        // An anchor waits with every event before it applied: its room may never come.
        if (!events_left() &&
            next_frame_ - std::max(last_applied_, section_start_[next_section_ - 1]) > wait_limit)
            break;
        frame();
        if (after_frame) after_frame();
    }
    return result();
}

RunResult Sim::result() const {
    RunResult r;
    for (std::size_t s = 0; s < next_section_ && r.script_fault.empty(); ++s)
        if (next_event_[s] < section_end_[s])
            r.script_fault = script_.events[next_event_[s]].where + ": the run ended on frame " +
                             std::to_string(next_frame_ - 1) + " before this event";
    if (r.script_fault.empty() && next_section_ < script_.sections.size()) {
        const Section& sec = script_.sections[next_section_];
        r.script_fault = sec.where + ": room '" + sec.room + "' was not entered by frame " +
                         std::to_string(next_frame_ - 1);
    }
    r.content_faults = engine::kept_content_faults();
    return r;
}

void Sim::apply_events(long f) {
    start_sections(f);
    engine::Input& in = world_->input();
    if (glide_) {
        const long k = f - glide_->start;
        const double t = static_cast<double>(std::min(k, glide_->length)) / glide_->length;
        in.move(glide_->x0 + (glide_->x1 - glide_->x0) * t,
                glide_->y0 + (glide_->y1 - glide_->y0) * t);
        if (k >= glide_->length) glide_.reset();
    }
    if (release_left_at_ && *release_left_at_ == f) {
        in.release_left();
        release_left_at_.reset();
    }
    std::erase_if(key_releases_, [&](const std::pair<long, engine::Key>& r) {
        if (r.first != f) return false;
        in.key_up(r.second);
        return true;
    });
    for (std::size_t s = 0; s < next_section_; ++s)
        for (; next_event_[s] < section_end_[s] &&
               section_start_[s] + script_.events[next_event_[s]].frame <= f;
             ++next_event_[s]) {
            apply(script_.events[next_event_[s]], f);
            last_applied_ = f;
        }
}

void Sim::apply(const Event& e, long f) {
    engine::Input& in = world_->input();
    using Type = Event::Type;
    switch (e.type) {
        case Type::move:
            glide_.reset();
            in.move(e.x, e.y);
            break;
        case Type::glide:
            glide_ = Glide{in.pointer_x, in.pointer_y, e.x, e.y, f, e.n};
            break;
        case Type::down:
            in.press_left();
            break;
        case Type::up:
            in.release_left();
            break;
        case Type::rdown:
            in.press_right();
            break;
        case Type::rup:
            break;
        case Type::tap: {
            // As on a touch screen: the second of two quick taps close together is a right
            // press only; any other tap is a left click.
            glide_.reset();
            in.move(e.x, e.y);
            const bool near =
                std::abs(e.x - last_tap_x_) <= 40 && std::abs(e.y - last_tap_y_) <= 40;
            if (f - last_tap_frame_ <= 9 && near) {
                in.press_right();
                last_tap_frame_ = -1000;
            } else {
                in.press_left();
                release_left_at_ = f + 1;
                last_tap_frame_ = f;
            }
            last_tap_x_ = e.x;
            last_tap_y_ = e.y;
            break;
        }
        case Type::key:
            in.key_down(e.key);
            key_releases_.emplace_back(f + 1, e.key);
            break;
        case Type::holdkey:
            in.key_down(e.key);
            key_releases_.emplace_back(f + e.n, e.key);
            break;
        case Type::answer:
            platform_->queue_answer(e.yes);
            break;
    }
}

void Sim::frame() {
    apply_events(next_frame_);
    world_->frame();
    ++next_frame_;
}

void Sim::run_until(long frame_count) {
    while (next_frame_ < frame_count && !ended()) frame();
}

bool Sim::screenshot(const std::string& png_path) {
    return platform_->screenshot(world_->draw_list(), png_path);
}

std::string Sim::dump() {
    Json j;
    j.begin_object();
    j.key("frame").value(static_cast<double>(next_frame_ - 1));
    j.key("room");
    if (world_->has_room())
        j.value(world_->room().name);
    else
        j.null();
    j.key("globals").begin_object();
    for (const auto& field : state::game_state_fields())
        j.key(field.name).value(state::g().*(field.member));
    j.end_object();

    const auto all = world_->all();
    std::map<std::string, int> counts;
    for (engine::Entity* e : all) ++counts[e->kind().name];
    j.key("kinds").begin_object();
    for (auto& [k, n] : counts) j.key(k).value(static_cast<double>(n));
    j.end_object();

    auto fields_of = [&](engine::Entity& e) {
        engine::Fields f;
        e.describe(f);
        return f;
    };
    auto field_value = [&](const engine::Fields::Field& f) {
        if (f.d)
            j.value(*f.d);
        else if (f.i)
            j.value(static_cast<double>(*f.i));
        else if (f.b)
            j.value(*f.b);
        else
            j.value(*f.s);
    };
    j.key("crystals").begin_array();
    const engine::KindInfo* crystal_kinds[] = {engine::Kinds::find("game_crystal"),
                                               engine::Kinds::find("game_crystal_trymode")};
    for (engine::Entity* e : all) {
        bool is_crystal = false;
        for (auto* k : crystal_kinds) is_crystal = is_crystal || (k && e->kind().is_a(*k));
        if (!is_crystal) continue;
        j.begin_object();
        j.key("kind").value(e->kind().name);
        j.key("x").value(e->x);
        j.key("y").value(e->y);
        engine::Fields f = fields_of(*e);
        j.key("dead");
        if (auto* d = f.find("dead"))
            field_value(*d);
        else
            j.value(0.0);
        j.key("visible").value(e->visible);
        j.key("alpha").value(e->alpha);
        j.end_object();
    }
    j.end_array();

    j.key("music");
    if (!platform_->music().empty())
        j.value(platform_->music());
    else
        j.null();
    j.key("sounds").begin_array();
    for (auto& s : platform_->take_sounds()) j.value(s);
    j.end_array();
    j.key("cursor").value(platform_->cursor_shown());
    j.key("dialogs").begin_array();
    for (auto& d : platform_->take_dialogs()) j.value(d);
    j.end_array();

    if (!options_.entity_kinds.empty()) {
        j.key("entities").begin_array();
        for (engine::Entity* e : all) {
            bool wanted = false;
            for (auto& k : options_.entity_kinds)
                wanted = wanted || e->kind().is_a(*engine::Kinds::find(k));
            if (!wanted) continue;
            j.begin_object();
            j.key("kind").value(e->kind().name);
            j.key("x").value(e->x);
            j.key("y").value(e->y);
            j.key("sx").value(e->sx);
            j.key("sy").value(e->sy);
            j.key("angle").value(e->angle);
            j.key("alpha").value(e->alpha);
            j.key("visible").value(e->visible);
            j.key("depth").value(e->depth);
            j.key("frame").value(e->frame);
            j.key("frozen").value(e->frozen());
            j.key("timers").begin_array();
            for (int t : e->timers) j.value(static_cast<double>(t));
            j.end_array();
            j.key("fields").begin_object();
            engine::Fields f = fields_of(*e);
            for (auto& field : f.list()) {
                j.key(field.name);
                field_value(field);
            }
            j.end_object();
            j.end_object();
        }
        j.end_array();
    }
    j.end_object();
    return j.str();
}

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    Script script;
    try {
        o = parse_options(args);
        if (o.help) {
            out << help_text();
            return 0;
        }
        if (!o.input.empty()) {
            std::string text;
            if (o.input == "-") {
                std::ostringstream ss;
                ss << std::cin.rdbuf();
                text = ss.str();
            } else {
                auto t = engine::read_file(o.input);
                if (!t) throw OptionError("--input: cannot read '" + o.input + "'");
                text = *t;
            }
            script = shifted(parse_script(text, o.input == "-" ? "script" : o.input), o.shift);
        }
    } catch (const OptionError& e) {
        err << "crystal-sim: " << e.what() << "\n";
        return 2;
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return 2;
    }
    try {
        Sim s(o);
        s.set_script(std::move(script));
        long dumped = -1;
        auto after_frame = [&] {
            const long f = s.frame_number() - 1;
            for (auto& [sf, file] : o.screenshots)
                if (sf == f && !s.screenshot(file))
                    err << "crystal-sim: could not write " << file << "\n";
            if (std::find(o.dump_at.begin(), o.dump_at.end(), f) != o.dump_at.end()) {
                out << s.dump() << "\n";
                dumped = f;
            }
        };
        RunResult result;
        if (o.frames >= 0) {
            while (s.frame_number() < o.frames && !s.ended()) {
                s.frame();
                after_frame();
            }
        } else {
            result = s.play(30, 3600, after_frame);
        }
        if (dumped != s.frame_number() - 1) out << s.dump() << "\n";
        if (!result.script_fault.empty()) {
            err << result.script_fault << "\n";
            return 1;
        }
    } catch (const OptionError& e) {
        err << "crystal-sim: " << e.what() << "\n";
        return 2;
    } catch (const engine::LoadError& e) {
        err << "crystal-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace sim
