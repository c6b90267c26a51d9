#pragma once
// Input scripts for the headless runner: one event a line, `FRAME EVENT [ARGS]`.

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

struct Event {
    enum class Type { move, glide, down, up, rdown, rup, tap, key, holdkey, answer };
    long frame = 0;
    Type type = Type::move;
    double x = 0, y = 0;
    long n = 0;  // glide and holdkey length in frames
    engine::Key key = engine::Key::left;
    bool yes = false;
    int line = 0;
};

struct Script {
    std::vector<Event> events;  // sorted by frame, file order within a frame
    long last_frame() const { return events.empty() ? -1 : events.back().frame; }
};

// Throws ScriptError("script:LINE: what is wrong").
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
Script parse_script(std::string_view text, const std::string& name = "script");
std::optional<engine::Key> key_named(std::string_view name);

}  // namespace sim
