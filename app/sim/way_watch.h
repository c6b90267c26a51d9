#pragma once
// What the runner watches so that a route proves a level fair to a hand: the crystal set off
// its planned line for a whole room (a nudge), and the way it went between two frames, which
// the game's road test, made once a frame, never sees.

#include <map>
#include <string>
#include <vector>

#include "engine/entity.h"

namespace engine {
class World;
}

namespace sim {

class WayWatch {
  public:
    WayWatch(double nudge_x, double nudge_y) : nudge_x_(nudge_x), nudge_y_(nudge_y) {}

    // Before a frame: the practice crystal sits under the pointer, so its nudge is the
    // pointer's; `after_frame` takes it back.
    void before_frame(engine::World& w);
    // After a frame: nudges a player crystal the frame made, then checks the line from the
    // crystal's last place to its new one against the road as it moved in between.
    void after_frame(engine::World& w, long frame);

    // "frame F in ROOM: ..." for every frame whose line left the road.
    const std::vector<std::string>& gap_crossings() const { return gaps_; }

  private:
    struct Pose {
        double x, y, sx, sy, angle;
    };
    void check_line(engine::World& w, engine::Entity& crystal, long frame);
    void keep_road(engine::World& w);

    double nudge_x_, nudge_y_;
    bool pointer_nudged_ = false;
    engine::EntityId nudged_ = -1;   // the player crystal already set off its line
    engine::EntityId watched_ = -1;  // the crystal whose last place is kept
    double last_x_ = 0, last_y_ = 0;
    std::map<engine::EntityId, Pose> road_;  // walkable pieces as the last frame left them
    std::vector<std::string> gaps_;
};

}  // namespace sim
