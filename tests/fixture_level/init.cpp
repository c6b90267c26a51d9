// The fixture level's init entity: starts the music and keeps the bridge coming and going,
// 60 frames standing and 30 gone, for as long as the room is played.

#include "levels/scheme.h"
#include "tests/fixture_level/level.h"

namespace levels {

namespace {

constexpr int bridge_stands = 60, bridge_gone = 30;

}  // namespace

struct fixture_init_1 : level_init {
    void on_create() override {
        start_level_music(world(), "fixture");
        lay_bridge();
    }
    // Not a stage chain: it never ends, as the room's own timetable.
    void on_timer(int n) override {
        if (n != 1) return;
        if (handle("bridge")) {
            perform(remove("bridge"));
            timers[1] = bridge_gone;
        } else {
            lay_bridge();
        }
    }

  private:
    void lay_bridge() {
        perform(make<road_fixture_2>(370, 320).scale(1.6, 0.8).as("bridge"));
        timers[1] = bridge_stands;
    }
};
CRYSTAL_KIND(fixture_init_1, level_init);

}  // namespace levels
