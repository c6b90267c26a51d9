// crystal-room-report: plays routes through the real window, frame by frame, and says what each
// room's frames cost. For scripts/room-report, which runs it under Xvfb.
//
//   crystal-room-report [--fullscreen] [--no-ahead] [--shot F:FILE.png]... ROUTE_FILE...
//
// --no-ahead rasterises each picture when first drawn rather than preparing a room's pieces
// ahead, as the window does.
// --shot saves the window's picture after frame F (counted over all routes played) to FILE.
//
// Each route is played by the headless runner (its rules, its input); every simulated frame is
// then sent through the window's present, as the game's loop sends it, back to back with no
// waiting. A frame's cost is the time from the end of one frame to the end of the next: the
// simulation, the drawing and the present. Prints one line a room visit:
//
//   room ROUTE ROOM FPS FRAMES MEDIAN P95 P99 MAX WORST_SECOND_FPS
//
// milliseconds, and the worst second as the frames that room's pace shows in its slowest run of
// one second's frames (a frame takes at least its period). Ends with `output W H`.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/data_dirs.h"
#include "app/sim/runner.h"
#include "app/sim/script.h"
#include "engine/input.h"
#include "engine/text.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"

namespace {

struct Visit {
    std::string room;
    int fps = 30;
    std::vector<double> ms;
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Frames shown in the slowest second: each frame takes its cost, or its period when less.
double worst_second(const std::vector<double>& ms, int fps) {
    const double period = 1000.0 / fps;
    const std::size_t n = static_cast<std::size_t>(fps);
    if (ms.empty()) return fps;
    if (ms.size() < n) {
        double sum = 0;
        for (double m : ms) sum += std::max(m, period);
        return static_cast<double>(ms.size()) * 1000.0 / sum;
    }
    double sum = 0, worst = 0;
    for (std::size_t i = 0; i < ms.size(); ++i) {
        sum += std::max(ms[i], period);
        if (i >= n) sum -= std::max(ms[i - n], period);
        if (i + 1 >= n) worst = std::max(worst, sum);
    }
    return static_cast<double>(n) * 1000.0 / worst;
}

// The start a route gives (its own or an included route's): room, globals, seed.
struct Start {
    sim::Options options;
    sim::Script script;
};

std::optional<Start> read_route(const std::string& path) {
    const auto text = engine::read_file(path);
    if (!text) return std::nullopt;
    Start s;
    const auto lines = sim::expand_includes(
        *text, path, [](const std::string& file) { return engine::read_file(file); });
    for (const sim::SourceLine& line : lines) {
        if (!line.text.starts_with("#!")) continue;
        std::istringstream words(line.text.substr(2));
        std::string directive, a;
        words >> directive >> a;
        if (directive == "room") {
            s.options.room = a;
        } else if (directive == "seed") {
            s.options.seed = std::stoull(a);
        } else if (directive == "set") {
            const auto eq = a.find('=');
            const auto value =
                eq == std::string::npos ? std::nullopt : engine::parse_number(a.substr(eq + 1));
            if (value) s.options.sets.emplace_back(a.substr(0, eq), *value);
        }
    }
    s.script = sim::parse_script(lines);
    return s;
}

std::string route_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".route")) name.resize(name.size() - 6);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    bool fullscreen = false, ahead = true;
    std::vector<std::string> routes;
    std::vector<std::pair<long, std::string>> shots;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--no-ahead") {
            ahead = false;
        } else if (a == "--shot" && i + 1 < argc) {
            const std::string v = argv[++i];
            const auto colon = v.find(':');
            const auto f = engine::parse_whole(v.substr(0, colon == std::string::npos ? 0 : colon));
            if (!f) {
                std::fprintf(stderr, "crystal-room-report: --shot F:FILE.png\n");
                return 2;
            }
            shots.emplace_back(static_cast<long>(*f), v.substr(colon + 1));
        } else if (a.starts_with("-")) {
            std::fprintf(
                stderr,
                "usage: crystal-room-report [--fullscreen] [--no-ahead] [--shot F:FILE.png]... "
                "ROUTE_FILE...\n");
            return 2;
        } else {
            routes.push_back(a);
        }
    }
    try {
        platform::SdlPlatform sdl(app::data_dirs().assets, app::data_dirs().audio);
        if (fullscreen) sdl.toggle_fullscreen();
        sdl.set_pictures_ahead(ahead);
        engine::Input events;  // the window's own input goes nowhere: the route plays
        // Let the window settle at its size before anything is timed.
        for (int i = 0; i < 10; ++i) {
            sdl.poll(events);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        using clock = std::chrono::steady_clock;
        long shown = 0;
        for (const std::string& path : routes) {
            auto start = read_route(path);
            if (!start) {
                std::fprintf(stderr, "crystal-room-report: cannot read %s\n", path.c_str());
                return 2;
            }
            sim::Sim run(start->options);
            run.set_script(std::move(start->script));
            std::vector<Visit> visits;
            auto last = clock::now();
            const sim::RunResult result = run.play(30, 3600, [&] {
                engine::World& w = run.world();
                sdl.poll(events);
                sdl.present(w.draw_list());
                const auto now = clock::now();
                for (const auto& [f, file] : shots)
                    if (f == shown) {
                        sdl.save_frame(file);
                        run.screenshot(file + ".headless.png");
                    }
                ++shown;
                const double ms = std::chrono::duration<double, std::milli>(now - last).count();
                last = now;
                const std::string& room = w.room().name;
                if (visits.empty() || visits.back().room != room)
                    visits.push_back({room, w.room().frames_per_second, {}});
                visits.back().ms.push_back(ms);
            });
            if (!result.ok())
                std::fprintf(stderr, "crystal-room-report: %s did not play out: %s\n", path.c_str(),
                             result.script_fault.c_str());
            const std::string name = route_name(path);
            for (Visit& v : visits) {
                // The room's first frame holds its entry (pictures made, layers built) and is
                // counted like any other.
                std::printf("room %s %s %d %zu %.2f %.2f %.2f %.2f %.1f\n", name.c_str(),
                            v.room.c_str(), v.fps, v.ms.size(), quantile(v.ms, 0.5),
                            quantile(v.ms, 0.95), quantile(v.ms, 0.99),
                            *std::max_element(v.ms.begin(), v.ms.end()), worst_second(v.ms, v.fps));
            }
            std::fflush(stdout);
        }
        const auto [w, h] = sdl.output_size();
        std::printf("output %d %d\n", w, h);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crystal-room-report: %s\n", e.what());
        return 1;
    }
    return 0;
}
