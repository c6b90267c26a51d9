#pragma once
// Helpers for game tests that drive the real game through the headless runner.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/sim/runner.h"
#include "engine/error.h"
#include "engine/world.h"
#include "menus/achievements.h"
#include "platform/headless/headless_platform.h"
#include "play/crystal.h"
#include "state/game_state.h"

namespace test {

// A save folder of its own for each test, removed afterwards.
struct SaveDir {
    std::string path;
    SaveDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("crystal_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised test names
        path = ::testing::TempDir() + name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SaveDir() { std::filesystem::remove_all(path); }
    std::string file() const { return path + "/fx_fending.dll"; }
    void write(const std::string& text) const { std::ofstream(file()) << text; }
    std::string read() const {
        std::ifstream in(file());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

inline const engine::KindInfo& kind(const char* name) {
    const engine::KindInfo* k = engine::Kinds::find(name);
    if (!k) throw std::runtime_error(std::string("no kind ") + name);
    return *k;
}

inline engine::Entity* first(sim::Sim& s, const char* kind_name) {
    return s.world().first(kind(kind_name));
}

// The achievements page's tile of the level `key`; null when the page shown has none.
inline menus::chengjiu_tile* achievement_tile(sim::Sim& s, std::string_view key) {
    for (menus::chengjiu_tile* t : s.world().each<menus::chengjiu_tile>())
        if (t->level && t->level->key == key) return t;
    return nullptr;
}

inline int count(sim::Sim& s, const char* kind_name) {
    return s.world().count(kind(kind_name));
}

// A named field of an entity, as a number.
inline double field(engine::Entity& e, const char* name) {
    engine::Fields f;
    e.describe(f);
    const auto* v = f.find(name);
    if (!v) throw std::runtime_error(std::string("no field ") + name);
    if (v->d) return *v->d;
    if (v->i) return *v->i;
    if (v->b) return *v->b ? 1 : 0;
    throw std::runtime_error(std::string("field is text: ") + name);
}

inline sim::Options options(const SaveDir& dir, const std::string& room = "") {
    sim::Options o;
    o.save_dir = dir.path;
    o.room = room;
    return o;
}

// A run that starts in `room` of the level with code `lech`, with these game-state values.
inline std::unique_ptr<sim::Sim> level_room(const SaveDir& dir, const std::string& room,
                                            double lech,
                                            std::vector<std::pair<std::string, double>> sets = {}) {
    auto o = options(dir, room);
    sets.emplace_back("lech", lech);
    o.sets = std::move(sets);
    return std::make_unique<sim::Sim>(o);
}

// The player crystal of a run, or null before it is spawned.
inline play::game_crystal_mobile* player(sim::Sim& s) {
    return s.world().first<play::game_crystal_mobile>();
}

// Puts the player crystal at (x, y) as if dragged there: it stays until the pointer moves it.
inline void put_crystal(sim::Sim& s, double x, double y) {
    auto* c = player(s);
    ASSERT_NE(c, nullptr);
    c->anchor_x = c->x = x;
    c->anchor_y = c->y = y;
}

// A fixture that starts runs in rooms of one level (code `lech`, -1 for no level) and fails a
// test that left a content fault behind.
struct LevelRoomTest : ::testing::Test {
    explicit LevelRoomTest(double level_code) : lech(level_code) {}
    double lech;
    SaveDir dir;
    std::unique_ptr<sim::Sim> s;

    void SetUp() override { engine::take_content_faults(); }
    void TearDown() override {
        EXPECT_EQ(engine::take_content_faults(), std::vector<std::string>{});
    }
    void start(const std::string& room, std::vector<std::pair<std::string, double>> sets = {}) {
        s = level_room(dir, room, lech, std::move(sets));
    }
    engine::World& w() { return s->world(); }
    play::game_crystal_mobile* player() { return test::player(*s); }
    void put_crystal(double x, double y) { test::put_crystal(*s, x, y); }
    engine::Entity& create(const char* kind, double x, double y) {
        return w().create(test::kind(kind), x, y);
    }
    std::vector<engine::Entity*> all(const char* kind) { return w().each(test::kind(kind)); }
};

inline void script(sim::Sim& s, const std::string& text) {
    s.set_script(sim::parse_script(text));
}

// A left click at (x, y): pressed for one frame, released as the next frame comes.
inline void click(sim::Sim& s, double x, double y) {
    auto& in = s.world().input();
    in.move(x, y);
    in.press_left();
    s.frame();
    in.release_left();
}

}  // namespace test
