// Course 1 of the speed challenge: the starry sky maze at twice its pace, with exits of its own
// and its own screen 3: the top row broken by cloud between the end and the locks, the locks
// and bubble removers moved, the course's end in place of the level's, and no way to the
// secret screen.

#include <vector>

#include "challenges/speed.h"
#include "levels/sky/bubbles.h"
#include "levels/starrysky/level.h"
#include "levels/starrysky/maze.h"

namespace challenges {

using levels::MazeItem;
using levels::put;

struct challenge_speed_1;
struct next_speed;
struct next_speed_paopao;

namespace {

using road = levels::road_starrysky_1;
using cloud = levels::road_starrysky_cloud_1;
using remover = levels::sky_paopao_destroy;

template <class K>
bool is(const MazeItem& m) {
    return m.kind == &engine::kind_info<K>();
}

// The level's screen 3 without what the course changes, then the course's own.
std::vector<MazeItem> make_screen_3() {
    std::vector<MazeItem> s;
    for (const MazeItem& m : levels::starrysky_screen(3)) {
        const bool top_row = m.y == 40 && (is<road>(m) || is<cloud>(m));
        const bool secret = m.role == MazeItem::Role::exit && m.to == 6;
        if (top_row || secret || is<levels::lock_starrysky_2>(m) || is<remover>(m) ||
            is<levels::button_end_starrysky>(m))
            continue;
        s.push_back(m);
    }
    const MazeItem own[] = {
        put<road>(720, 40, 0.8, 0.8),
        put<cloud>(800, 40, 0.8, 0.8),
        put<road>(880, 40, 3.2, 0.8),
        put<levels::lock_starrysky_2>(1080, 80),
        put<levels::lock_starrysky_2>(1240, 80),
        put<remover>(960, 80),
        put<remover>(400, 680),
        put<end_speed>(760, 80),
    };
    s.insert(s.end(), std::begin(own), std::end(own));
    return s;
}

std::span<const MazeItem> course_screen(int n) {
    static const std::vector<MazeItem> screen_3 = make_screen_3();
    return n == 3 ? std::span<const MazeItem>(screen_3) : levels::starrysky_screen(n);
}

}  // namespace

struct challenge_speed_1 : levels::starrysky_maze {
    challenge_speed_1()
        : starrysky_maze(course_screen, {&engine::kind_info<next_speed>(),
                                         &engine::kind_info<next_speed_paopao>()}) {}
};
CRYSTAL_KIND(challenge_speed_1, levels::level_init);

struct next_speed : levels::maze_exit {
    next_speed() : maze_exit(false, engine::kind_info<challenge_speed_1>()) {}
};
CRYSTAL_KIND(next_speed, play::button_next_parents, "spr_next_starrysky");

struct next_speed_paopao : levels::maze_exit {
    next_speed_paopao() : maze_exit(true, engine::kind_info<challenge_speed_1>()) {}
};
CRYSTAL_KIND(next_speed_paopao, play::button_next_parents, "spr_next_starrysky_paopao");

}  // namespace challenges
