// The origin level's init entities: each builds its room's road at creation; two of them then
// wait for the room's three switches to open a bridge or bring out the fragment.

#include <functional>
#include <utility>
#include <vector>

#include "levels/origin/init.h"

#include "levels/origin/level.h"
#include "levels/scheme.h"
#include "state/game_state.h"

namespace levels {

namespace {

constexpr double switches_needed = 3;

// Arms timer n of the piece in handle h with 1 frame: how a waiting piece is told its route.
Action tell(const char* h, int n) {
    return call([h, n](level_init& self) {
        if (engine::Entity* e = self.handle(h)) e->timers[n] = 1;
    });
}

}  // namespace

origin_init::origin_init(std::vector<Action> pieces, bool music, std::vector<Action> on_switches)
    : pieces(std::move(pieces)), music(music), on_switches(std::move(on_switches)) {}

void origin_init::on_create() {
    if (music) start_level_music(world(), "origin");
    perform(pieces);
    if (!on_switches.empty()) timers[0] = 1;
}

void origin_init::on_timer(int n) {
    if (n != 0) return;
    if (state::g().kaiguan < switches_needed) {
        timers[0] = 1;
        return;
    }
    perform(on_switches);
}

std::vector<Action> origin_ladder() {
    return {make<road_beginning_2>(590, 80).scale(1, 1.3),
            make<road_beginning_2>(590, 510).scale(1, 1.3),
            make<road_beginning_2>(440, 210).scale(4, 0.6),
            make<road_beginning_2>(440, 330).scale(4, 0.6),
            make<road_beginning_2>(440, 450).scale(4, 0.6),
            make<road_beginning_2>(590, 270).scale(1, 0.6),
            make<road_beginning_2>(590, 390).scale(1, 0.6),
            make<origin_kaiguan>(520, 240),
            make<origin_kaiguan>(760, 360),
            make<origin_kaiguan>(520, 480)};
}

// The swaying stack: three travelling pieces between the top and the bottom row.
struct origin_init_1 : origin_init {
    origin_init_1()
        : origin_init({make<road_beginning_2>(525, 40).scale(2.2, 2),
                       make<road_origin_1>(493, 240).scale(1.8, 1),
                       make<road_origin_1>(534, 340).scale(1.8, 1),
                       make<road_origin_1>(545, 440).scale(1.8, 1),
                       make<road_beginning_2>(290, 540).scale(1.5, 1.7),
                       make<road_beginning_2>(835, 540).scale(1.5, 1.7),
                       make<road_origin_1>(550, 540).scale(1.5, 1.7)},
                      true) {}
};
CRYSTAL_KIND(origin_init_1, level_init);

// The elevator on the left, the top bar, and two travelling pieces either side of the column.
struct origin_init_2 : origin_init {
    origin_init_2()
        : origin_init(
              {make<road_beginning_2>(240, 540).scale(1.8, 1.2),
               make<road_origin_3>(240, 460).scale(1, 1.2),
               make<road_beginning_2>(240, 80).scale(5.2, 1),
               make<road_beginning_2>(590, 180).scale(1, 2), make<road_origin_6>(490, 260).as("a"),
               tell("a", 0), make<road_origin_6>(780, 260).scale(1.2, 1.2).as("b"), tell("b", 1),
               make<road_beginning_2>(590, 560).scale(3.4, 1.2),
               make<road_beginning_2>(830, 440).scale(1, 1.2)},
              false) {}
};
CRYSTAL_KIND(origin_init_2, level_init);

// Four pieces round an island; the bridge from the bottom piece comes with the third switch.
struct origin_init_3 : origin_init {
    origin_init_3()
        : origin_init({make<road_beginning_2>(590, 540).scale(1, 1.2),
                       make<road_origin_6>(850, 150).as("a"), tell("a", 2),
                       make<road_beginning_2>(230, 310).scale(1.2, 1),
                       make<road_beginning_2>(930, 310).scale(1.2, 1),
                       make<road_beginning_2>(580, 60).scale(1.2, 1),
                       make<road_beginning_2>(580, 310).scale(1.2, 1)},
                      false, {make<road_beginning_2>(590, 410).scale(1, 1.3)}) {}
};
CRYSTAL_KIND(origin_init_3, level_init);

// The ladder with a switch on each rung; the fragment comes out in its middle.
struct origin_init_4 : origin_init {
    origin_init_4() : origin_init(origin_ladder(), false, {make<suipian_origin>(640, 360)}) {}
};
CRYSTAL_KIND(origin_init_4, level_init);

}  // namespace levels
