// The crystal-sim command: its options, its help and its run.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/sim/route.h"
#include "app/sim/runner.h"
#include "engine/error.h"
#include "engine/kind.h"
#include "engine/text.h"
#include "state/game_state.h"

namespace sim {

// The waits of 30 and 3600 frames named here are the arguments that run_cli and play_route give to
// Sim::play, and the frame and size limits stand in for kMaxScriptFrames and kMaxScriptBytes, so
// the text has to change with them. It is a raw string, printed exactly as laid out, and it ends
// at the first closing parenthesis followed by a double quote, so that pair cannot be used in the
// help.
const char* help_text() {
    return R"(crystal-sim: runs the game headless, deterministically, and prints JSON dumps.

usage: crystal-sim [--save-dir DIR] [--room NAME] [--set NAME=VALUE]... [--seed N]
                   [--route FILE]
                   [--input FILE|-] [--shift N] [--nudge DX,DY] [--gaps]
                   [--frames N] [--dump-at F]...
                   [--entities KIND]... [--keep-replays]
                   [--screenshot F:FILE.png]...

  --save-dir DIR      progress file folder (default: a new temporary folder, removed at
                      the end of the run); read and written exactly as the game does
  --room NAME         load the progress file, apply --set values, then enter room NAME
                      (without it the game starts in its first room, as the game does)
  --set NAME=VALUE    set a game-state value by name (repeatable)
  --seed N            seed of the random generator (default 1)
  --input FILE|-      input script, one event a line (- reads standard input)
  --route FILE        play a route (tests/routes/*.route) as the route tests do, from its
                      own start, and check what it expects; with --shift and --nudge, the
                      way the tests probe it. Every fault goes to stderr, status 1 when
                      there is one (a line across a gap among them)
  --shift N           play the script's pointer and key events N frames later (earlier
                      when negative) within each section, as the route tests do with 3
                      and -3, 5 and -5; shifted events stay within frames 0 to 10000000
  --nudge DX,DY       set the player crystal DX, DY pixels off its line as each room
                      makes it, for the whole room (the drag is relative, so it keeps the
                      offset); the practice crystal, which sits under the pointer, is set
                      off with the pointer. The route tests nudge by 6 in each direction
  --gaps              fail (status 1) when, in some frame, the straight line from the
                      crystal's last place to its new one left the road (the crystal set
                      down there, with the road as far along its own way, touches no
                      piece); each such frame is named on stderr
  --frames N          frames to run (default: until 30 frames after the script's last
                      event)
  --dump-at F         print a dump after frame F (repeatable); one is always printed
                      after the last frame
  --entities KIND     list every live entity of KIND and its child kinds in each dump
  --screenshot F:PNG  write a screenshot of frame F to PNG (repeatable)
  --keep-replays      keep the runs played in the save folder's replays/, as the game
                      does (the last 20 runs and each level's and course's best)

Input script: `FRAME EVENT [ARGS]`, frames counted from 0 (the first frame of the program
or of --room), `#` starts a comment; frame numbers and counts go up to 10000000, and a
script is at most 16 MiB.
Events:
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

A script may state its own start, as routes and recorded runs do: `#! room NAME`,
`#! set NAME=VALUE`, `#! seed N` and `#! frames N` act as --room, --set, --seed and
--frames where the command line does not give them (its --set values come after the
script's), `#! random S0 S1 S2 S3` gives the random generator's state (16 hex digits each)
and `#! held left` starts with the left button held. A replay the game recorded
(replays/run-N.replay beside the progress file) thus plays with --input alone.

Without --frames the run ends 30 frames after the last event; it fails with status 1 and
`FILE:LINE: ...` on stderr when an anchor's room is not entered within 3600 frames.

Output: one JSON object a line, after each --dump-at frame and after the last frame:
  frame, room, sections (the frame each section of the script started on, -1 while it
  waits), globals (every game-state value by name), kinds (live entities per kind),
  crystals (kind, x, y, dead, visible, alpha of each game_crystal and game_crystal_trymode),
  music (track playing or null), sounds and dialogs (since the previous dump), cursor,
  and for --entities: entities (kind, x, y, sx, sy, angle, alpha, visible, depth, frame,
  frozen, timers, fields).

A bad option or script line exits with status 2 and a message on stderr.
)";
}

namespace {

// Text that does not parse and negative numbers get the same error, which names the option.
// Callers rely on the result being 0 or more: --seed casts it to unsigned, and run_cli reads a
// negative frame count as none given.
long whole_arg(const std::string& opt, const std::string& v) {
    auto n = engine::parse_whole(v);
    if (!n || *n < 0)
        throw OptionError(opt + ": " + engine::quote(v) + " is not a whole number of 0 or more");
    return *n;
}

// All of a script, or an error once it is larger than any script (/dev/zero, say).
std::string read_script(std::istream& in, const std::string& name) {
    std::string text;
    char buf[65536];
    // The last block is usually shorter than the buffer, which makes read fail although bytes
    // arrived. Testing gcount as well keeps that tail; without it a script under 64 KiB would come
    // out empty.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so endless input stops within one block of the limit instead of
        // filling memory. The shift by 20 in the message turns bytes into MiB.
        if (text.size() > kMaxScriptBytes)
            throw OptionError("--input: " + name + " is larger than " +
                              std::to_string(kMaxScriptBytes >> 20) +
                              " MiB, far more than a script");
    }
    // Reaching the end of the input also stops the loop but does not set bad, so only a real read
    // error is reported here.
    if (in.bad()) throw OptionError("--input: cannot read " + name);
    return text;
}

}  // namespace

// Walks the arguments once from left to right. A repeated single-value option keeps its last
// value, while --set, --dump-at, --entities and --screenshot add to their lists. Values are
// checked here, before a Sim exists, but options that exclude each other are left to run_cli.
Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index on, so the value is not looked at again as an option. It is
        // taken whatever it looks like: "--room --gaps" asks for a room named "--gaps". The
        // reference points into args and stays valid for the whole loop.
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw OptionError(a + ": missing value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--save-dir") {
            o.save_dir = next();
        } else if (a == "--keep-replays") {
            o.record_replays = true;
        } else if (a == "--room") {
            o.room = next();
            if (o.room.empty()) throw OptionError("--room: the room name is empty");
        } else if (a == "--set") {
            const std::string& v = next();
            // The first equals sign splits the text: "lech=2" has it at 4, giving the name "lech"
            // and the number 2. Without one, the number is not parsed at all, because npos + 1
            // wraps to 0 and the whole text would be taken for the value.
            auto eq = v.find('=');
            auto num =
                eq == std::string::npos ? std::nullopt : engine::parse_number(v.substr(eq + 1));
            if (eq == std::string::npos || eq == 0 || !num)
                throw OptionError("--set: expected NAME=VALUE with a number, got " +
                                  engine::quote(v));
            // Only the name is looked up now. The value waits in o.sets, since the progress file
            // is loaded later and would replace it.
            if (!state::g().find(v.substr(0, eq)))
                throw OptionError("--set: no game-state value named " +
                                  engine::quote(v.substr(0, eq)));
            o.sets.emplace_back(v.substr(0, eq), *num);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(whole_arg(a, next()));
        } else if (a == "--route") {
            o.route = next();
        } else if (a == "--input") {
            o.input = next();
        } else if (a == "--shift") {
            const std::string& v = next();
            auto n = engine::parse_whole(v);
            // Unlike the other whole numbers, a shift may be negative, so whole_arg does not fit.
            // Both limits are themselves allowed.
            if (!n || *n < -kMaxScriptFrames || *n > kMaxScriptFrames)
                throw OptionError("--shift: " + engine::quote(v) + " is not a whole number of " +
                                  std::to_string(-kMaxScriptFrames) + " to " +
                                  std::to_string(kMaxScriptFrames));
            o.shift = *n;
        } else if (a == "--nudge") {
            const std::string& v = next();
            const auto comma = v.find(',');
            const auto dx = comma == std::string::npos ? std::nullopt
                                                       : engine::parse_number(v.substr(0, comma));
            const auto dy = comma == std::string::npos ? std::nullopt
                                                       : engine::parse_number(v.substr(comma + 1));
            // Both halves must be numbers, so "6,-6" gives 6 and -6, while "6" alone has no comma
            // and fails. Exactly 100 and -100 still pass.
            if (!dx || !dy || std::abs(*dx) > 100 || std::abs(*dy) > 100)
                throw OptionError("--nudge: expected DX,DY, pixels from -100 to 100, got '" + v +
                                  "'");
            o.nudge_x = *dx;
            o.nudge_y = *dy;
        } else if (a == "--gaps") {
            o.gaps = true;
        } else if (a == "--frames") {
            o.frames = whole_arg(a, next());
        } else if (a == "--dump-at") {
            o.dump_at.push_back(whole_arg(a, next()));
        } else if (a == "--entities") {
            const std::string& k = next();
            // A misspelt kind is refused here rather than giving a dump that silently lists
            // nothing for it.
            if (!engine::Kinds::find(k))
                throw OptionError("--entities: no kind named " + engine::quote(k));
            o.entity_kinds.push_back(k);
        } else if (a == "--screenshot") {
            const std::string& v = next();
            // The first colon ends the frame number, so the file name may hold more colons:
            // "120:a.png" gives frame 120 and "a.png".
            auto colon = v.find(':');
            if (colon == std::string::npos || colon + 1 == v.size())
                throw OptionError("--screenshot: expected FRAME:FILE.png, got " + engine::quote(v));
            o.screenshots.emplace_back(whole_arg(a, v.substr(0, colon)), v.substr(colon + 1));
        } else {
            // A bare word ends up here too, since the command takes no positional arguments.
            throw OptionError("unknown option " + engine::quote(a) + " (see --help)");
        }
    }
    return o;
}

namespace {

// Runs `body` for its status; a bad option is status 2, content that does not load status 1.
template <class Body>
int reporting_errors(std::ostream& err, Body&& body) {
    // Just these two types become a status. A body that can meet another one handles it itself, as
    // run_route does with ScriptError.
    try {
        return body();
    } catch (const OptionError& e) {
        err << "crystal-sim: " << e.what() << "\n";
        return 2;
    } catch (const engine::LoadError& e) {
        err << "crystal-sim: " << e.what() << "\n";
        return 1;
    }
}

// Status 0 means no faults, 1 that the route was played or parsed with faults, 2 that read_route
// refused the file. A ScriptError from parsing the events is caught inside play_route and comes
// back as a fault, so it gives 1 and not 2.
int run_route(const Options& o, std::ostream& out, std::ostream& err) {
    return reporting_errors(err, [&] {
        std::vector<std::string> faults;
        try {
            // Only the shift, the nudge and the save folder come from the command line; the room,
            // values, seed and frame count are the route's own.
            faults = play_route(read_route(o.route), {o.shift, o.nudge_x, o.nudge_y}, o.save_dir);
        } catch (const ScriptError& e) {
            // What read_route throws itself already begins with the file or line concerned, so the
            // program's name is not put before it.
            err << e.what() << "\n";
            return 2;
        }
        for (const std::string& f : faults) err << f << "\n";
        out << (faults.empty() ? "passed" : "failed") << "\n";
        return faults.empty() ? 0 : 1;
    });
}

}  // namespace

// Works in two stages. The first settles the options and the script, and its errors give status 2
// before anything runs. The second builds the Sim from the finished options, plays, and prints the
// dumps to out and the complaints to err.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    Script script;
    try {
        o = parse_options(args);
        if (o.help) {
            out << help_text();
            return 0;
        }
        if (!o.route.empty()) {
            // A route carries its room, values and events in its file, so a second source for them
            // is refused rather than ranked.
            if (!o.input.empty() || !o.room.empty() || !o.sets.empty())
                throw OptionError(
                    "--route: a route says its own start; leave out --input, "
                    "--room and --set");
            return run_route(o, out, err);
        }
        if (!o.input.empty()) {
            std::string text;
            if (o.input == "-") {
                text = read_script(std::cin, "standard input");
            } else {
                // A pipe is a fine script (--input <(...)); a directory reads as nothing.
                std::ifstream in(o.input, std::ios::binary);
                // With an error code is_directory does not throw; a failed check counts as not a
                // directory, and the stream's own state then decides.
                std::error_code ec;
                if (!in || std::filesystem::is_directory(o.input, ec))
                    throw OptionError("--input: cannot read " + engine::quote(o.input));
                text = read_script(in, engine::quote(o.input));
            }
            const std::string name = o.input == "-" ? "script" : o.input;
            // Names go to read_file unchanged here, whereas read_route puts the route's folder
            // before them, as it names its script without the folder.
            const auto lines = expand_includes(
                text, name, [](const std::string& file) { return engine::read_file(file); });
            // Has to run before the Sim is built from o. The arguments are searched for --seed
            // because o.seed alone cannot tell a given 1 from the default 1.
            take_script_start(lines, o,
                              std::find(args.begin(), args.end(), "--seed") != args.end());
            // Shifting works on parsed events, so the start values taken from the lines above are
            // not affected by it.
            script = shifted(parse_script(lines), o.shift);
        }
    } catch (const OptionError& e) {
        err << "crystal-sim: " << e.what() << "\n";
        return 2;
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return 2;
    }
    // Building the Sim is inside the wrapper too, so content that fails to load ends with status 1
    // and a message.
    return reporting_errors(err, [&] {
        Sim s(o);
        s.set_script(std::move(script));
        // No frame has the number -1, so this means that nothing has been dumped yet.
        long dumped = -1;
        auto after_frame = [&] {
            // frame_number is already one past the frame just run: after the first frame it is 1
            // and f is 0, the numbering the options use.
            const long f = s.frame_number() - 1;
            // A screenshot that cannot be written is reported, but the run goes on and its status
            // does not change.
            for (auto& [sf, file] : o.screenshots)
                if (sf == f && !s.screenshot(file))
                    err << "crystal-sim: could not write " << file << "\n";
            // A frame given twice to --dump-at is still printed once, as this only asks whether it
            // is in the list.
            if (std::find(o.dump_at.begin(), o.dump_at.end(), f) != o.dump_at.end()) {
                out << s.dump() << "\n";
                dumped = f;
            }
        };
        RunResult result;
        if (o.frames >= 0) {
            // The run can end by itself before the count is reached, so the last frame is not
            // necessarily o.frames - 1.
            while (s.frame_number() < o.frames && !s.ended()) {
                s.frame();
                after_frame();
            }
        } else {
            // Without a count the script sets the length: 30 frames beyond its last event, and up
            // to 3600 frames of waiting for an anchor's room.
            result = s.play(30, 3600, after_frame);
        }
        // Skipped when the last frame was dumped already: after 100 frames the last is 99, and
        // with --dump-at 99 its line is out. Dumps list sounds and dialogs since the previous one,
        // so a repeat would not even match it.
        if (dumped != s.frame_number() - 1) out << s.dump() << "\n";
        // The counted loop does not go through play, which returns the result itself, so it is
        // fetched here.
        if (o.frames >= 0) result = s.result();
        if (o.gaps)
            for (const std::string& g : result.gap_crossings) err << "gap: " << g << "\n";
        // With --frames a script fault does not fail the run, since a chosen count may well stop
        // before a later anchor's room is entered. The gap lines are printed above this return, so
        // they appear even when the script fault decides the status.
        if (!result.script_fault.empty() && o.frames < 0) {
            err << result.script_fault << "\n";
            return 1;
        }
        if (o.gaps && !result.gap_crossings.empty()) return 1;
        return 0;
    });
}

}  // namespace sim
