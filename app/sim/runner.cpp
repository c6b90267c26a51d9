#include "app/sim/runner.h"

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
                   [--input FILE|-] [--frames N] [--dump-at F]... [--entities KIND]...
                   [--screenshot F:FILE.png]...

  --save-dir DIR      progress file folder (default: a new temporary folder); read and
                      written exactly as the game does
  --room NAME         load the progress file, apply --set values, then enter room NAME
                      (without it the game starts in its first room, as the game does)
  --set NAME=VALUE    set a game-state value by name (repeatable)
  --seed N            seed of the random generator (default 1)
  --input FILE|-      input script, one event a line (- reads standard input)
  --frames N          frames to run (default: the script's last frame + 30, or 1)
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
    platform_ = std::make_unique<platform::HeadlessPlatform>(app::data_dirs().assets, save_dir_);
    world_ = std::make_unique<engine::World>(assets, platform_->host(), options.seed);
    if (!options.room.empty()) {
        if (!assets.rooms.find(options.room))
            throw OptionError("--room: no room named '" + options.room + "'");
        state::set_save_dir(platform_->save_dir());
        state::Load();
    }
    for (auto& [name, value] : options.sets) *state::g().find(name) = value;
    app::start_game(*world_, options.room);
}

Sim::~Sim() = default;

void Sim::set_script(Script script) {
    script_ = std::move(script);
    next_event_ = 0;
    while (next_event_ < script_.events.size() && script_.events[next_event_].frame < next_frame_)
        ++next_event_;
}

bool Sim::ended() const {
    return platform_->quit_requested();
}

void Sim::apply_events(long f) {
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
    using Type = Event::Type;
    for (; next_event_ < script_.events.size() && script_.events[next_event_].frame <= f;
         ++next_event_) {
        const Event& e = script_.events[next_event_];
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
                // As on a touch screen: the second of two quick taps close together is a
                // right press only; any other tap is a left click.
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
            script = parse_script(text, o.input == "-" ? "script" : o.input);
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
        const long frames = o.frames >= 0 ? o.frames : std::max(script.last_frame() + 31, 1L);
        s.set_script(std::move(script));
        std::vector<long> dumps = o.dump_at;
        while (s.frame_number() < frames && !s.ended()) {
            s.frame();
            const long f = s.frame_number() - 1;
            for (auto& [sf, file] : o.screenshots)
                if (sf == f && !s.screenshot(file))
                    err << "crystal-sim: could not write " << file << "\n";
            for (long d : dumps)
                if (d == f && f != frames - 1) out << s.dump() << "\n";
        }
        out << s.dump() << "\n";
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
