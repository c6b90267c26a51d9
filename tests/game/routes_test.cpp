// Routes: input scripts that play a level through, each run through the headless runner and
// checked against its own directives (see tests/routes/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/route.h"
#include "tests/game/flash_meter.h"
#include "tests/game/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

// The game's routes; a test program of its own content names another folder.
#ifndef CRYSTAL_ROUTES_DIR
#define CRYSTAL_ROUTES_DIR CRYSTAL_TEST_DIR "/routes"
#endif
const fs::path routes_dir = CRYSTAL_ROUTES_DIR;

// Sorted because directory_iterator gives entries in no set order, and the tests should be listed
// alike on every machine. A missing folder gives an empty list, which the macro at the end of the
// file allows.
std::vector<std::string> route_names() {
    std::vector<std::string> names;
    if (fs::exists(routes_dir))
        for (const auto& entry : fs::directory_iterator(routes_dir))
            if (entry.path().extension() == ".route") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each route plays as written, and off its plan as a hand plays it: its pointer and key events
// 3 and 5 frames earlier and later within each anchored section, and the crystal 6 px to each
// side of its line for the whole of every room. A route that passes only on its exact frames
// or its exact line is a level that is not fair to a player.
struct RouteRun {
    std::string route;
    std::string variant;  // part of the test's name
    sim::RouteVariant how;
};

void PrintTo(const RouteRun& r, std::ostream* os) {
    *os << r.route << ".route " << r.variant;
}

std::vector<RouteRun> route_runs() {
    const std::vector<std::pair<std::string, sim::RouteVariant>> variants = {
        {"", {}},
        {"_3_earlier", {-3, 0, 0}},
        {"_3_later", {3, 0, 0}},
        {"_5_earlier", {-5, 0, 0}},
        {"_5_later", {5, 0, 0}},
        {"_6px_left", {0, -6, 0}},
        {"_6px_right", {0, 6, 0}},
        {"_6px_up", {0, 0, -6}},
        {"_6px_down", {0, 0, 6}},
    };
    std::vector<RouteRun> runs;
    for (const std::string& name : route_names())
        for (const auto& [variant, how] : variants) runs.push_back({name, variant, how});
    return runs;
}

class RouteTest : public ::testing::TestWithParam<RouteRun> {};

TEST_P(RouteTest, PlaysThroughAndMeetsItsExpectations) {
    const RouteRun run = GetParam();
    sim::Route route;
    try {
        route = sim::read_route((routes_dir / (run.route + ".route")).string());
    } catch (const sim::ScriptError& e) {
        FAIL() << e.what();
    }
    const std::string probe = run.variant.empty() ? "" : run.variant.substr(1);
    if (!probe.empty() && route.is_short_of(probe))
        GTEST_SKIP() << run.route << ".route is short of this probe: " << route.short_of_why;
    test::SaveDir dir;
    // The run as written is also watched for flashing; the runs off the plan show the same rooms.
    std::unique_ptr<flashes::Meter> meter;
    if (run.variant.empty()) meter = std::make_unique<flashes::Meter>(CRYSTAL_ASSET_DIR);
    const auto watch = [&](sim::Sim& s) { meter->frame(s.world().draw_list()); };
    for (const std::string& fault :
         sim::play_route(route, run.how, dir.path, meter ? watch : sim::FrameWatch{}))
        ADD_FAILURE() << fault;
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
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteTest, ::testing::ValuesIn(route_runs()),
                         [](const ::testing::TestParamInfo<RouteRun>& info) {
                             std::string n = info.param.route;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n + info.param.variant;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RouteTest);

}  // namespace
