// The real game in a real window: under Xvfb the `crystal` binary is clicked through the splash,
// the title, the main menu, the level select and the `beginning` card with real pointer events
// (xdotool); a skin is picked and the crystal dragged up the first room's road to the next room.
// The game names each room it enters on stderr (CRYSTAL_TRACE_ROOMS=1), and the test waits
// for those lines, not for pixels. Skips only where Xvfb (or xdotool) cannot start.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/replay_check.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts a program with extra environment values; returns its pid.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (FILE* f = std::fopen(log.c_str(), "w")) {
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

bool running(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        std::this_thread::sleep_for(100ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 256> buf{};
        while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
        pclose(p);
    }
    return out;
}

bool poll_until(const std::function<bool()>& ok, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return ok();
}

class RealWindow : public ::testing::Test {
  protected:
    fs::path dir;
    pid_t xvfb = -1, game = -1;
    std::string display;
    int win_x = 0, win_y = 0;
    double scale = 1;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("crystal_real_window_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        stop(game);
        stop(xvfb);
        fs::remove_all(dir);
    }

    // Xvfb keeps its screen in a file there (XWD), for reading back what the window shows.
    fs::path fb_dir() const { return dir / "fb"; }

    // Xvfb picks a free display itself and names it on a pipe: tests starting servers at the
    // same time can never take one display for two.
    bool start_xvfb() {
        if (run("command -v Xvfb").empty() || run("command -v xdotool").empty()) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        fs::create_directories(fb_dir());
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x900x24",
                      "-fbdir", fb_dir().string(), "-nolisten", "tcp"},
                     {}, (dir / "xvfb.log").string());
        close(fds[1]);
        std::string number;
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end && running(xvfb)) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty() || !running(xvfb)) {
            stop(xvfb);
            xvfb = -1;
            return false;
        }
        display = ":" + number;
        return true;
    }

    std::string xdo(const std::string& args) {
        return run("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
    }
    std::string log() { return run("cat " + (dir / "game.log").string()); }
    // The rooms the game has entered so far, in order.
    std::vector<std::string> rooms() {
        std::vector<std::string> out;
        std::ifstream in(dir / "game.log");
        const std::string prefix = "crystal: room ";
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }
    bool entered(std::size_t count, const std::string& room) {
        const auto r = rooms();
        return r.size() > count && r.back() == room;
    }
    bool wait_for_room(std::size_t count, const std::string& room,
                       std::chrono::milliseconds timeout) {
        return poll_until([&] { return entered(count, room) || !running(game); }, timeout) &&
               entered(count, room);
    }
    std::string screen_x(double rx) { return std::to_string(win_x + int(rx * scale)); }
    std::string screen_y(double ry) { return std::to_string(win_y + int(ry * scale)); }
    // No --sync: it waits for the pointer to move, and stalls when it is already there.
    void click(double rx, double ry) {
        xdo("mousemove " + screen_x(rx) + " " + screen_y(ry) + " click 1");
    }
    // Clicks at (rx, ry) until the game enters `room` (a click may come before the screen
    // listens), and says what it saw when it never does.
    void click_into(double rx, double ry, const std::string& room,
                    std::chrono::milliseconds timeout, std::chrono::milliseconds patience = 1s) {
        const std::size_t before = rooms().size();
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end && running(game)) {
            click(rx, ry);
            if (wait_for_room(before, room, patience)) return;
        }
        ADD_FAILURE() << "no entry of " << room << "; game log:\n" << log();
    }
};

// Each renderer the window can get: the one SDL picks (GL here) and the software renderer, which
// shows its frames through the X server's own images rather than a GL texture.
class RealWindowOn : public RealWindow, public ::testing::WithParamInterface<const char*> {
  protected:
    // Starts the game on this renderer with `args`; false when its binary is missing.
    bool start_game(const std::vector<std::string>& args) {
        const std::string bin = std::string(CRYSTAL_BIN_DIR) + "/crystal";
        if (!fs::exists(bin)) return false;
        std::vector<std::string> env = {"DISPLAY=" + display,
                                        "SDL_VIDEODRIVER=x11",
                                        "SDL_AUDIODRIVER=dummy",
                                        "CRYSTAL_TRACE_ROOMS=1",
                                        "HOME=" + (dir / "home").string(),
                                        "XDG_DATA_HOME=" + (dir / "data").string(),
                                        "ASAN_OPTIONS=detect_leaks=0"};
        if (*GetParam()) env.push_back(std::string("SDL_RENDER_DRIVER=") + GetParam());
        std::vector<std::string> argv = {bin};
        argv.insert(argv.end(), args.begin(), args.end());
        game = spawn(argv, env, (dir / "game.log").string());
        return true;
    }
    // The game's window, once it shows; empty when it never does.
    std::string game_window() {
        std::string wid;
        poll_until(
            [&] {
                wid = xdo("search --onlyvisible --pid " + std::to_string(game));
                return !wid.empty() || !running(game);
            },
            10s);
        return wid.substr(0, wid.find('\n'));
    }
};

INSTANTIATE_TEST_SUITE_P(Renderers, RealWindowOn, ::testing::Values("", "software"),
                         [](const auto& info) {
                             return std::string(*info.param ? info.param : "default");
                         });

// What the screen shows now in a rectangle, 0xRRGGBB a pixel, read from Xvfb's XWD file.
std::vector<std::uint32_t> screen_pixels(const fs::path& xwd, int x0, int y0, int w, int h) {
    std::ifstream in(xwd, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&](std::size_t i) {
        if (data.size() < i * 4 + 4) return std::uint32_t{0};
        const auto* b = reinterpret_cast<const unsigned char*>(data.data() + i * 4);
        return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 |
               b[3];
    };
    // Header words: its size, ..., bits per pixel (11), bytes per line (12), colour count (19).
    const std::size_t header = word(0), line = word(12), colours = word(19);
    const std::size_t start = header + colours * 12;
    std::vector<std::uint32_t> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(y) * line + x * 4u;
            if (at + 4 > data.size()) return {};
            const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
            out.push_back(std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
        }
    return out;
}

TEST_P(RealWindowOn, ClicksFromTheSplashIntoTheFirstLevelAndPlaysItsFirstRoom) {
    if (!start_xvfb()) GTEST_SKIP() << "Xvfb (or xdotool) cannot start here: no real window";
    ASSERT_TRUE(start_game({})) << "no game binary in " << CRYSTAL_BIN_DIR;
    ASSERT_TRUE(wait_for_room(0, "room_loading", 30s)) << "the splash never came:\n" << log();
    const std::string wid = game_window();
    ASSERT_FALSE(wid.empty()) << "no game window";
    ASSERT_TRUE(running(game)) << log();
    const std::string geo = xdo("getwindowgeometry --shell " + wid);
    auto value = [&](const std::string& key) {
        const auto p = geo.find(key + "=");
        return p == std::string::npos ? 0 : std::stoi(geo.substr(p + key.size() + 1));
    };
    win_x = value("X");
    win_y = value("Y");
    const int w = value("WIDTH");
    ASSERT_GT(w, 0) << geo;
    scale = w / 1280.0;

    // A press skips the splash; one on the title leads to the main menu; its map button
    // (关卡) to the level select.
    click_into(640, 560, "room_titleroom", 15s);
    click_into(640, 560, "room_choose_choose", 10s);
    click_into(640, 338, "room_choose", 10s);
    ASSERT_FALSE(HasFailure());
    // The beginning card (card 0 on a fresh save) fades out for 120 frames before its room:
    // a click more would land in the fade.
    click_into(640, 420, "room_level_beginning_1", 40s, 12s);
    ASSERT_FALSE(HasFailure());

    // The level started: pick the skin (normal mode), then drag the crystal up the road to
    // the continue button in short strokes, as a finger would: the crystal follows the
    // pointer's travel while the button is held, and a busy machine may run a stroke's first
    // or last motion in the frame of its press or release, where it moves nothing. The road
    // runs on above the button, so a stroke too many still meets the button first.
    const std::size_t before = rooms().size();
    click(790, 622);
    bool next_room = false;
    for (int stroke = 0; stroke < 8 && !next_room && running(game); ++stroke) {
        std::string drag = "mousemove " + screen_x(600) + " " + screen_y(600) +
                           " sleep 0.15 mousedown 1 sleep 0.15";
        for (int i = 1; i <= 20; ++i)
            drag += " mousemove " + screen_x(600 + 0.5 * i) + " " + screen_y(600 - 15 * i) +
                    " sleep 0.03";
        xdo(drag + " sleep 0.15 mouseup 1");
        next_room = wait_for_room(before, "room_level_beginning_2", 500ms);
    }
    EXPECT_TRUE(next_room) << "the crystal did not reach the next room:\n" << log();
    EXPECT_TRUE(running(game)) << log();
    const bool software = std::string(GetParam()) == "software";
    // The software renderer's frames reach the screen without a GL driver loaded for them.
    if (software) {
        std::ifstream maps("/proc/" + std::to_string(game) + "/maps");
        for (std::string line; std::getline(maps, line);)
            EXPECT_EQ(line.find("_dri.so"), std::string::npos) << line;
    }
    // Closed, the game keeps the run played in its window; played again headless from that
    // file alone, it goes the same way frame by frame, into the second room.
    stop(game);
    game = -1;
    const fs::path replay =
        dir / "data" / "crystalroad" / "crystal-road" / "replays" / "run-1.replay";
    ASSERT_TRUE(fs::exists(replay)) << log();
    fs::create_directories(dir / "headless");
    auto s = test::expect_plays_as_recorded(replay, (dir / "headless").string());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->world().room().name, "room_level_beginning_2");
}

// A window resized again and again shows its frame whole at each size: no part of an earlier
// size stays behind, also where only the changed parts of frames are drawn.
TEST_P(RealWindowOn, AResizedWindowShowsNothingOfEarlierSizes) {
    if (!start_xvfb()) GTEST_SKIP() << "Xvfb (or xdotool) cannot start here: no real window";
    ASSERT_TRUE(start_game({"--room", "room_choose_choose"}))
        << "no game binary in " << CRYSTAL_BIN_DIR;
    ASSERT_TRUE(wait_for_room(0, "room_choose_choose", 30s)) << log();
    const std::string wid = game_window();
    ASSERT_FALSE(wid.empty()) << "no game window";
    xdo("mousemove 1590 890");  // the pointer's crystal out of the way
    for (const char* size : {"900 500", "700 400", "1300 800", "640 360", "1000 600", "800 450"}) {
        xdo("windowsize " + wid + " " + size);
        std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(running(game)) << log();
    std::string geo;
    auto value = [&](const std::string& key) {
        const auto p = geo.find(key + "=");
        return p == std::string::npos ? 0 : std::stoi(geo.substr(p + key.size() + 1));
    };
    ASSERT_TRUE(poll_until(
        [&] {
            geo = xdo("getwindowgeometry --shell " + wid);
            return value("WIDTH") == 800 && value("HEIGHT") == 450;
        },
        10s))
        << geo;
    const int x = value("X"), y = value("Y"), w = value("WIDTH"), h = value("HEIGHT");
    // The top of the menu holds still (its buttons bob lower down). Read once it has settled,
    // then have the window drawn whole once more by hiding and showing it: what it shows then
    // must be what it showed.
    const fs::path screen = fb_dir() / "Xvfb_screen0";
    auto band = [&] { return screen_pixels(screen, x, y, w, h * 3 / 10); };
    std::vector<std::uint32_t> before;
    ASSERT_TRUE(poll_until(
        [&] {
            const auto a = band();
            std::this_thread::sleep_for(400ms);
            before = band();
            return !before.empty() && a == before;
        },
        20s))
        << "the window never settled";
    xdo("windowunmap --sync " + wid);
    xdo("windowmap --sync " + wid);
    std::vector<std::uint32_t> after;
    // A busy machine may take a while to draw again; a stale band never turns right.
    poll_until(
        [&] {
            after = band();
            return after == before;
        },
        10s);
    ASSERT_EQ(before.size(), after.size());
    long differ = 0;
    for (std::size_t i = 0; i < before.size(); ++i) differ += before[i] != after[i];
    EXPECT_EQ(differ, 0) << "of " << before.size() << " pixels";
    EXPECT_TRUE(running(game)) << log();
}

}  // namespace
