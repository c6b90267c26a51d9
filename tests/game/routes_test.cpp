// Routes: input scripts that play a level through, each run through the headless runner and
// checked against its own directives (see tests/routes/README.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Expectation {
    std::string what;  // "state", "room", "file"
    std::string section, key;
    double value = 0;
    std::string room;
    int line = 0;
};

struct Route {
    std::string text;
    std::string room;
    std::vector<std::pair<std::string, double>> sets;
    long frames = -1;
    std::uint64_t seed = 1;
    std::vector<Expectation> expectations;
};

std::vector<std::string> route_names() {
    std::vector<std::string> names;
    const fs::path dir = fs::path(CRYSTAL_TEST_DIR) / "routes";
    if (fs::exists(dir))
        for (const auto& entry : fs::directory_iterator(dir))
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

// Reads the `#!` directives; a directive it does not know fails the route.
Route read_route(const std::string& name) {
    Route r;
    std::ifstream in(fs::path(CRYSTAL_TEST_DIR) / "routes" / (name + ".route"));
    std::stringstream ss;
    ss << in.rdbuf();
    r.text = ss.str();
    std::istringstream lines(r.text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        if (line.rfind("#!", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        std::string directive, a, b;
        words >> directive >> a >> b;
        const std::string where = name + ".route:" + std::to_string(n) + ": ";
        std::string key;
        double value = 0;
        if (directive == "room") {
            r.room = a;
        } else if (directive == "set" && split_assignment(a, key, value)) {
            r.sets.emplace_back(key, value);
        } else if (directive == "frames") {
            r.frames = std::stol(a);
        } else if (directive == "seed") {
            r.seed = std::stoull(a);
        } else if (directive == "expect" && split_assignment(a, key, value)) {
            r.expectations.push_back({"state", "", key, value, "", n});
        } else if (directive == "expect-room") {
            r.expectations.push_back({"room", "", "", 0, a, n});
        } else if (directive == "expect-file" && split_assignment(b, key, value)) {
            r.expectations.push_back({"file", a, key, value, "", n});
        } else {
            ADD_FAILURE() << where << "unknown or malformed directive: " << line;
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

class RouteTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RouteTest, PlaysThroughAndMeetsItsExpectations) {
    const Route r = read_route(GetParam());
    ASSERT_FALSE(r.expectations.empty()) << "a route must check something";
    test::SaveDir dir;
    sim::Options o = test::options(dir, r.room);
    o.sets = r.sets;
    o.seed = r.seed;
    sim::Sim s(o);
    sim::Script script = sim::parse_script(r.text, GetParam() + ".route");
    const long frames = r.frames >= 0 ? r.frames : script.last_frame() + 31;
    s.set_script(std::move(script));
    s.run_until(frames);
    for (const Expectation& e : r.expectations) {
        const std::string where = GetParam() + ".route:" + std::to_string(e.line);
        if (e.what == "state") {
            const double* v = state::g().find(e.key);
            ASSERT_NE(v, nullptr) << where << ": no game-state value " << e.key;
            EXPECT_EQ(*v, e.value) << where << ": " << e.key;
        } else if (e.what == "room") {
            EXPECT_EQ(s.world().room().name, e.room) << where;
        } else {
            const auto v = ini_value(dir.read(), e.section, e.key);
            ASSERT_TRUE(v.has_value())
                << where << ": no [" << e.section << "] " << e.key << " in the progress file";
            EXPECT_EQ(*v, e.value) << where << ": [" << e.section << "] " << e.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteTest, ::testing::ValuesIn(route_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RouteTest);

}  // namespace
