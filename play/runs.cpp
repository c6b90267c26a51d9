/*
 * Records runs as input events, room visits and the crystal's track, and plays them back by
 * putting their events in place of the world's input. `before_frame` and `after_frame` bracket the
 * world's step: the first starts or ends a recording and takes or supplies the input, the second
 * notes the crystal and counts the frame. A finished recording goes to the replay store and stays
 * in `last_` for watching again. Recording and watching exclude each other: `watch` ends the
 * recording first, and `before_frame` starts none while `watch_` is set.
 */
#include "play/runs.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets.h"
#include "engine/kind.h"
#include "play/crystal.h"
#include "play/level.h"
#include "play/recorded_route.h"
#include "state/audio.h"
#include "state/progress_store.h"
#include "state/replay_store.h"

namespace play {

// The results panel (play/completion.cpp) and the ghost (play/ghost.cpp), named by type.
struct tongguan;
struct game_ghost;

namespace {

using state::Replay;
using state::ReplayEvent;
using Type = ReplayEvent::Type;

// "room_challenge_dark_1_1" is the course "dark_1".
std::string course_name(const std::string& first_room) {
    std::string_view s = first_room;
    // The order matters: "challenge_" stands at the front only once "room_" is gone. Of the final
    // "_1_1" just one "_1" is cut, which leaves "dark_1".
    for (std::string_view prefix : {"room_", "challenge_"})
        if (s.starts_with(prefix)) s.remove_prefix(prefix.size());
    if (s.ends_with("_1")) s.remove_suffix(2);
    return std::string(s);
}

// `rooms` points into the level's or course's own chain and owns nothing.
struct RunOf {
    std::string name;
    const std::vector<std::string>* rooms = nullptr;
    int fps = 30;
    bool course = false;
};

// Matches first rooms only, so a later room of the same run gives nothing. Levels run at 30 frames
// a second, courses at their own rate.
std::optional<RunOf> run_of(std::string_view room) {
    for (const Level* l : levels())
        if (!l->chain.rooms.empty() && l->first_room() == room)
            return RunOf{std::string(l->key), &l->chain.rooms, 30, false};
    for (const Course* c : courses())
        if (!c->chain.rooms.empty() && c->chain.rooms.front() == room)
            return RunOf{course_name(c->chain.rooms.front()), &c->chain.rooms, c->frames_per_second,
                         true};
    return std::nullopt;
}

// The sum rises when either counter does; `finished_replay` compares it with its value at the
// start to tell a cleared course.
double course_progress() {
    return state::g().cl_dark + state::g().cl_speed;
}

bool results_shown(const engine::World& w) {
    return w.first(engine::kind_info<tongguan>()) != nullptr;
}

const engine::KindInfo* crystal_kind() {
    return &engine::kind_info<game_crystal>();
}

std::optional<engine::Key> key_at(std::size_t i) {
    if (i >= engine::key_count) return std::nullopt;
    return static_cast<engine::Key>(i);
}

}  // namespace

std::string run_started_in(std::string_view room) {
    auto r = run_of(room);
    return r ? r->name : std::string();
}

std::string Runs::content() const {
    return state::replay_store().content();
}

// `room` must be the first room of a run, since `of` is used unchecked; `before_frame` makes sure
// of it through `run_started_in`. The reseed comes before the generator's state is read, so the
// replay holds the state the run really starts from.
void Runs::start(engine::World& w, const std::string& name, std::string_view room) {
    const auto of = run_of(room);
    // A route states a seed, not a generator's state: a run played for one starts from seed 1.
    if (!route_file_.empty()) w.random().reseed(1);
    Recording r;
    r.rooms = of->rooms;
    r.replay.content = content();
    r.replay.run = name;
    r.replay.fps = of->fps;
    r.replay.room = std::string(room);
    r.replay.random = w.random().state();
    for (const auto& named : state::named_values())
        r.replay.values.emplace_back(std::string(named.name), state::g()[named.value]);
    r.progress_at_start = course_progress();
    r.deaths_at_start = state::g().death;
    rec_ = std::move(r);
    frame_ = 0;
}

// Turns keys that were let go into `holdkey` events, or with `all` also those still held, as at a
// run's end. A key pressed in frame 40 and found up in frame 47 gets n = 7; one closed in its own
// press frame still gets 1.
void Runs::close_keys(long frame, bool all) {
    auto& keys = rec_->keys_down;
    for (auto it = keys.begin(); it != keys.end();) {
        const bool held = rec_->last.held(it->second);
        if (!all && held) {
            ++it;
            continue;
        }
        ReplayEvent e;
        e.frame = it->first;
        e.type = Type::holdkey;
        e.key = it->second;
        e.n = std::max(1L, frame - it->first);
        auto& events = rec_->replay.events;
        // Written at its press, after the frame's other events.
        auto at = std::upper_bound(events.begin(), events.end(), e.frame,
                                   [](long f, const ReplayEvent& x) { return f < x.frame; });
        // Keeps the events sorted by frame, which the single forward pass in `watch_frame` relies
        // on.
        events.insert(at, e);
        it = keys.erase(it);
    }
}

void Runs::record_input(const engine::Input& in) {
    Recording& r = *rec_;
    auto& events = r.replay.events;
    auto add = [&](Type t) {
        ReplayEvent e;
        e.frame = frame_;
        e.type = t;
        e.x = in.pointer_x;
        e.y = in.pointer_y;
        events.push_back(e);
    };
    const engine::Input& was = r.last;
    // The first frame writes a move even if the pointer rests, so a replay knows where it started.
    if (frame_ == 0 || in.pointer_x != was.pointer_x || in.pointer_y != was.pointer_y)
        add(Type::move);
    // Held from before the run (the press that started it): no press in its first frame.
    if (frame_ == 0 && in.left_held && !in.left_pressed) r.replay.left_held = true;
    if (in.left_pressed) {
        // Edges are written in the order they must have happened: held before, let go and pressed
        // again gives up, down; a click inside one frame gives down, up.
        if (was.left_held && in.left_released) add(Type::up);  // let go and pressed again
        add(Type::down);
        if (!in.left_held) add(Type::up);  // pressed and let go within the frame
    } else if (in.left_released) {
        add(Type::up);
    }
    if (in.right_pressed) add(Type::rdown);
    // After the comparisons with the last input and before `close_keys`, which asks `last` what is
    // still held. Keys pressed in this frame are added after that, so they are first checked in
    // the next one.
    r.last = in;
    // Keys are written as held for as long as they were, once they are let go.
    close_keys(frame_, false);
    for (std::size_t i = 0; i < engine::key_count; ++i)
        if (in.key_pressed[i]) r.keys_down.emplace_back(frame_, *key_at(i));
}

void Runs::before_frame(engine::World& w) {
    if (watch_) {
        watch_frame(w);
        return;
    }
    if (const engine::RoomDef* entering = w.pending_room()) {
        const std::string name = run_started_in(entering->name);
        // Another room of the same run carries the recording on; a room outside it ends the
        // recording. The first room starts a new run even when its own run is still going, as on a
        // restart.
        const bool inside = rec_ && rec_->rooms &&
                            std::find(rec_->rooms->begin(), rec_->rooms->end(), entering->name) !=
                                rec_->rooms->end();
        if (!name.empty()) {
            if (rec_) end(w);
            start(w, name, entering->name);
        } else if (!inside && rec_) {
            end(w);
        }
        // Comes after `start`, which sets `frame_` to 0, so a run's first visit is at frame 0.
        if (rec_) rec_->replay.rooms.push_back({frame_, entering->name});
    }
    if (!rec_) return;
    if (frame_ >= state::kMaxReplayFrames) {
        rec_.reset();  // far longer than any run: not kept
        return;
    }
    record_input(w.input());
}

void Runs::after_frame(engine::World& w) {
    if (watch_) {
        ++watch_->frame;
        return;
    }
    if (!rec_) return;
    Recording& r = *rec_;
    Replay& rp = r.replay;
    // Taken once, when the panel first shows, so the time does not grow while it stays up. A panel
    // first seen in frame 899 gives 900 frames, 30 seconds at 30 a second.
    if (!r.completed && results_shown(w)) {
        r.completed = true;
        rp.time = frame_ + 1;
    }
    // Stays empty when there is no crystal or it is hidden.
    std::optional<std::pair<double, double>> at;
    if (const engine::KindInfo* k = crystal_kind())
        if (engine::Entity* c = w.first(*k); c && c->visible) at = std::pair{c->x, c->y};
    const state::TrackPoint* last = rp.track.empty() ? nullptr : &rp.track.back();
    const bool same = last && last->present == at.has_value() &&
                      (!at || (last->x == at->first && last->y == at->second));
    // A point is stored only on a change: a crystal at rest from frame 10 to 50 has one point, at
    // 10. Nothing is stored before the crystal first appears; its vanishing is a point with
    // `present` false.
    if (!same && (last || at)) {
        state::TrackPoint p;
        p.frame = frame_;
        p.present = at.has_value();
        if (at) std::tie(p.x, p.y) = *at;
        rp.track.push_back(p);
    }
    // A room just entered gets the best run's ghost, beneath everything of the crystal's.
    const bool entered = !rp.rooms.empty() && rp.rooms.back().frame == frame_;
    if (entered && state::replay_store().ghost() && state::replay_store().best(rp.run))
        w.create(engine::kind_info<game_ghost>(), -1000, -1000);
    ++frame_;
    if (watch_last_asked_) {
        watch_last_asked_ = false;
        // The frame that pressed the button is not part of the run.
        --frame_;
        std::erase_if(rp.events, [&](const ReplayEvent& e) { return e.frame >= frame_; });
        std::erase_if(rp.track, [&](const state::TrackPoint& p) { return p.frame >= frame_; });
        // `r` and `rp` refer into `rec_`, which `end` resets, so neither may be used after this.
        end(w);
        if (last_) watch(w, *last_, false);
    }
}

// Works on a copy and leaves the recording alone; `rec_` must be set. Without completion the time
// is -1, and the outcome is a death if the death count rose during the run.
Replay Runs::finished_replay() const {
    Replay r = rec_->replay;
    r.frames = std::max(1L, frame_);
    if (rec_->completed) {
        r.outcome = "completed";
    } else if (course_progress() > rec_->progress_at_start) {
        // A course is cleared by its end marker's touch, in the run's last frame.
        r.outcome = "completed";
        r.time = r.frames;
    } else {
        r.outcome = state::g().death > rec_->deaths_at_start ? "death" : "left";
        r.time = -1;
    }
    // Frames count from 0, so a visit at frame 950 lies outside a replay of 950 frames.
    std::erase_if(r.rooms, [&](const state::RoomVisit& v) { return v.frame >= r.frames; });
    return r;
}

void Runs::end(engine::World&) {
    if (!rec_) return;
    // Has to precede `finished_replay`, which copies the events as they stand.
    close_keys(frame_, true);
    Replay r = finished_replay();
    state::replay_store().keep(r, rec_->file);
    if (!route_file_.empty()) write_route(r);
    last_ = std::move(r);
    rec_.reset();
}

void Runs::finish(engine::World& w) {
    if (watch_)
        stop_watching(w, false);
    else
        end(w);
}

void Runs::keep_unfinished() {
    if (!rec_ || watch_) return;
    // Closing the keys changes the recording, so it is put back from this copy and keys still held
    // go on being timed. The file name is set after that, or the copy would overwrite it.
    Recording kept = *rec_;
    close_keys(frame_, true);
    const Replay r = finished_replay();
    *rec_ = std::move(kept);
    rec_->file = state::replay_store().keep(r, rec_->file);
}

void Runs::answered(bool yes) {
    if (!rec_ || watch_) return;
    ReplayEvent e;
    e.frame = frame_;
    e.type = Type::answer;
    e.yes = yes;
    rec_->replay.events.push_back(e);
}

bool Runs::watched_answer() {
    // Answers are handed out in the order they were given; when none is left the answer is no.
    if (!watch_ || watch_->answers.empty()) return false;
    const bool a = watch_->answers.front();
    watch_->answers.erase(watch_->answers.begin());
    return a;
}

// Reads the recording if there is one, else the replay being watched; a run not completed has no
// times.
std::optional<Runs::Times> Runs::completed_times() const {
    const Replay* r = rec_ ? &rec_->replay : watch_ ? &watch_->replay : nullptr;
    if (!r) return std::nullopt;
    Times t;
    t.fps = r->fps;
    if (rec_) {
        if (!rec_->completed) return std::nullopt;
        t.time = r->time;
    } else {
        if (!r->completed()) return std::nullopt;
        t.time = r->time;
    }
    if (const Replay* best = state::replay_store().best(r->run)) t.best = best->time;
    return t;
}

std::optional<std::pair<double, double>> Runs::ghost_at(std::string_view room) const {
    if (!rec_ || watch_) return std::nullopt;
    const Replay* best = state::replay_store().best(rec_->replay.run);
    // The ghost shows only while the best run was in this same room at this same frame of its own;
    // a faster best that has moved on gives none.
    if (!best || best->room_at(frame_) != room) return std::nullopt;
    return best->crystal_at(frame_);
}

// Returns why the replay cannot be shown, or an empty string once it has begun. Both checks come
// before anything is changed.
std::string Runs::watch(engine::World& w, Replay replay, bool quit_at_end) {
    if (replay.content != content())
        return "recorded on other content (" + replay.content + ", this game " + content() + ")";
    for (const state::RoomVisit& v : replay.rooms)
        if (!w.assets().rooms.find(v.room)) return "names a room this game does not have";
    // Must come before the replay's values are written: `end` reads the death count and the course
    // progress from the same game state.
    if (rec_) end(w);
    Watch wt;
    wt.quit_at_end = quit_at_end;
    wt.kept = state::g();
    for (auto& [name, value] : replay.values)
        if (double* v = state::g().find(name)) *v = value;
    w.random().set_state(replay.random);
    // The player's own input is set aside here; `watch_frame` reads it for backspace, and
    // `stop_watching` gives it back.
    real_input_ = w.input();
    w.input() = engine::Input{};
    wt.input = engine::Input{};
    wt.input.left_held = replay.left_held;
    wt.replay = std::move(replay);
    state::stop_audio(w);
    // `replay` has been moved from by now, so the room is read from `wt`.
    w.goto_room(wt.replay.room);
    watch_ = std::move(wt);
    // Nothing the replay does is saved.
    kept_store_ = std::move(state::store());
    state::store() = state::ProgressStore();
    frame_ = 0;
    return {};
}

void Runs::watch_frame(engine::World& w) {
    Watch& wt = *watch_;
    if (real_input_.pressed(engine::Key::backspace) || wt.frame >= wt.replay.frames) {
        stop_watching(w, true);
        return;
    }
    // Cleared after the check for backspace, so a press counts for one frame only.
    real_input_.clear_edges();
    engine::Input& in = wt.input;
    in.clear_edges();
    // Releases come before this frame's events, so a key let go and pressed again in one frame
    // ends up down. A `holdkey` at frame 40 with n = 7 is let go at 47.
    std::erase_if(wt.key_releases, [&](const std::pair<long, engine::Key>& k) {
        if (k.first != wt.frame) return false;
        in.key_up(k.second);
        return true;
    });
    const auto& events = wt.replay.events;
    for (; wt.next_event < events.size() && events[wt.next_event].frame <= wt.frame;
         ++wt.next_event) {
        const ReplayEvent& e = events[wt.next_event];
        switch (e.type) {
            case Type::move:
                in.move(e.x, e.y);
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
            case Type::holdkey:
                in.key_down(e.key);
                wt.key_releases.emplace_back(wt.frame + e.n, e.key);
                break;
            case Type::answer:
                // Queued before the world's step, so a question asked in this frame finds its
                // answer.
                wt.answers.push_back(e.yes);
                break;
        }
    }
    w.input() = in;
}

void Runs::stop_watching(engine::World& w, bool go_on) {
    // Moved out first, because the kept game state and `quit_at_end` are needed after `watch_` is
    // reset.
    Watch wt = std::move(*watch_);
    watch_.reset();
    state::store() = std::move(kept_store_);
    state::g() = wt.kept;
    w.input() = real_input_;
    // Without this the backspace that ended the replay would reach the game as a fresh press.
    w.input().clear_edges();
    // `finish` passes false: the player's state, store and input are back, but no room or music is
    // chosen.
    if (!go_on) return;
    state::stop_audio(w);
    if (wt.quit_at_end) {
        w.system().quit();
        return;
    }
    w.system().show_cursor(true);
    w.goto_room("room_choose_choose");
    state::play_music(w, "m_titleroom", true);
}

void Runs::write_route(const Replay& r) const {
    if (!r.completed()) {
        std::fprintf(stderr,
                     "crystal: --record-route: the run of %s did not reach its end; %s "
                     "is left as it was\n",
                     r.run.c_str(), route_file_.c_str());
        return;
    }
    // A replay's `room` is its run's first room, which is what `run_of` needs to tell a course
    // from a level.
    const auto of = run_of(r.room);
    const RecordedRoute route = route_of_run(r, of && of->course);
    const std::string why = state::write_file_atomically(route_file_, route.text);
    if (!why.empty()) {
        std::fprintf(stderr, "crystal: --record-route: %s: %s\n", route_file_.c_str(), why.c_str());
        return;
    }
    std::fprintf(stderr, "crystal: --record-route: %s written\n", route_file_.c_str());
    if (route.early > 0)
        std::fprintf(stderr,
                     "crystal: --record-route: %d event(s) fall in a room's first 3 frames, "
                     "which the route tests' shifted runs refuse (let go of the button before "
                     "a room changes)\n",
                     route.early);
}

Runs& runs() {
    static Runs program_runs;
    return program_runs;
}

// While a replay is watched no dialog opens and the recorded answer is given; otherwise the
// player's answer is noted so that a replay can give it again.
bool RunDialogs::question(std::string_view text) {
    if (runs().watching()) return runs().watched_answer();
    const bool yes = inner_.question(text);
    runs().answered(yes);
    return yes;
}

}  // namespace play
