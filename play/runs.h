#pragma once
// Runs of levels and courses, recorded as they are played and played back to be watched: the
// loop calls before_frame and after_frame around every frame; the results panel, the ghost and
// the settings ask what they show.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host.h"
#include "engine/input.h"
#include "engine/world.h"
#include "state/game_state.h"
#include "state/progress_store.h"
#include "state/replay_file.h"

namespace play {

// The name a run of the level or course starting in `room` is kept under ("beginning",
// "dark_1"); empty when no run starts there.
std::string run_started_in(std::string_view room);

class Runs {
  public:
    // What the loop does around each frame, once the frame's input is in.
    void before_frame(engine::World& w);
    void after_frame(engine::World& w);
    // Where the platform puts this frame's input: while a replay is watched the world plays
    // the replay's input and the player's own is only looked at for leaving.
    engine::Input& input_for(engine::World& w) { return watch_ ? real_input_ : w.input(); }
    // The program ends: the run so far is kept (as left, or death).
    void finish(engine::World& w);
    // A browser page put away: the run so far is written as it stands, and written again
    // under the same name when it ends.
    void keep_unfinished();

    // A question was answered in the run (the loop's dialogs say so).
    void answered(bool yes);
    // While watching, the answer the recorded run gave (no when it gave none).
    bool watched_answer();

    // The results panel: the completed run's time and the best before it, at the run's pace.
    struct Times {
        long time = 0;
        std::optional<long> best;  // before this run
        int fps = 30;
    };
    std::optional<Times> completed_times() const;
    bool watching() const { return watch_.has_value(); }
    // The panel's 回放 button: after this frame, the run just finished is watched, and the
    // game goes back to the main menu once it has been shown.
    void watch_last() { watch_last_asked_ = true; }

    // Plays a replay in w from its start, with saving off and the game state put back at the
    // end; quit_at_end ends the program there instead of returning to the main menu. Empty when
    // it starts, otherwise why not (the content differs, a room unknown).
    std::string watch(engine::World& w, state::Replay replay, bool quit_at_end);
    std::string content() const;

    // The ghost: where the best run's crystal stood at this frame of the run, in this room.
    std::optional<std::pair<double, double>> ghost_at(std::string_view room) const;

    // `crystal --record-route FILE`: each run is also written to FILE as a route.
    void record_routes_to(std::string path) { route_file_ = std::move(path); }
    // The last run that ended (for tests and the 回放 button).
    const std::optional<state::Replay>& last_run() const { return last_; }

  private:
    struct Recording {
        state::Replay replay;
        std::string file;  // run-N.replay once written unfinished
        double progress_at_start = 0;
        double deaths_at_start = 0;
        engine::Input last;                                   // the input of the frame before
        std::vector<std::pair<long, engine::Key>> keys_down;  // held since frame
        bool completed = false;
        const std::vector<std::string>* rooms = nullptr;
    };
    struct Watch {
        state::Replay replay;
        std::size_t next_event = 0;
        long frame = 0;
        engine::Input input;
        std::vector<std::pair<long, engine::Key>> key_releases;
        std::vector<bool> answers;
        bool quit_at_end = false;
        state::GameState kept;  // the game as it was before the replay
    };

    void start(engine::World& w, const std::string& name, std::string_view room);
    void end(engine::World& w);
    void record_input(const engine::Input& in);
    void close_keys(long frame, bool all);
    state::Replay finished_replay() const;
    void watch_frame(engine::World& w);
    // Puts the game back as it was; go_on also leaves for the main menu (or ends the program).
    void stop_watching(engine::World& w, bool go_on);
    void write_route(const state::Replay& r) const;

    std::optional<Recording> rec_;
    std::optional<Watch> watch_;
    std::optional<state::Replay> last_;
    state::ProgressStore kept_store_;  // the program's, while a replay is watched
    engine::Input real_input_;
    bool watch_last_asked_ = false;
    std::string route_file_;
    long frame_ = 0;  // of the recorded run, or of the watched one
};

// The program's runs.
Runs& runs();

// Dialogs that pass questions on to the platform's and tell the runs the answers, and that
// answer from the recording while a replay is watched.
class RunDialogs : public engine::Dialogs {
  public:
    explicit RunDialogs(engine::Dialogs& inner) : inner_(inner) {}
    void message(std::string_view text) override { inner_.message(text); }
    bool question(std::string_view text) override;

  private:
    engine::Dialogs& inner_;
};

}  // namespace play
