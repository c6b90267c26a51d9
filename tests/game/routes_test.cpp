// Routes: input scripts that play a level through, each run through the headless runner and
// checked against its own directives (see tests/routes/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text.h"
#include "tests/game/flash_meter.h"
#include "tests/game/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Expectation {
    std::string what;  // "state", "room", "file"
    std::string section, key;
    double value = 0;
    std::string room;
    std::string where;
};

struct Route {
    std::vector<sim::SourceLine> lines;  // includes expanded
    std::string room;
    std::vector<std::pair<std::string, double>> sets;
    long frames = -1;
    std::uint64_t seed = 1;
    std::vector<Expectation> expectations;
};

const fs::path routes_dir = fs::path(CRYSTAL_TEST_DIR) / "routes";

std::vector<std::string> route_names() {
    std::vector<std::string> names;
    if (fs::exists(routes_dir))
        for (const auto& entry : fs::directory_iterator(routes_dir))
            if (entry.path().extension() == ".route") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool split_assignment(const std::string& s, std::string& name, double& value) {
    const auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = s.substr(0, eq);
    try {
        value = std::stod(s.substr(eq + 1));
    } catch (...) {
        return false;
    }
    return true;
}

// Reads the `#!` directives, includes expanded. An included route lends its start (room, set,
// seed) but not its outcome (frames, expect), which each route states for itself. A directive
// it does not know fails the route.
Route read_route(const std::string& name) {
    Route r;
    const auto text = engine::read_file((routes_dir / (name + ".route")).string());
    if (!text) {
        ADD_FAILURE() << name << ".route: cannot read";
        return r;
    }
    try {
        r.lines = sim::expand_includes(*text, name + ".route", [](const std::string& file) {
            return engine::read_file((routes_dir / file).string());
        });
    } catch (const sim::ScriptError& e) {
        ADD_FAILURE() << e.what();
        return r;
    }
    for (const sim::SourceLine& line : r.lines) {
        if (!line.text.starts_with("#!")) continue;
        std::istringstream words(line.text.substr(2));
        std::string directive, a, b;
        words >> directive >> a >> b;
        const bool own = line.depth == 0;
        std::string key;
        double value = 0;
        if (directive == "room") {
            r.room = a;
        } else if (directive == "set" && split_assignment(a, key, value)) {
            r.sets.emplace_back(key, value);
        } else if (directive == "seed") {
            r.seed = std::stoull(a);
        } else if (directive == "frames" || directive.starts_with("expect")) {
            if (!own) continue;
            if (directive == "frames") {
                r.frames = std::stol(a);
            } else if (directive == "expect" && split_assignment(a, key, value)) {
                r.expectations.push_back({"state", "", key, value, "", line.where()});
            } else if (directive == "expect-room") {
                r.expectations.push_back({"room", "", "", 0, a, line.where()});
            } else if (directive == "expect-file" && split_assignment(b, key, value)) {
                r.expectations.push_back({"file", a, key, value, "", line.where()});
            } else {
                ADD_FAILURE() << line.where() << ": malformed directive: " << line.text;
            }
        } else {
            ADD_FAILURE() << line.where() << ": unknown or malformed directive: " << line.text;
        }
    }
    return r;
}

// The value of [section] key in an INI text, or nothing.
std::optional<double> ini_value(const std::string& text, const std::string& section,
                                const std::string& key) {
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[') {
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        if (current != section || eq == std::string::npos) continue;
        std::string k = line.substr(0, eq);
        k.erase(k.find_last_not_of(" \t") + 1);
        if (k != key) continue;
        try {
            return std::stod(line.substr(eq + 1));
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Each route plays as written, and with its pointer and key events 3 frames earlier and 3
// frames later within each anchored section: a route that passes only on its exact frames is
// a level that is not fair to a player.
struct RouteRun {
    std::string route;
    long shift;
};

void PrintTo(const RouteRun& r, std::ostream* os) {
    *os << r.route << ".route shifted " << r.shift;
}

std::vector<RouteRun> route_runs() {
    std::vector<RouteRun> runs;
    for (const std::string& name : route_names())
        for (long shift : {0L, -3L, 3L}) runs.push_back({name, shift});
    return runs;
}

class RouteTest : public ::testing::TestWithParam<RouteRun> {};

TEST_P(RouteTest, PlaysThroughAndMeetsItsExpectations) {
    const RouteRun run = GetParam();
    const Route r = read_route(run.route);
    if (HasFailure()) return;  // the route itself is broken: said above with file:line
    ASSERT_FALSE(r.expectations.empty()) << "a route must check something";
    test::SaveDir dir;
    sim::Options o = test::options(dir, r.room);
    o.sets = r.sets;
    o.seed = r.seed;
    sim::Sim s(o);
    sim::Script script;
    try {
        script = sim::shifted(sim::parse_script(r.lines), run.shift);
    } catch (const sim::ScriptError& e) {
        FAIL() << e.what();
    }
    s.set_script(std::move(script));
    // The run as written is also watched for flashing; the shifted runs show the same rooms.
    std::unique_ptr<flashes::Meter> meter;
    if (run.shift == 0) meter = std::make_unique<flashes::Meter>(CRYSTAL_ASSET_DIR);
    const auto watch = [&] {
        if (meter) meter->frame(s.world().draw_list());
    };
    sim::RunResult result;
    if (r.frames >= 0) {
        while (s.frame_number() < r.frames) {
            s.frame();
            watch();
        }
        result = s.result();
    } else {
        result = s.play(30, 3600, watch);
    }
    if (meter) {
        const flashes::Verdict& v = meter->verdict();
        EXPECT_TRUE(v.passes()) << run.route << ": " << v.most_general
                                << " general transitions in the second ending at frame "
                                << v.general_frame << " around (" << v.general_x << ", "
                                << v.general_y << "), " << v.most_red
                                << " red transitions in the second ending at frame " << v.red_frame
                                << "; general at " << testing::PrintToString(v.general_frames)
                                << ", red at " << testing::PrintToString(v.red_frames);
    }
    EXPECT_EQ(result.script_fault, "");
    for (const std::string& fault : result.content_faults) ADD_FAILURE() << fault;
    for (const Expectation& e : r.expectations) {
        if (e.what == "state") {
            const double* v = state::g().find(e.key);
            ASSERT_NE(v, nullptr) << e.where << ": no game-state value " << e.key;
            EXPECT_EQ(*v, e.value) << e.where << ": " << e.key;
        } else if (e.what == "room") {
            EXPECT_EQ(s.world().room().name, e.room) << e.where;
        } else {
            const auto v = ini_value(dir.read(), e.section, e.key);
            ASSERT_TRUE(v.has_value())
                << e.where << ": no [" << e.section << "] " << e.key << " in the progress file";
            EXPECT_EQ(*v, e.value) << e.where << ": [" << e.section << "] " << e.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteTest, ::testing::ValuesIn(route_runs()),
                         [](const ::testing::TestParamInfo<RouteRun>& info) {
                             std::string n = info.param.route;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             if (info.param.shift < 0) n += "_3_earlier";
                             if (info.param.shift > 0) n += "_3_later";
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RouteTest);

}  // namespace
