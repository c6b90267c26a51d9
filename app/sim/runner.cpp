/*
 * Plays the game frame by frame on the headless platform, feeding it scripted input and reporting
 * the outcome as a result record or JSON. The constructor resets the global game state, builds
 * platform, dialogs and world, and installs an empty script; set_script divides a script's events
 * into ranges, one per section. frame() then starts sections, applies due events and steps the
 * world between its observers, and play() repeats it until the script is done, an anchor has
 * waited too long or the game quits. The state, progress store and followed runs belong to the
 * process, so a new Sim resets them under any earlier one.
 */
#include "app/sim/runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>

#include "app/game_setup.h"
#include "app/sim/json.h"
#include "engine/error.h"
#include "engine/text.h"
#include "platform/headless/headless_platform.h"
#include "play/crystal.h"
#include "play/practice.h"
#include "play/runs.h"
#include "state/game_state.h"
#include "state/progress_store.h"
#include "state/replay_store.h"

namespace sim {

namespace {

// Frame n frames after f, held at the last frame a long can count: scripts made in code are
// not bounded as parsed ones are.
long frames_after(long f, long n) {
    long sum = 0;
    // Two numbers overflow only when they share a sign, so the sign of n tells which end to hold:
    // a hold of 5 frames begun on the last countable frame stays at that frame instead of wrapping
    // to a negative one.
    if (__builtin_add_overflow(f, n, &sum))
        return n > 0 ? std::numeric_limits<long>::max() : std::numeric_limits<long>::min();
    return sum;
}

// The first call loads the content and later runs in the process share it by reference. If
// load_assets throws, the static stays unset and the next call tries again.
const engine::Assets& shared_assets() {
    static engine::Assets assets = [] {
        engine::Assets a;
        app::load_assets(a);
        return a;
    }();
    return assets;
}

// Returns an empty string when the folder can't be made. An unset and an empty TMPDIR both fall
// back to /tmp. mkdtemp writes the final name over the X's, so it gets a writable, null-terminated
// copy of the template.
std::string make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/crystal-sim-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    return std::string(buf.data());
}

}  // namespace

// The room name is checked before a temporary folder is made, so a misspelt one leaves nothing on
// disk.
Sim::Sim(const Options& options) : options_(options), watch_(options.nudge_x, options.nudge_y) {
    const engine::Assets& assets = shared_assets();
    if (!options.room.empty() && !assets.rooms.find(options.room))
        throw OptionError("--room: no room named " + engine::quote(options.room));
    own_save_dir_ = options.save_dir.empty();
    save_dir_ = own_save_dir_ ? make_temp_dir() : options.save_dir;
    try {
        state::reset();
        platform_ =
            std::make_unique<platform::HeadlessPlatform>(app::data_dirs().assets, save_dir_);
        dialogs_ = std::make_unique<play::RunDialogs>(*platform_);
        world_ = std::make_unique<engine::World>(
            assets, engine::Host{*platform_, *dialogs_, *platform_}, options.seed);
        // A recorded generator state replaces the one the seed gave, so it has to be set after the
        // world is built and before start_game can draw from it.
        if (options.random_state) world_->random().set_state(*options.random_state);
        world_->input().left_held = options.left_held;
        // Runs are followed as in the game; kept on disk only when asked.
        play::runs() = play::Runs{};
        // Hashed once per process, as the assets are loaded only once too.
        static const std::string content = app::content_hash();
        state::set_replay_dir(options.record_replays ? save_dir_ : std::string());
        state::replay_store().set_content(content);
        app::start_game(*world_, options.room, [&] {
            for (auto& [name, value] : options.sets) {
                double* v = state::g().find(name);
                if (!v)
                    throw OptionError("--set: no game-state value named " + engine::quote(name));
                *v = value;
            }
        });
        // Even an empty script has its one run section, so section_start_ gets the element that
        // start_sections() and play() read at next_section_ - 1.
        set_script({});
    } catch (...) {
        // The destructor doesn't run for an object whose constructor throws, so the folder has to
        // be removed here as well.
        remove_own_save_dir();
        throw;
    }
}

Sim::~Sim() {
    remove_own_save_dir();
}

// A folder the run made for itself goes with it; the store stops writing there.
void Sim::remove_own_save_dir() {
    if (!own_save_dir_ || save_dir_.empty()) return;
    // The store is shared by the process and may point at another run's folder by now; it is
    // redirected only while it still points at this one.
    if (platform_ && state::store().dir() == std::filesystem::path(platform_->save_dir()))
        state::set_save_dir("");
    // The error_code form reports a failed removal without throwing, which matters in a destructor
    // and while another exception is on its way.
    std::error_code ec;
    std::filesystem::remove_all(save_dir_, ec);
}

// Relies on events being ordered by section: one pass over them gives each section the range from
// next_event_ up to, but not including, section_end_. A section without events gets an empty
// range.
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
    // Setting the last claimed entry to the frame just run lets an anchor take a room entry on the
    // coming frame, but none from before the script was set.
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

// Starts sections in order and stops at the first anchor still waiting, so whatever follows it
// waits too. An `@ +N` section gets its start as soon as the one before has its own, even if that
// lies ahead: after a section begun on frame 50, `@ +100` is recorded at once as 150.
void Sim::start_sections(long f) {
    using Start = Section::Start;
    while (next_section_ < script_.sections.size()) {
        const Section& sec = script_.sections[next_section_];
        const long before = section_start_[next_section_ - 1];
        long start = before + sec.offset;
        if (sec.start == Start::room) {
            // Each entry starts one anchor at most, and none before the section before it.
            const engine::RoomDef* entering = world_->pending_room();
            // The claimed entry makes two anchors in a row on the same room need two separate
            // entries. The test against `before` keeps a room anchor from starting ahead of an `@
            // +N` section whose frame is still to come.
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

// The tail counts from the last event applied: with that event on frame 100 and a tail of 30,
// frame 130 is the last one run. Motion of a glide or a held key past its event doesn't extend the
// tail.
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

// Names only the first problem, in script order: an unapplied event of a started section comes
// before an anchor still waiting. next_frame_ - 1 is the last frame run.
RunResult Sim::result() const {
    RunResult r;
    for (std::size_t s = 0; s < next_section_ && r.script_fault.empty(); ++s)
        if (next_event_[s] < section_end_[s])
            r.script_fault = script_.events[next_event_[s]].where + ": the run ended on frame " +
                             std::to_string(next_frame_ - 1) + " before this event";
    // The section that waits is a room anchor in each case, as `@ +N` sections start along with
    // the one before, so its room name can be reported.
    if (r.script_fault.empty() && next_section_ < script_.sections.size()) {
        const Section& sec = script_.sections[next_section_];
        r.script_fault = sec.where + ": room '" + sec.room + "' was not entered by frame " +
                         std::to_string(next_frame_ - 1);
    }
    r.content_faults = engine::kept_content_faults();
    r.gap_crossings = watch_.gap_crossings();
    return r;
}

// Due releases go before the frame's new events, so a key pressed on frame 5 and again on frame 6
// comes up and goes down again on 6, instead of having its second press undone.
void Sim::apply_events(long f) {
    start_sections(f);
    engine::Input& in = world_->input();
    if (glide_) {
        // The pointer first moves on the frame after the glide event. A glide from x 0 to 100 over
        // 10 frames, begun on frame 20, is at 10 on frame 21 and reaches 100 on frame 30, where it
        // ends.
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
    // An earlier section may still have events when a later one has started, so all started
    // sections are gone through; on a shared frame the earlier section's events go first.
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
            // Starts from wherever the pointer is now and replaces a glide still under way.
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
            // With a tap on frame 10, one at the same spot on frame 19 is a right press and one on
            // frame 20 a new left click. After a right press the tap frame is put far back, so a
            // third quick tap counts as a first one.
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
            // The key is down for n frames, the event's own included: held for 3 from frame 5, it
            // is released at the start of frame 8.
            key_releases_.emplace_back(frames_after(f, e.n), e.key);
            break;
        case Type::answer:
            platform_->queue_answer(e.yes);
            break;
    }
}

// Input has to be in place before the world steps, and the observers need the world both before
// and after its step. The counter moves last, so the watch is given the number of the frame that
// was just run.
void Sim::frame() {
    apply_events(next_frame_);
    watch_.before_frame(*world_);
    platform_->begin_frame();
    play::runs().before_frame(*world_);
    world_->frame();
    play::runs().after_frame(*world_);
    watch_.after_frame(*world_, next_frame_);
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
    // Is -1 when no frame has been run yet.
    j.key("frame").value(static_cast<double>(next_frame_ - 1));
    j.key("room");
    if (world_->has_room())
        j.value(world_->room().name);
    else
        j.null();
    // The frame each section of the script started on (-1 while it waits): where a planner
    // turns a room's frames into the run's.
    j.key("sections").begin_array();
    for (long start : section_start_) j.value(static_cast<double>(start));
    j.end_array();
    j.key("globals").begin_object();
    for (const state::NamedValue& v : state::named_values())
        j.key(v.name).value(state::g()[v.value]);
    j.end_object();

    // One list serves the counts, crystals and entities, so these parts of a dump describe the
    // same set. The map puts kind names in sorted order, whatever order the entities come in.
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
    // A field holds its value through one of four pointers; text is what remains when the other
    // three are null. Whole numbers are written as doubles.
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
    for (engine::Entity* e : all) {
        if (!e->is<play::game_crystal>() && !e->is<play::game_crystal_trymode>()) continue;
        j.begin_object();
        j.key("kind").value(e->kind().name);
        j.key("x").value(e->x);
        j.key("y").value(e->y);
        engine::Fields f = fields_of(*e);
        // A crystal kind that describes no such field is reported as 0, so the key is present for
        // each crystal.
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

    // Without requested kinds the key is left out altogether; with kinds that match nothing it is
    // an empty array. An entity that matches several requested kinds is listed once.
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

}  // namespace sim
