// The init entities of the dark courses: each builds one room's road at its creation from the
// tutorial's kinds, with origin's swaying pieces and turning bar and a cloud of the sky level;
// no stages.

#include <utility>
#include <vector>

#include "challenges/dark.h"
#include "levels/beginning/level.h"
#include "levels/origin/level.h"
#include "levels/origin/roads.h"
#include "levels/scheme.h"
#include "levels/sky/bubbles.h"
#include "state/audio.h"

namespace challenges {

using levels::make;
using levels::road_beginning_2;
using levels::road_beginning_3;
using levels::road_beginning_4;
using levels::road_beginning_5;
using levels::road_beginning_6;
using levels::road_beginning_7;
using levels::road_beginning_8;
using levels::road_beginning_9;

namespace {

struct dark_init : levels::level_init {
    dark_init(std::vector<levels::Action> pieces, const char* track)
        : pieces(std::move(pieces)), track(track) {}
    std::vector<levels::Action> pieces;
    const char* track;
    void on_create() override {
        visible = false;
        if (track) state::play_music(world(), track, true);  // gated by `music`
        perform(pieces);
    }
};

}  // namespace

// Two plain slabs with a windmill turning in the gap between them.
struct init_dark_1_1 : dark_init {
    init_dark_1_1()
        : dark_init({make<road_beginning_2>(435, 20).scale(4, 3),
                     make<road_beginning_2>(435, 520).scale(4, 3),
                     make<levels::road_beginning_4>(635, 420).scale(1.2, 1.2)},
                    "m_beginning") {}
};
CRYSTAL_KIND(init_dark_1_1, levels::level_init);

// The tutorial's hook with its bottom corner turned to cloud: down the left it ends in cloud
// that no crystal stands on without a bubble. The way is right, down the short column and over
// the windmill onto the bottom bar; the arrow tile on the top bar says so.
struct init_dark_1_2 : dark_init {
    init_dark_1_2()
        : dark_init({make<road_beginning_2>(325, 20).scale(6.8, 1.5),
                     make<road_beginning_2>(145, 20).scale(1.8, 5.2),
                     make<road_beginning_2>(885, 170).scale(1.2, 2.1),
                     make<road_beginning_2>(385, 540).scale(6.2, 1.5),
                     make<road_beginning_4>(945, 460).scale(1.2, 1.2),
                     make<road_beginning_5>(760, 95).scale(1.2, 1.2),
                     make<levels::road_sky_cloud_1>(145, 540).scale(2.4, 1.5)},
                    nullptr) {}
};
CRYSTAL_KIND(init_dark_1_2, levels::level_init);

// Up from the start on the sliding piece, across to the column, along the top to the exit.
struct init_dark_1_3 : dark_init {
    init_dark_1_3()
        : dark_init({make<road_beginning_2>(560, 560).scale(1.4, 1.2),
                     make<road_beginning_3>(560, 450).scale(1.8, 1.2),
                     make<road_beginning_2>(250, 300).scale(2.2, 1.8),
                     make<road_beginning_2>(250, 80).scale(1.2, 2.2),
                     make<road_beginning_5>(310, 200).scale(1.5, 1.5),
                     make<road_beginning_2>(370, 80).scale(5, 1)},
                    nullptr) {}
};
CRYSTAL_KIND(init_dark_1_3, levels::level_init);

// Origin's swaying stack, climbed in the dark: each piece above comes into sight as it sways
// over the one the crystal stands on.
struct init_dark_2_1 : dark_init {
    init_dark_2_1()
        : dark_init({make<road_beginning_2>(525, 40).scale(2.2, 2),
                     make<levels::road_origin_1>(493, 240).scale(1.8, 1),
                     make<levels::road_origin_1>(534, 340).scale(1.8, 1),
                     make<levels::road_origin_1>(545, 440).scale(1.8, 1),
                     make<road_beginning_2>(290, 540).scale(1.5, 1.7),
                     make<road_beginning_2>(835, 540).scale(1.5, 1.7),
                     make<levels::road_origin_1>(550, 540).scale(1.5, 1.7)},
                    "m_origin") {}
};
CRYSTAL_KIND(init_dark_2_1, levels::level_init);

// Along the top, over the turning bar down the right side, and back along the bottom on the
// drifting disc to the corner.
struct init_dark_3_1 : dark_init {
    init_dark_3_1()
        : dark_init(
              {make<road_beginning_8>(40, 120).scale(1.6, 1.2),
               make<road_beginning_2>(200, 150).scale(3.2, 0.6), make<road_beginning_6>(600, 180),
               make<road_beginning_2>(680, 150).scale(3, 0.6),
               make<road_beginning_2>(980, 120).scale(1.2, 1.2),
               make<levels::road_origin_4>(1040, 360),
               make<road_beginning_2>(980, 480).scale(1.2, 1.2),
               make<road_beginning_2>(640, 540).scale(3.4, 0.6),
               make<road_beginning_7>(300, 570).scale(1.3, 1.3),
               make<road_beginning_2>(0, 540).scale(2.8, 1.2)},
              "m_ball") {}
};
CRYSTAL_KIND(init_dark_3_1, levels::level_init);

// A narrow winding way from the top right to the end in the bottom left corner: zigzags, a
// wheel, a column and the disc that drifts over the gap on the left.
struct init_dark_3_2 : dark_init {
    init_dark_3_2()
        : dark_init(
              {make<road_beginning_8>(980, 40).scale(1.4, 1.2),
               make<road_beginning_2>(700, 80).scale(2.8, 0.5),
               make<road_beginning_2>(700, 130).scale(0.5, 2.2),
               make<road_beginning_2>(750, 300).scale(2.5, 0.5),
               make<road_beginning_2>(950, 350).scale(0.5, 1.9),
               make<road_beginning_2>(620, 540).scale(3.8, 0.5), make<road_beginning_6>(530, 565),
               make<road_beginning_2>(340, 540).scale(1, 0.5),
               make<road_beginning_2>(340, 300).scale(0.5, 2.4),
               make<road_beginning_2>(250, 250).scale(1.4, 0.5),
               make<road_beginning_9>(30, 275).scale(1.3, 1.3),
               make<road_beginning_2>(0, 200).scale(0.8, 1.6),
               make<road_beginning_2>(0, 360).scale(0.8, 2.2),
               make<road_beginning_2>(0, 580).scale(1.2, 1), make<end_dark>(40, 640)},
              nullptr) {}
};
CRYSTAL_KIND(init_dark_3_2, levels::level_init);

}  // namespace challenges
