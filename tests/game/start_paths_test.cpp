// Every way into the game, the window's and the runner's: one store that keeps its guard on a
// file it could not read, and a room that knows which run it belongs to.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/sim/runner.h"
#include "platform/headless/headless_platform.h"
#include "play/crystal.h"
#include "state/game_state.h"
#include "tests/game/sim_fixture.h"

namespace {

namespace fs = std::filesystem;
using state::g;

// The game as `crystal --room` starts it, on the headless platform instead of a window.
struct WindowStart {
    engine::Assets assets;
    std::unique_ptr<platform::HeadlessPlatform> platform;
    std::unique_ptr<engine::World> world;
    WindowStart(const std::string& save_dir, const std::string& room) {
        app::load_assets(assets);
        state::reset();
        platform = std::make_unique<platform::HeadlessPlatform>(app::data_dirs().assets, save_dir);
        world = std::make_unique<engine::World>(assets, platform->host(), 1);
        app::start_game(*world, room);
    }
};

// One started game, whichever executable started it.
struct Started {
    std::unique_ptr<sim::Sim> sim;
    std::unique_ptr<WindowStart> window;
    engine::World& world() { return sim ? sim->world() : *window->world; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (sim) {
                sim->frame();
            } else {
                window->platform->begin_frame();
                window->world->frame();
            }
        }
    }
    void click(double x, double y) {
        engine::Input& in = world().input();
        in.move(x, y);
        in.press_left();
        frames(1);
        in.release_left();
    }
};

struct StartPath {
    const char* name;
    std::function<Started(const test::SaveDir&, const std::string& room)> start;
};

const StartPath start_paths[] = {
    {"crystal-sim --room",
     [](const test::SaveDir& dir, const std::string& room) {
         return Started{std::make_unique<sim::Sim>(test::options(dir, room)), nullptr};
     }},
    {"crystal --room",
     [](const test::SaveDir& dir, const std::string& room) {
         return Started{nullptr, std::make_unique<WindowStart>(dir.path, room)};
     }},
};

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

const char* const some_progress = "[level]\nbeginning = 1\nneon = 1\n\n[death]\ndeath = 12\n\n";

// A progress file that cannot be read at start (here a folder in its place, which stops root
// as well as anyone) is never written over, however the game was started: not once it is
// readable again by the time the game leaves, and it is said once, not once a store.
TEST(StartPaths, AFileUnreadableAtStartIsNeverWrittenOver) {
    const char* const rooms[] = {"", "room_choose_shop", "room_level_beginning_1",
                                 "room_challenge_dark_1_1"};
    for (const StartPath& path : start_paths) {
        for (const char* room : rooms) {
            for (const bool readable_later : {true, false}) {
                SCOPED_TRACE(std::string(path.name) + " '" + room + "'" +
                             (readable_later ? ", readable later" : ""));
                test::SaveDir dir;
                fs::create_directory(dir.file());
                testing::internal::CaptureStderr();
                Started game = path.start(dir, room);
                game.frames(5);  // the splash reads the file on the first frame of a title start
                if (readable_later) {
                    fs::remove(dir.file());
                    dir.write(some_progress);
                }
                *g().find("neon_crown") = 1;
                app::save_on_exit();  // the player leaves the game
                const std::string err = testing::internal::GetCapturedStderr();
                if (readable_later) {
                    EXPECT_EQ(dir.read(), some_progress);
                }
                EXPECT_EQ(fs::is_directory(dir.file()), !readable_later);
                EXPECT_FALSE(fs::exists(dir.file() + ".bak"));
                EXPECT_EQ(line_count(err), 1u) << "said once:\n" << err;
                EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
            }
        }
    }
}

// A course's room entered directly is a challenge run: a death there clears the dark
// challenge's progress and the restart leads back to the challenge menu, as from its button.
TEST(StartPaths, ARoomOfACourseStartsAChallengeRun) {
    for (const StartPath& path : start_paths) {
        SCOPED_TRACE(path.name);
        test::SaveDir dir;
        dir.write("[challengen]\ndark = 2\n");
        Started game = path.start(dir, "room_challenge_dark_1_1");
        EXPECT_EQ(g().lech, -1);
        game.frames(5);
        auto* crystal = game.world().first<play::game_crystal_mobile>();
        ASSERT_NE(crystal, nullptr);
        crystal->dead = 1;
        game.frames(80);
        EXPECT_EQ(g().cl_dark, 0);
        EXPECT_NE(dir.read().find("dark = 0"), std::string::npos) << dir.read();
        engine::Entity* restart = game.world().first(test::kind("restart_button"));
        ASSERT_NE(restart, nullptr) << "the game-over panel";
        game.click(restart->x, restart->y);
        game.frames(2);
        EXPECT_EQ(game.world().room().name, "room_challenge");
    }
}

// A level's room entered directly starts a run of that level, its practice room too, and a
// menu room starts none; the runner's --set values come after, as its help says.
TEST(StartPaths, ARoomKnowsWhichRunItBelongsTo) {
    struct Case {
        const char* room;
        double lech;
    };
    const Case cases[] = {
        {"room_level_neon_1", 3},
        {"room_level_sky_2", 7},
        {"room_level_origin_trymode_1", 2},
        {"room_challenge_speed_2_1", -1},
        {"room_choose_shop", 0},
    };
    for (const StartPath& path : start_paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + " " + c.room);
            test::SaveDir dir;
            Started game = path.start(dir, c.room);
            EXPECT_EQ(g().lech, c.lech);
            game.frames(1);
            EXPECT_EQ(game.world().room().name, c.room);
        }
    }
    test::SaveDir dir;
    auto o = test::options(dir, "room_level_neon_1");
    o.sets = {{"lech", 5}, {"fuhuo", 2}};
    sim::Sim s(o);
    EXPECT_EQ(g().lech, 5);
    EXPECT_EQ(g().fuhuo, 2);
}

// The game itself refuses a --room it cannot start in, before any window opens, in one short
// line whatever the name holds.
TEST(StartPaths, TheGameRefusesARoomItCannotStartInInOneShortLine) {
    test::SaveDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"''", "crystal: --room: the room name is empty\n"},
        {"\"$(printf 'no\\nsuch')\"", "crystal: --room: no room named 'no\\nsuch'\n"},
        {"\"$(head -c 100000 /dev/zero | tr '\\0' r)\"",
         "crystal: --room: no room named '" + std::string(60, 'r') + "...'\n"},
    };
    for (const auto& [arg, said] : cases) {
        SCOPED_TRACE(said);
        const std::string err = dir.path + "/err";
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                                    CRYSTAL_BIN_DIR + "/crystal --room " + arg + " 2>" + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(err);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), said);
    }
}

}  // namespace
