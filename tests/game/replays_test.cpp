// Runs recorded as they are played: a recording plays again headless to the same end, frame
// by frame; the results panel shows the time and the best; the ghost retraces the best run;
// the 回放 button shows the run and puts the game back; and the progress file is the same
// with replays kept or not.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_setup.h"
#include "engine/text.h"
#include "play/runs.h"
#include "state/replay_store.h"
#include "tests/game/replay_check.h"
#include "tests/game/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path routes_dir = fs::path(CRYSTAL_TEST_DIR) / "routes";

std::pair<sim::Options, sim::Script> load(const fs::path& file, const std::string& save_dir,
                                          bool record) {
    return test::load_script(file, save_dir, record);
}

// Plays the tutorial's route through to its results panel, and ends the run there (as the
// program's end would), so that it is written.
std::unique_ptr<sim::Sim> play_tutorial(const std::string& save_dir, bool record,
                                        const std::function<void(sim::Sim&)>& each = {}) {
    auto [o, script] = load(routes_dir / "beginning.route", save_dir, record);
    o.frames = -1;
    auto s = std::make_unique<sim::Sim>(o);
    // Up to the panel, not the press that leaves it.
    const int last = static_cast<int>(script.sections.size()) - 1;
    std::erase_if(script.events,
                  [&](const sim::Event& e) { return e.section == last && e.frame >= 600; });
    s->set_script(std::move(script));
    // The panel comes 250 frames after the end marker.
    s->play(300, 3600, [&] {
        if (each) each(*s);
    });
    return s;
}

const engine::Entity* panel(sim::Sim& s) {
    return test::first(s, "tongguan");
}

std::vector<std::string> texts(sim::Sim& s) {
    std::vector<std::string> out;
    for (const auto& c : s.world().draw_list().commands)
        if (auto* t = std::get_if<engine::TextDraw>(&c)) out.push_back(t->text);
    return out;
}

bool shows(sim::Sim& s, const std::string& text) {
    const auto all = texts(s);
    return std::find(all.begin(), all.end(), text) != all.end();
}

// A second save folder inside a test's own.
std::string folder_in(const test::SaveDir& dir, const char* name) {
    const fs::path p = fs::path(dir.path) / name;
    fs::create_directories(p);
    return p.string();
}

std::string read(const std::string& file) {
    return engine::read_file(file).value_or("");
}

sim::Event event(long frame, sim::Event::Type type, double x = 0, double y = 0) {
    sim::Event e;
    e.frame = frame;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

struct ReplaysTest : ::testing::Test {
    void SetUp() override { engine::take_content_faults(); }
    void TearDown() override {
        EXPECT_EQ(engine::take_content_faults(), std::vector<std::string>{});
    }
};

TEST_F(ReplaysTest, ARecordedRunPlaysAgainHeadlessToTheSameEndFrameByFrame) {
    test::SaveDir dir;
    auto s = play_tutorial(dir.path, true);
    ASSERT_NE(panel(*s), nullptr);
    play::runs().finish(s->world());
    const fs::path file = fs::path(dir.path) / "replays" / "run-1.replay";
    ASSERT_TRUE(fs::exists(file));
    std::string why;
    const auto recorded = state::read_replay_file(file, &why);
    ASSERT_TRUE(recorded) << why;
    EXPECT_EQ(recorded->run, "beginning");
    EXPECT_EQ(recorded->outcome, "completed");
    EXPECT_EQ(recorded->frames, s->frame_number());
    EXPECT_EQ(recorded->content, app::content_hash());
    const state::GameState at_end = state::g();

    // The file alone is the whole start: nothing of the first save folder is read.
    auto again = test::expect_plays_as_recorded(file, folder_in(dir, "elsewhere"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(panel(*again), nullptr);
    for (const auto& named : state::named_values())
        EXPECT_EQ(state::g()[named.value], at_end[named.value]) << named.name;

    // And crystal-sim plays it from the command line to the same room.
    std::ostringstream out, err;
    EXPECT_EQ(
        sim::run_cli({"--input", file.string(), "--save-dir", folder_in(dir, "third")}, out, err),
        0)
        << err.str();
    EXPECT_NE(out.str().find("\"frame\":" + std::to_string(recorded->frames - 1)),
              std::string::npos);
    EXPECT_NE(out.str().find("\"room\":\"room_level_beginning_5\""), std::string::npos)
        << out.str().substr(0, 200);
}

TEST_F(ReplaysTest, TheProgressFileIsTheSameWithReplaysKeptOrNot) {
    test::SaveDir dir;
    const std::string with = folder_in(dir, "with"), without = folder_in(dir, "without");
    {
        auto s = play_tutorial(with, true);
        play::runs().finish(s->world());
    }
    {
        auto s = play_tutorial(without, false);
        play::runs().finish(s->world());
    }
    EXPECT_FALSE(read(with + "/fx_fending.dll").empty());
    EXPECT_EQ(read(with + "/fx_fending.dll"), read(without + "/fx_fending.dll"));
    EXPECT_TRUE(fs::exists(fs::path(with) / "replays" / "best-beginning.replay"));
    EXPECT_FALSE(fs::exists(fs::path(without) / "replays"));
}

TEST_F(ReplaysTest, TheResultsPanelShowsTheTimeAndTheBestAndTheGhostRetracesIt) {
    test::SaveDir dir;
    long first_time = 0;
    {
        auto s = play_tutorial(dir.path, true);
        auto t = play::runs().completed_times();
        ASSERT_TRUE(t);
        first_time = t->time;
        EXPECT_FALSE(t->best);
        EXPECT_TRUE(shows(*s, "用时 " + state::format_run_time(first_time, 30)));
        EXPECT_TRUE(shows(*s, "新纪录！"));
        EXPECT_TRUE(shows(*s, "回放"));
        EXPECT_EQ(test::count(*s, "game_ghost"), 0);  // no best yet
        play::runs().finish(s->world());
    }
    const auto best =
        state::read_replay_file(fs::path(dir.path) / "replays" / "best-beginning.replay", nullptr);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->time, first_time);

    // The same run again: the ghost is drawn where the best run's crystal stood, frame by
    // frame and under the crystal; the panel then shows the best beside the time.
    long ghost_frames = 0, wrong = 0;
    auto s = play_tutorial(dir.path, true, [&](sim::Sim& s) {
        const long f = s.frame_number() - 1;
        const auto want = best->crystal_at(f);
        if (!want || best->room_at(f) != s.world().room().name) return;
        const auto& cmds = s.world().draw_list().commands;
        int ghost_at = -1, crystal_at = -1;
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            auto* d = std::get_if<engine::SpriteDraw>(&cmds[i]);
            if (!d || !d->sprite) continue;
            if (d->sprite == s.world().sprite("spr_game_crystal")) {
                if (d->alpha < 0.5 && ghost_at < 0) {
                    ghost_at = static_cast<int>(i);
                    if (d->x != want->first || d->y != want->second) ++wrong;
                } else if (d->alpha >= 0.5) {
                    crystal_at = static_cast<int>(i);
                }
            }
        }
        if (ghost_at >= 0) ++ghost_frames;
        if (ghost_at >= 0 && crystal_at >= 0 && crystal_at < ghost_at) ++wrong;
    });
    EXPECT_GT(ghost_frames, first_time / 2);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(shows(*s, "最佳 " + state::format_run_time(first_time, 30)));

    // Turned off in the settings, it is gone from the next room on.
    state::replay_store().set_ghost(false);
    s->world().goto_room("room_level_beginning_1");
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(test::count(*s, "game_ghost"), 0);
}

TEST_F(ReplaysTest, TheReplayButtonShowsTheRunThenTheMainMenuWithTheGameAsItWas) {
    test::SaveDir dir;
    auto s = play_tutorial(dir.path, true);
    const engine::Entity* p = panel(*s);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(test::field(*const_cast<engine::Entity*>(p), "clickable"), 1);
    const state::GameState before = state::g();
    const std::string progress = dir.read();
    sim::Script press;
    const long now = s->frame_number();
    press.events = {event(now, sim::Event::Type::move, 820, 238),
                    event(now + 1, sim::Event::Type::down), event(now + 2, sim::Event::Type::up)};
    s->set_script(press);
    s->run_until(now + 3);
    ASSERT_TRUE(play::runs().watching());
    ASSERT_TRUE(play::runs().last_run());
    const long frames = play::runs().last_run()->frames;
    EXPECT_EQ(s->world().room().name, "room_level_beginning_1");
    // A press while watching is not the player's: the replay goes on.
    s->set_script({});
    s->run_until(s->frame_number() + frames - 5);
    EXPECT_TRUE(play::runs().watching());
    EXPECT_NE(panel(*s), nullptr);
    EXPECT_FALSE(shows(*s, "回放"));  // the replay offers no replay of itself
    s->run_until(s->frame_number() + 10);
    EXPECT_FALSE(play::runs().watching());
    EXPECT_EQ(s->world().room().name, "room_choose_choose");
    EXPECT_EQ(dir.read(), progress);  // nothing of the replay was saved
    for (const auto& named : state::named_values()) {
        // The menu's own, each frame; and the press point, which the 回放 press set.
        if (named.name == "bgdc" || named.name == "press" || named.name == "x" || named.name == "y")
            continue;
        EXPECT_EQ(state::g()[named.value], before[named.value]) << named.name;
    }
}

TEST_F(ReplaysTest, AReplayOfOtherContentIsRefused) {
    test::SaveDir dir;
    auto s = play_tutorial(dir.path, false);
    play::runs().finish(s->world());
    ASSERT_TRUE(play::runs().last_run());
    state::Replay r = *play::runs().last_run();
    r.content = "0000000000000000";
    const std::string why = play::runs().watch(s->world(), r, true);
    EXPECT_NE(why.find("other content"), std::string::npos) << why;
    EXPECT_FALSE(play::runs().watching());
    r.content = play::runs().content();
    r.rooms.push_back({r.frames - 1, "room_nowhere"});
    EXPECT_NE(play::runs().watch(s->world(), r, true), "");
}

// A tutorial run that breaks its crystal at once, ended by a return to the main menu at frame
// 120; its replay is run-1.replay in dir.
void record_a_death(const test::SaveDir& dir) {
    sim::Options o = test::options(dir, "room_level_beginning_1");
    o.sets = {{"lech", 1}, {"skins_choose", 0}};
    o.record_replays = true;
    sim::Sim s(o);
    sim::Script script;
    // Normal mode on the skin picker, then straight off the road.
    using T = sim::Event::Type;
    script.events = {
        event(3, T::move, 790, 622),  event(5, T::down),  event(6, T::up),
        event(13, T::move, 600, 600), event(14, T::down), event(15, T::move, 100, 600)};
    s.set_script(script);
    s.run_until(120);
    // Leaving for the main menu ends the run.
    s.world().goto_room("room_choose_choose");
    s.run_until(122);
}

TEST_F(ReplaysTest, ADeathIsRecordedAsTheRunsEnd) {
    test::SaveDir dir;
    record_a_death(dir);
    ASSERT_TRUE(play::runs().last_run());
    EXPECT_EQ(play::runs().last_run()->outcome, "death");
    EXPECT_EQ(play::runs().last_run()->frames, 120);
    EXPECT_EQ(play::runs().completed_times(), std::nullopt);
    EXPECT_TRUE(fs::exists(fs::path(dir.path) / "replays" / "run-1.replay"));
    EXPECT_FALSE(fs::exists(fs::path(dir.path) / "replays" / "best-beginning.replay"));
}

}  // namespace

namespace {

// A run played by hand becomes a route: each room anchored, and good for the route tests,
// their shifted runs included.
TEST_F(ReplaysTest, ARunPlayedForARouteIsWrittenAsOneThatPlaysThrough) {
    test::SaveDir dir;
    const std::string route = dir.path + "/by_hand.route";
    {
        auto [o, script] = load(routes_dir / "beginning.route", folder_in(dir, "played"), false);
        sim::Sim s(o);
        play::runs().record_routes_to(route);
        s.set_script(std::move(script));
        ::testing::internal::CaptureStderr();
        s.play();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(route + " written"), std::string::npos) << err;
        EXPECT_EQ(err.find("first 3 frames"), std::string::npos) << err;
    }
    const std::string text = read(route);
    for (int room = 1; room <= 5; ++room)
        EXPECT_NE(text.find("\n@ room_level_beginning_" + std::to_string(room) + "\n"),
                  std::string::npos)
            << room;
    EXPECT_NE(text.find("#! expect beginning=1\n"), std::string::npos) << text.substr(0, 400);
    for (long shift : {0L, -3L, 3L}) {
        auto [o, script] =
            load(route, folder_in(dir, ("again" + std::to_string(shift)).c_str()), false);
        EXPECT_EQ(o.room, "room_level_beginning_1");
        sim::Sim s(o);
        s.set_script(sim::shifted(script, shift));
        const sim::RunResult result = s.play();
        EXPECT_EQ(result.script_fault, "") << shift;
        EXPECT_EQ(*state::g().find("beginning"), 1) << "shifted " << shift;
        EXPECT_EQ(*state::g().find("beginning_crown"), 1) << "shifted " << shift;
    }
}

}  // namespace

namespace {

// A course cleared keeps its time as the course's best, and its card shows it in course order.
TEST_F(ReplaysTest, TheChallengeCardShowsTheBestTimeOfEachCourse) {
    test::SaveDir dir;
    auto [o, script] = load(routes_dir / "dark_1.route", dir.path, true);
    sim::Sim s(o);
    s.set_script(std::move(script));
    EXPECT_EQ(s.play().script_fault, "");
    ASSERT_EQ(s.world().room().name, "room_challenge");
    const state::Replay* best = state::replay_store().best("dark_1");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->fps, 30);
    ASSERT_TRUE(play::runs().last_run());
    EXPECT_EQ(best->time, play::runs().last_run()->frames);  // the touch ends the course
    s.run_until(s.frame_number() + 2);
    EXPECT_TRUE(shows(s, "最佳：" + state::format_run_time(best->time, 30) + " / — / —"));
    EXPECT_TRUE(shows(s, "最佳：— / — / —"));  // the speed card
}

// The ghost's switch on the settings page flips at a press, is kept beside the replays, and
// leaves the progress file as it was.
TEST_F(ReplaysTest, TheGhostSwitchIsKeptOutsideTheProgressFile) {
    test::SaveDir dir;
    dir.write("[music]\nmusic = 1\n");
    const std::string progress = dir.read();
    sim::Options o = test::options(dir, "room_settings");
    o.record_replays = true;
    sim::Sim s(o);
    s.run_until(3);
    const engine::Entity* toggle = test::first(s, "settings_ghost");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(state::replay_store().ghost());
    using T = sim::Event::Type;
    sim::Script press;
    press.events = {event(3, T::move, toggle->x, toggle->y), event(4, T::down), event(5, T::up)};
    s.set_script(press);
    s.run_until(8);
    EXPECT_FALSE(state::replay_store().ghost());
    EXPECT_EQ(read(dir.path + "/replays/ghost"), "0\n");
    EXPECT_EQ(dir.read(), progress);
    EXPECT_TRUE(shows(s, "幽灵"));
}

}  // namespace

namespace {

// `crystal --replay FILE` shows a replay in the window and ends with it, saving nothing; it
// refuses, before any window, a replay recorded on other content and a file that is no
// replay, each with a clear line and its own status.
TEST_F(ReplaysTest, TheGameShowsAReplayAndRefusesOnesItCannotPlayAsRecorded) {
    const std::string bin = std::string(CRYSTAL_BIN_DIR) + "/crystal";
    if (!fs::exists(bin)) GTEST_SKIP() << "no game binary in " << CRYSTAL_BIN_DIR;
    test::SaveDir dir;
    record_a_death(dir);
    const std::string good = read(dir.path + "/replays/run-1.replay");
    ASSERT_FALSE(good.empty());
    const std::string hash = "#! content " + app::content_hash();
    std::string other = good;
    other.replace(other.find(hash), hash.size(), "#! content 0123456789abcdef");
    std::ofstream(dir.path + "/other.replay") << other;
    std::ofstream(dir.path + "/cut.replay") << good.substr(0, good.size() / 2);
    struct Case {
        const char* file;
        int status;
        const char* says;
    };
    for (const Case& c :
         {Case{"replays/run-1.replay", 0, "crystal: room room_level_beginning_1"},
          Case{"other.replay", 1, "recorded on other content"},
          Case{"cut.replay", 2, "not a replay"}, Case{"missing.replay", 2, "not a replay"}}) {
        const std::string cmd =
            "env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CRYSTAL_TRACE_ROOMS=1 "
            "ASAN_OPTIONS=detect_leaks=0 HOME=" +
            dir.path + " XDG_DATA_HOME=" + dir.path + "/data timeout 60 " + bin + " --replay " +
            dir.path + "/" + c.file + " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        const int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.file << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.file << ": " << out;
    }
    EXPECT_FALSE(fs::exists(dir.path + "/data"));  // nothing was saved anywhere
}

}  // namespace

namespace {

// Beside the 回放 button, a press anywhere on the panel still returns to the main menu: just
// left of the button, and just right of it, off the panel.
TEST_F(ReplaysTest, APressBesideTheReplayButtonReturnsToTheMainMenu) {
    using T = sim::Event::Type;
    for (auto [x, y] : {std::pair{700.0, 238.0}, std::pair{940.0, 238.0}}) {
        test::SaveDir dir;
        auto s = play_tutorial(dir.path, false);
        ASSERT_NE(panel(*s), nullptr);
        const long now = s->frame_number();
        sim::Script press;
        press.events = {event(now, T::move, x, y), event(now + 1, T::down), event(now + 2, T::up)};
        s->set_script(press);
        s->run_until(now + 4);
        EXPECT_FALSE(play::runs().watching()) << x;
        EXPECT_EQ(s->world().room().name, "room_choose_choose") << x;
    }
}

}  // namespace
