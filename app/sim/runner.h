#pragma once
// The headless runner: the real game on the headless platform, driven by an input script,
// reporting JSON dumps. Tests and routes use it as a library; crystal-sim wraps it.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/script.h"
#include "app/sim/way_watch.h"
#include "engine/world.h"

namespace platform {
class HeadlessPlatform;
}
namespace play {
class RunDialogs;
}

namespace sim {

struct Options {
    std::string save_dir;  // empty: a new temporary directory, removed when the run ends
    std::string room;      // empty: the first room, as the game starts
    std::vector<std::pair<std::string, double>> sets;
    std::uint64_t seed = 1;
    std::string input;  // script file, "-" for standard input, empty for none
    std::string route;  // route file: played and checked against its directives instead
    long frames = -1;   // -1: up to the script's last event, plus 30 frames
    long shift = 0;     // pointer and key events this many frames later (earlier below 0)
    double nudge_x = 0, nudge_y = 0;  // the crystal set this far off its line in every room
    bool gaps = false;                // crystal-sim fails on a line that left the road
    std::vector<long> dump_at;
    std::vector<std::string> entity_kinds;
    std::vector<std::pair<long, std::string>> screenshots;
    bool help = false;
    // A recorded run's start: the generator's state and the left button held from before.
    std::optional<engine::Random::State> random_state;
    bool left_held = false;
    // Keep the runs played in save_dir's replays folder, as the game does.
    bool record_replays = false;
};

struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);  // throws OptionError
// Takes the start a script states for itself (`#! room`, `#! set`, `#! seed`, `#! frames`,
// `#! random`, `#! held left`) into o where the command line left it open; the command line's
// --set values are applied after the script's. Throws OptionError naming the line.
void take_script_start(const std::vector<SourceLine>& lines, Options& o, bool seed_given);
const char* help_text();

// How a scripted run went.
struct RunResult {
    // "file:line: what" for a script that could not be played out (an anchor's room never
    // entered, events left when the frames ran out); empty when it played to its end.
    std::string script_fault;
    // Content faults the game met: the engine's record, left in it, since it was last taken
    // (a game test takes it as it starts).
    std::vector<std::string> content_faults;
    // Frames in which the straight line from the crystal's last place to its new one left the
    // road: a crossing the game's once-a-frame test let pass and a hand would not.
    std::vector<std::string> gap_crossings;
    bool ok() const { return script_fault.empty() && content_faults.empty(); }
};

class Sim {
  public:
    // Loads the content once per process; starts the game as the options say.
    explicit Sim(const Options& options);
    ~Sim();

    // Replaces the script; its events for frames already run are passed over. Its anchors
    // wait for room entries from the coming frame on.
    void set_script(Script script);
    // Starts the sections whose anchors the coming frame meets, applies the script's events of
    // that frame, then runs it.
    void frame();
    void run_until(long frame_count);  // runs frames while frame() < frame_count
    // Runs until every event of the script was applied and `tail` frames more, or until the
    // game ends, or until an anchor has waited `wait_limit` frames with nothing left before it.
    // `after_frame` is called after each frame run.
    RunResult play(long tail = 30, long wait_limit = 3600,
                   const std::function<void()>& after_frame = {});
    // How the run went so far: a script fault while the script is not played out.
    RunResult result() const;
    long frame_number() const { return next_frame_; }
    bool ended() const;
    // True once every section of the script has started and every event was applied.
    bool script_done() const;
    // The frame each section of the script started on, -1 while it waits.
    const std::vector<long>& section_starts() const { return section_start_; }

    // The dump after the last frame run, one JSON object.
    std::string dump();
    bool screenshot(const std::string& png_path);

    engine::World& world() { return *world_; }
    platform::HeadlessPlatform& platform() { return *platform_; }
    const std::string& save_dir() const { return save_dir_; }
    const Options& options() const { return options_; }

  private:
    void remove_own_save_dir();
    void start_sections(long frame);
    bool events_left() const;  // in the sections started so far
    void apply_events(long frame);
    void apply(const Event& e, long frame);

    Options options_;
    std::string save_dir_;
    bool own_save_dir_ = false;  // made for this run, and removed with it
    std::unique_ptr<platform::HeadlessPlatform> platform_;
    std::unique_ptr<play::RunDialogs> dialogs_;
    std::unique_ptr<engine::World> world_;
    Script script_;
    std::vector<long> section_start_;      // -1 while waiting
    std::vector<std::size_t> next_event_;  // per section, into script_.events
    std::vector<std::size_t> section_end_;
    std::size_t next_section_ = 0;  // the first section still waiting
    long claimed_entry_ = -1;       // frame of the last room entry an anchor took
    long last_applied_ = -1;        // frame the last event was applied on
    long next_frame_ = 0;
    // Pointer motions in progress: glide target and remaining frames.
    struct Glide {
        double x0, y0, x1, y1;
        long start, length;
    };
    std::optional<Glide> glide_;
    std::vector<std::pair<long, engine::Key>> key_releases_;
    std::optional<long> release_left_at_;
    WayWatch watch_;
    long last_tap_frame_ = -1000;
    double last_tap_x_ = 0, last_tap_y_ = 0;
};

// The crystal-sim command: returns the exit status.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
