#pragma once
// Input scripts for the headless runner: one event a line, `FRAME EVENT [ARGS]`, frames counted
// from the start of the run or from an anchor (`@ ROOM`, `@ +N`), shared lines pulled in with
// `#! include`.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace sim {

// Frame numbers and counts go up to this (over 92 hours of play), so that every sum the
// runner makes of them stays far inside a long.
inline constexpr long kMaxScriptFrames = 10'000'000;
// A script is text of a few kilobytes; the runner reads no more than this of one (a recorded
// hour of dragging is a few megabytes).
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Where the frames of a stretch of a script count from.
struct Section {
    enum class Start {
        run,    // frame 0 of the run
        room,   // the first frame of the next entry of `room`
        after,  // `offset` frames after the start of the section before
    };
    Start start = Start::run;
    std::string room;
    long offset = 0;
    std::string where;  // "file:line" of its `@` line
};

struct Event {
    enum class Type { move, glide, down, up, rdown, rup, tap, key, holdkey, answer };
    long frame = 0;   // frames after the start of its section
    int section = 0;  // index into Script::sections
    Type type = Type::move;
    double x = 0, y = 0;
    long n = 0;  // glide and holdkey length in frames
    engine::Key key = engine::Key::left;
    bool yes = false;
    std::string where;  // "file:line"
};

struct Script {
    std::vector<Section> sections{Section{}};  // the first counts from the start of the run
    std::vector<Event> events;  // by section, then by frame, file order within a frame
    bool anchored() const { return sections.size() > 1; }
};

// Throws ScriptError("file:LINE: what is wrong").
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One line of a script once includes are expanded, with the file and line it came from.
struct SourceLine {
    std::string text;
    std::string file;
    int line = 0;
    int depth = 0;  // 0 in the script itself, 1 in a file it includes, ...
    std::string where() const { return file + ":" + std::to_string(line); }
};

// Reads an included file by its name; nothing when it cannot be read.
using ReadFile = std::function<std::optional<std::string>(const std::string& name)>;

// Replaces each `#! include FILE [from MARK] [until MARK]` line with the lines of FILE between
// its `#! mark` lines of those names (from its start, to its end when left out), recursively.
// FILE is named relative to the folder of the including file's name.
std::vector<SourceLine> expand_includes(std::string_view text, const std::string& name,
                                        const ReadFile& read);
// Parses expanded lines; `#!` lines other than include and mark are left to their readers.
Script parse_script(const std::vector<SourceLine>& lines);
// Expands includes from disk, then parses.
Script parse_script(std::string_view text, const std::string& name = "script");

// The same script with every pointer and key event `by` frames later (earlier when negative),
// counted within its section; fails naming the first event pushed before its section's start
// or past kMaxScriptFrames. With `at_start`, an event pushed before its section's start comes on
// the section's first frame instead: a hand cannot act in a room before the room is there.
enum class Early { fail, at_start };
Script shifted(const Script& script, long by, Early early = Early::fail);

std::optional<engine::Key> key_named(std::string_view name);

}  // namespace sim
