// The seven screens of the starry sky maze. Every exit stands on road that the screen it leads
// to also covers, so the crystal, which stays where it touched the exit, lands on road. Cloud
// road joins solid road only where a bubble is meant to carry the crystal on.
//
// The way through: screen 0 is the hub. Screen 1 gives a bubble, and lock 1 bars its way on to
// screen 3; key 1 lies on screen 2, behind the bridges and the cross, or over the cloud inside
// a bubble; screen 5, reached inside a bubble from screen 2, holds the diamond. Screen 3 is
// entered for good only through screen 1; its bubble leads to screen 4 and key 2, which opens
// the top row and the end. Screen 0's way to screen 3 ends in a pocket that only a bubble
// leaves.

#include <vector>

#include "levels/sky/bubbles.h"
#include "levels/starrysky/level.h"
#include "levels/starrysky/maze.h"

namespace levels {

namespace {

using road = road_starrysky_1;
using cloud = road_starrysky_cloud_1;
using bridge = road_starrysky_2;
using cross = road_starrysky_4;
using crumbling = road_starrysky_9;
using pickup = sky_paopao;
using remover = sky_paopao_destroy;

// The hub: a column the whole height, and a short row to each of three screens.
const std::vector<MazeItem>& screen_0() {
    static const std::vector<MazeItem> s = {
        put<road>(600, 0, 0.8, 7.2),    // the column, with the entry point
        put<road>(680, 0, 1.6, 0.8),    // to screen 1
        put<road>(440, 280, 1.6, 0.8),  // to screen 2
        put<road>(680, 560, 1.6, 0.8),  // to screen 3
        exit_to(1, 800, 40),           exit_to(2, 480, 320), exit_to(3, 800, 600),
    };
    return s;
}

// Down the entry column and the lift to the bottom row; the bubble waits at the foot of the
// locked column, and cloud leads on from it both ways.
const std::vector<MazeItem>& screen_1() {
    static const std::vector<MazeItem> s = {
        put<road>(760, 0, 0.8, 2.4),
        put<road>(840, 160, 2.4, 0.8),
        put<road_starrysky_3>(1000, 220, 0.8, 0.8),  // the lift, down into the right column
        put<road>(960, 400, 1.2, 2.4),
        put<road>(880, 320, 1.2, 0.8),  // a ledge off the lift, with the needle
        put<road>(520, 560, 4.8, 0.8),
        // the locked column: its exit stands at its very top, so that no crystal touching it
        // lands next to screen 3's way to screen 2
        put<road>(520, 364, 0.8, 1.96),
        put<cloud>(360, 320, 1.6, 0.8),
        put<cloud>(820, 440, 0.8, 1.2),
        exit_to(3, 560, 360),
        bubble_exit_to(3, 400, 360),
        bubble_exit_to(2, 860, 520),
        put<pickup>(560, 520),
        put<remover>(940, 360),
        put<lock_starrysky_1>(560, 440),
    };
    return s;
}

// Three rows joined by two blinking bridges; the top row is broken by a cross, the middle one
// by cloud. Key 1 hangs below the top row's far end.
const std::vector<MazeItem>& screen_2() {
    static const std::vector<MazeItem> s = {
        put<road>(360, 60, 2.4, 1),     // the top row, up to the cross
        put<road>(360, 260, 2.4, 1.4),  // the middle row, with screen 0's way in
        put<road>(360, 480, 6.8, 1.4),  // the bottom row, with the bubbles' ways in
        put<bridge>(360, 80),           // top to middle
        put<bridge>(360, 360),          // middle to bottom
        put<road>(800, 60, 2.4, 1),     // the top row past the cross
        put<road>(880, 160, 0.8, 2.4),  // down to key 1
        put<cross>(700, 110, 1.2, 1.2),
        put<cloud>(600, 280, 2.8, 0.8),  // the middle row's cloud, to key 1 inside a bubble
        exit_to(0, 720, 600),
        bubble_exit_to(5, 720, 320),
        put<key_starrysky_1>(920, 320),
        put<remover>(400, 320),
    };
    return s;
}

// Across three crosses to the column that climbs to the top row and the end; the travelling
// cross rides down to the cloud that only a bubble crosses back to the pocket below.
const std::vector<MazeItem>& screen_3() {
    static const std::vector<MazeItem> s = {
        put<road>(720, 0, 0.8, 0.4),
        put<road>(720, 40, 4, 0.8),
        put<cloud>(1120, 40, 0.8, 0.8),
        put<road>(1120, 120, 0.8, 0.8),
        put<cross>(1160, 270),
        put<road>(1060, 340, 1.4, 1.2),
        put<cross>(980, 380),
        put<road>(840, 240, 0.8, 1.8),
        put<cross>(760, 380),
        put<road>(480, 340, 2, 0.8),
        put<road>(520, 280, 0.8, 0.6),
        put<cloud>(360, 320, 1.2, 0.8),
        put<cloud>(360, 400, 0.8, 1.6),
        put<road_starrysky_5>(1160, 420),
        put<road>(1080, 640, 1.2, 0.8),
        put<cloud>(840, 640, 2.4, 0.8),
        put<road>(600, 480, 0.8, 1.6),
        put<road>(680, 560, 1.6, 0.8),
        put<road>(680, 640, 1.6, 0.8),
        exit_to(2, 560, 320),
        exit_to(0, 640, 520),
        // Narrow, so that a crystal touching it stands over the secret screen's column; tall,
        // down into the small top piece, so that a crystal 6 px off the way up it touches it too.
        exit_to(6, 760, -19).scaled(0.3, 2.5).unseen(),
        bubble_exit_to(4, 400, 520),
        put<pickup>(880, 280),
        put<remover>(800, 680),
        put<remover>(880, 80),
        put<lock_starrysky_2>(960, 80),
        put<lock_starrysky_2>(1160, 80),
        put<button_end_starrysky>(760, 80),
    };
    return s;
}

// Reached and left only inside a bubble. Up the travelling cross to key 2, or up the cloud
// between two needles; then over two crosses to the way out.
const std::vector<MazeItem>& screen_4() {
    static const std::vector<MazeItem> s = {
        put<road>(120, 480, 4, 0.8),       // the landing row
        put<road>(120, 160, 4, 0.8),       // key 2's row
        put<road>(680, 160, 3.6, 0.8),     // on past the first cross
        put<road>(960, 320, 1.6, 2.4),     // the way out, below the fast cross
        put<cloud>(120, 240, 0.8, 2.4),    // the way round, between two needles
        put<road_starrysky_7>(440, 520),   // the way up
        put<cross>(600, 200),              // on from key 2's row
        put<road_starrysky_6>(1000, 280),  // down to the way out
        bubble_exit_to(1, 1020, 500),
        put<key_starrysky_2>(420, 200),
        put<remover>(160, 520),
        put<remover>(160, 200),
    };
    return s;
}

// The diamond's screen: down the travelling cross to the bottom row, up one crumbling trail to
// the diamond, back down the other.
std::vector<MazeItem> make_screen_5() {
    std::vector<MazeItem> s = {
        put<road>(640, 280, 1.6, 0.8),  // the landing
        put<road_starrysky_8>(720, 320),
        put<road>(680, 640, 3.2, 0.8),  // the bottom row, under the travelling cross
        put<road>(160, 640, 5.2, 0.8),  // and on to the trails
        put<road>(880, 480, 1.2, 1.6),  // the way out
        put<road>(160, 120, 0.8, 0.8),  // the diamond's corner
    };
    auto trail = [&](double x, double y) { s.push_back(put<crumbling>(x, y, 0.4, 0.4)); };
    // up from the bottom row, a step right, up, a step back, up to the diamond's corner
    for (double y = 600; y >= 440; y -= 40) trail(160, y);
    for (double x = 200; x <= 320; x += 40) trail(x, 440);
    for (double y = 400; y >= 280; y -= 40) trail(320, y);
    for (double x = 280; x >= 240; x -= 40) trail(x, 280);
    for (double y = 240; y >= 160; y -= 40) trail(240, y);
    // out along the bottom to the left edge, up it, and in to the diamond's corner
    for (double x = 120; x >= 0; x -= 40) trail(x, 640);
    for (double y = 600; y >= 160; y -= 40) trail(0, y);
    for (double x = 40; x <= 120; x += 40) trail(x, 160);
    s.push_back(bubble_exit_to(2, 940, 540));
    s.push_back(put<game_diamond_starrysky>(200, 160).while_no_diamond());
    return s;
}

const std::vector<MazeItem>& screen_5() {
    static const std::vector<MazeItem> s = make_screen_5();
    return s;
}

// The secret screen, behind the hidden exit above screen 3's end.
const std::vector<MazeItem>& screen_6() {
    static const std::vector<MazeItem> s = {
        put<road>(750, 0, 1, 7.2),
        put<starrysky_design>(450, 360),
        put<suipian_starrysky>(800, 360),
        put<button_end_starrysky>(800, 680),
    };
    return s;
}

}  // namespace

std::span<const MazeItem> starrysky_screen(int n) {
    using Table = const std::vector<MazeItem>& (*)();
    static constexpr Table screens[] = {screen_0, screen_1, screen_2, screen_3,
                                        screen_4, screen_5, screen_6};
    if (n < 0 || n >= starrysky_screens) return {};
    return screens[n]();
}

}  // namespace levels
