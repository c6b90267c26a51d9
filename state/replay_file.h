#pragma once
// The text of a replay: one recorded run as an input script the headless runner plays, with the
// state the run started from and the crystal's way through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.h"

namespace state {

inline constexpr int kReplayVersion = 1;
// A long run (an hour at 60 frames a second) is a few megabytes; anything larger is not ours.
inline constexpr std::size_t kMaxReplayBytes = 16u << 20;
inline constexpr long kMaxReplayFrames = 216'000;

// One change of the input in a frame, in the order the frame saw it.
struct ReplayEvent {
    enum class Type { move, down, up, rdown, holdkey, answer };
    long frame = 0;
    Type type = Type::move;
    double x = 0, y = 0;  // move
    long n = 0;           // holdkey: frames held
    engine::Key key = engine::Key::left;
    bool yes = false;  // answer
};

// From `frame` on, the crystal stands at x, y (or there is none, `present` false).
struct TrackPoint {
    long frame = 0;
    bool present = false;
    double x = 0, y = 0;
};

struct RoomVisit {
    long frame = 0;  // the frame that entered it
    std::string room;
};

struct Replay {
    std::string content;  // hash of the content the run was played on
    std::string run;      // the level's key or the course's name
    std::string outcome;  // "completed", "death" or "left"
    long time = -1;       // completed runs: frames from the start to the end marker
    int fps = 30;         // of the run's rooms
    std::string room;     // where the run started
    std::array<std::uint64_t, 4> random{};
    bool left_held = false;  // the left button was held as the run began, pressed before it
    std::vector<std::pair<std::string, double>> values;  // every game-state value at the start
    long frames = 0;                                     // frames the run lasted
    std::vector<ReplayEvent> events;                     // by frame
    std::vector<TrackPoint> track;                       // by frame
    std::vector<RoomVisit> rooms;                        // by frame; the first at frame 0

    bool completed() const { return outcome == "completed"; }
    // The crystal at `frame`, if the run had one there.
    std::optional<std::pair<double, double>> crystal_at(long frame) const;
    // The room the run was in at `frame`.
    std::string_view room_at(long frame) const;
};

std::string render_replay(const Replay& replay);
// The replay a text holds; nothing when it is not a whole, sound replay, with the first fault
// ("line N: what") in *why.
std::optional<Replay> parse_replay(std::string_view text, std::string* why = nullptr);

// Frames as m:ss.cc at a room's pace.
std::string format_run_time(long frames, int fps);

// A number written so that reading it gives the same double back.
std::string exact_number(double v);

}  // namespace state
