#pragma once
// The starry sky maze, which the speed challenge's first course replays: screens whose exits
// name the screen they lead to, the init entity base that builds them, and the exits.
//
// A course gives the base its own screen table and its own exit kinds:
//
//   std::span<const MazeItem> course_screen(int n) {
//       return n == 3 ? std::span<const MazeItem>(course_screen_3) : starrysky_screen(n);
//   }
//   struct challenge_speed_1 : starrysky_maze {
//       challenge_speed_1()
//           : starrysky_maze(course_screen, {&engine::kind_info<next_speed>(),
//                                            &engine::kind_info<next_speed_paopao>()}) {}
//   };
//   struct next_speed : maze_exit {
//       next_speed() : maze_exit(false, engine::kind_info<challenge_speed_1>()) {}
//   };

#include <span>
#include <vector>

#include "engine/world.h"
#include "levels/scheme.h"
#include "play/road.h"

namespace levels {

// One thing a screen makes: a kind at a place, or an exit that the maze makes of its own exit
// kinds, so a course that replays a screen gets its own exits on it.
struct MazeItem {
    enum class Role { thing, exit, bubble_exit };
    Role role = Role::thing;
    const engine::KindInfo* kind = nullptr;  // things only
    double x = 0, y = 0;
    double sx = 0, sy = 0;       // 0: the kind keeps its own scale
    int to = 0;                  // exits: the screen they lead to
    bool seen = true;            // false: made but not drawn
    bool until_diamond = false;  // made only while the run has not taken the diamond

    MazeItem unseen() const;
    MazeItem scaled(double h, double v) const;
    MazeItem while_no_diamond() const;
};

// Kind K at (x, y), with scales when given.
template <class K>
MazeItem put(double x, double y, double sx = 0, double sy = 0) {
    MazeItem m;
    m.kind = &engine::kind_info<K>();
    m.x = x;
    m.y = y;
    m.sx = sx;
    m.sy = sy;
    return m;
}
// An exit to `screen` that works only without a bubble, or only inside one.
MazeItem exit_to(int screen, double x, double y);
MazeItem bubble_exit_to(int screen, double x, double y);

// What screen n of a maze makes; empty for a number that is no screen.
using MazeScreens = std::span<const MazeItem> (*)(int screen);

// The init entity of a maze: at creation screen 0 and no key, the level's music once, and the
// first build a frame later. Timer 1 builds the screen that `starrysky_road` names.
struct starrysky_maze : level_init {
    struct Exits {
        const engine::KindInfo* walk;    // works only without a bubble
        const engine::KindInfo* bubble;  // works only inside one
    };
    starrysky_maze(MazeScreens screens, Exits exits) : screens_(screens), exits_(exits) {}

    void on_create() override;
    void on_timer(int n) override;

  private:
    void build();
    MazeScreens screens_;
    Exits exits_;
    std::vector<engine::EntityId> made_;  // what the last build made, to go with the next one
};

// An exit: on its first touch by the crystal, in its bubble state, it moves the maze to screen
// `chuansong` and arms the build of its maze (the init entity of kind `maze`) a frame later.
// The crystal stays where it is: the next screen covers that spot with road.
struct maze_exit : play::button_next_parents {
    maze_exit(bool in_bubble, const engine::KindInfo& maze) : in_bubble(in_bubble), maze(maze) {}
    const bool in_bubble;
    const engine::KindInfo& maze;
    double chuansong = 0;
    double a = 0;  // 1 once it has fired

    void on_create() override;
    void on_overlap(engine::Entity& other) override;
    void describe(engine::Fields& f) override;
};

// The seven screens of the starry sky level (screens.cpp).
inline constexpr int starrysky_screens = 7;
std::span<const MazeItem> starrysky_screen(int n);

}  // namespace levels
