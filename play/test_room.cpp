// The road of the room for trying the crystal out (`room_test`), reachable only with --room.

#include "engine/color.h"
#include "play/level.h"
#include "play/road.h"

namespace play {

struct road_test : road {
    void on_create() override {
        frame_speed = 0;
        tint = engine::hsv(125, 255, 255);
    }
};
CRYSTAL_KIND(road_test, road, "spr_road_test");

// Cloud road for trying the bubble: it carries the crystal only while the bubble is on.
struct road_cloud_test : road_cloud {
    void on_create() override {
        frame_speed = 0;
        tint = engine::hsv(150, 90, 255);
        alpha = 0.8;
    }
};
CRYSTAL_KIND(road_cloud_test, road_cloud, "spr_road_test");

// The room stands among the menus in room order; only its entry is registered here.
const CourseRegistrar test_room_entry([] {
    return Course{0, {{}, {{"room_test", 620, 530, Entry::When::always}}, {}}};
});

}  // namespace play
