#pragma once
// The headless runner: the real game on the headless platform, driven by an input script,
// reporting JSON dumps. Tests and routes use it as a library; crystal-sim wraps it.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/script.h"
#include "engine/world.h"

namespace platform {
class HeadlessPlatform;
}

namespace sim {

struct Options {
    std::string save_dir;  // empty: a new temporary directory
    std::string room;      // empty: the first room, as the game starts
    std::vector<std::pair<std::string, double>> sets;
    std::uint64_t seed = 1;
    std::string input;  // script file, "-" for standard input, empty for none
    long frames = -1;   // -1: up to the script's last event, plus 30 frames
    std::vector<long> dump_at;
    std::vector<std::string> entity_kinds;
    std::vector<std::pair<long, std::string>> screenshots;
    bool help = false;
};

struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);  // throws OptionError
const char* help_text();

class Sim {
  public:
    // Loads the content once per process; starts the game as the options say.
    explicit Sim(const Options& options);
    ~Sim();

    // Replaces the script; its events for frames already run are passed over.
    void set_script(Script script);
    // Applies the script's events of the coming frame, then runs it.
    void frame();
    void run_until(long frame_count);  // runs frames while frame() < frame_count
    long frame_number() const { return next_frame_; }
    bool ended() const;

    // The dump after the last frame run, one JSON object.
    std::string dump();
    bool screenshot(const std::string& png_path);

    engine::World& world() { return *world_; }
    platform::HeadlessPlatform& platform() { return *platform_; }
    const std::string& save_dir() const { return save_dir_; }
    const Options& options() const { return options_; }

  private:
    void apply_events(long frame);

    Options options_;
    std::string save_dir_;
    std::unique_ptr<platform::HeadlessPlatform> platform_;
    std::unique_ptr<engine::World> world_;
    Script script_;
    std::size_t next_event_ = 0;
    long next_frame_ = 0;
    // Pointer motions in progress: glide target and remaining frames.
    struct Glide {
        double x0, y0, x1, y1;
        long start, length;
    };
    std::optional<Glide> glide_;
    std::vector<std::pair<long, engine::Key>> key_releases_;
    std::optional<long> release_left_at_;
    long last_tap_frame_ = -1000;
    double last_tap_x_ = 0, last_tap_y_ = 0;
};

// The crystal-sim command: returns the exit status.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
