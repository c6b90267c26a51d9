// The real game in a real window: under Xvfb the `crystal` binary is clicked through the splash,
// the title, the main menu, the level select and the `beginning` card with real pointer events
// (xdotool), a skin is confirmed, and the screen, read from Xvfb's frame buffer file, shows each
// step. Skips only where Xvfb (or xdotool) cannot start.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
        std::this_thread::sleep_for(100ms);
    }
    return ok();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The screen as Xvfb keeps it in its frame buffer file (XWD format, big-endian header).
struct Screen {
    std::vector<unsigned char> data;
    std::uint32_t width = 0, height = 0, bytes_per_line = 0, bpp = 0, byte_order = 0;
    std::uint32_t masks[3] = {};
    std::size_t pixels = 0;

    static std::optional<Screen> read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        Screen s;
        s.data.assign(std::istreambuf_iterator<char>(in), {});
        if (s.data.size() < 100) return std::nullopt;
        auto word = [&](int i) {
            const unsigned char* p = s.data.data() + i * 4;
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                   std::uint32_t(p[2]) << 8 | p[3];
        };
        const std::uint32_t header = word(0);
        s.width = word(4);
        s.height = word(5);
        s.byte_order = word(7);
        s.bpp = word(11);
        s.bytes_per_line = word(12);
        s.masks[0] = word(14);
        s.masks[1] = word(15);
        s.masks[2] = word(16);
        const std::uint32_t ncolors = word(19);
        s.pixels = header + ncolors * 12;
        if (s.bpp != 32 || s.pixels + std::size_t(s.bytes_per_line) * s.height > s.data.size())
            return std::nullopt;
        return s;
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = data.data() + pixels + std::size_t(y) * bytes_per_line + x * 4;
        const std::uint32_t v = byte_order == 0
                                    ? (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                       std::uint32_t(p[1]) << 8 | p[0])
                                    : (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                       std::uint32_t(p[2]) << 8 | p[3]);
        auto channel = [&](std::uint32_t m) {
            if (!m) return 0;
            int shift = 0;
            while (!((m >> shift) & 1)) ++shift;
            return int((v & m) >> shift);
        };
        return {channel(masks[0]), channel(masks[1]), channel(masks[2])};
    }
};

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
        fs::create_directories(dir / "fb");
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        stop(game);
        stop(xvfb);
        fs::remove_all(dir);
    }

    bool start_xvfb() {
        if (run("command -v Xvfb").empty() || run("command -v xdotool").empty()) return false;
        for (int n = 91; n < 131; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display = ":" + std::to_string(n);
            xvfb = spawn({"Xvfb", display, "-screen", "0", "1600x900x24", "-fbdir",
                          (dir / "fb").string(), "-nolisten", "tcp"},
                         {}, (dir / "xvfb.log").string());
            const bool up = poll_until(
                [&] {
                    return !running(xvfb) || fs::exists("/tmp/.X11-unix/X" + std::to_string(n));
                },
                10s);
            if (up && running(xvfb)) return true;
            stop(xvfb);
            xvfb = -1;
        }
        return false;
    }

    std::string xdo(const std::string& args) {
        return run("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
    }
    std::optional<Screen> screen() { return Screen::read((dir / "fb" / "Xvfb_screen0").string()); }
    // The colour at room coordinates of the game's field.
    Rgb pixel(double rx, double ry) {
        auto s = screen();
        if (!s) return {};
        const int x = win_x + static_cast<int>(rx * scale),
                  y = win_y + static_cast<int>(ry * scale);
        if (x < 0 || y < 0 || x >= int(s->width) || y >= int(s->height)) return {};
        return s->at(x, y);
    }
    void click(double rx, double ry) {
        xdo("mousemove --sync " + std::to_string(win_x + int(rx * scale)) + " " +
            std::to_string(win_y + int(ry * scale)) + " click 1");
    }
    // Clicks at (rx, ry) until `ok` holds, waiting a little between clicks.
    bool click_until(double rx, double ry, const std::function<bool()>& ok,
                     std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            click(rx, ry);
            if (poll_until(ok, 1500ms)) return true;
        }
        return false;
    }
    std::string where(double rx, double ry) {
        const Rgb c = pixel(rx, ry);
        return "pixel at (" + std::to_string(int(rx)) + "," + std::to_string(int(ry)) + ") is " +
               std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
               "; game log: " + run("tail -c 600 " + (dir / "game.log").string());
    }
};

// The menu backdrop at hue 108 to 110 is green.
bool green(Rgb c) {
    return c.g > 120 && c.g > c.r + 60 && c.g > c.b + 20;
}

TEST_F(RealWindow, ClicksFromTheSplashIntoTheFirstLevelRoomAndConfirmsASkin) {
    if (!start_xvfb()) GTEST_SKIP() << "Xvfb (or xdotool) cannot start here: no real window";
    const std::string bin = std::string(CRYSTAL_BIN_DIR) + "/crystal";
    ASSERT_TRUE(fs::exists(bin)) << bin;
    game = spawn({bin},
                 {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                  "HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
                  "ASAN_OPTIONS=detect_leaks=0"},
                 (dir / "game.log").string());

    std::string wid;
    ASSERT_TRUE(poll_until(
        [&] {
            wid = xdo("search --onlyvisible --pid " + std::to_string(game));
            return !wid.empty() || !running(game);
        },
        30s))
        << "no game window";
    ASSERT_TRUE(running(game)) << run("cat " + (dir / "game.log").string());
    wid = wid.substr(0, wid.find('\n'));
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
    ASSERT_TRUE(poll_until([&] { return screen().has_value(); }, 10s));

    // Splash, then title: a click skips the splash; the title's click leads to the main menu.
    ASSERT_TRUE(click_until(
        640, 560, [&] { return green(pixel(40, 300)); }, 40s))
        << "main menu not reached: " << where(40, 300);
    // The main menu's map button (关卡) stands at (640, 338); the level select shows the
    // beginning card's light sky at (640, 250), where the menu has the dark button face.
    auto level_select = [&] {
        const Rgb c = pixel(600, 250);
        return c.b > 200 && c.g > 170 && c.r > 90;
    };
    ASSERT_FALSE(level_select());
    ASSERT_TRUE(click_until(640, 320, level_select, 20s)) << "level select: " << where(600, 250);
    // The beginning card (card 0 on a fresh save); after the 120-frame fade the first room
    // shows the skin picker: its dark veil and the green easy button left of its label.
    auto picker = [&] {
        const Rgb veil = pixel(40, 400), ok = pixel(385, 622);
        return veil.r + veil.g + veil.b < 150 && ok.g > 150 && ok.g > ok.r + 50;
    };
    std::this_thread::sleep_for(1500ms);  // the card's entry change and decorations
    click(640, 420);
    ASSERT_TRUE(poll_until(picker, 30s)) << "skin picker: " << where(385, 622);
    // Confirm the crystal with the easy button: the picker leaves, the room plays on.
    ASSERT_TRUE(click_until(
        385, 622, [&] { return !picker(); }, 15s))
        << "confirm: " << where(385, 622);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(picker()) << "no confirm button left";
    EXPECT_TRUE(running(game)) << run("cat " + (dir / "game.log").string());
    run("DISPLAY=" + display + " import -window root " + (dir / "last.png").string() +
        " 2>/dev/null");
}

}  // namespace
