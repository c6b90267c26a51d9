// How the level rooms read to a player, checked on rendered frames and in the world: the
// practice crystal is as easy to find as the play crystal, a pickup's shards settle below the
// road as a faint glint while a death's stay, and a frozen checkpoint room shows its picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/crystal.h"
#include "play/practice.h"
#include "tests/game/sim_fixture.h"
#include "tests/platform/pictures.h"

namespace {

using engine::Rgb;

pictures::Image shot(sim::Sim& s, const std::string& name) {
    const std::string dir = std::string(CRYSTAL_BIN_DIR) + "/test-output/game";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/" + name + ".png";
    EXPECT_TRUE(s.screenshot(png));
    return pictures::load_png(png);
}

int brightness(Rgb c) {
    return c.r + c.g + c.b;
}

// The practice crystal's ring (radius 24 around it, ticks on its four axes) is white on the road
// and a saturated red off it, on the origin practice room's night as on its road; its picture is
// drawn half as large again as its hit area, which stays the play crystal's.
TEST(LevelLooks, ThePracticeCrystalShowsARingWhiteOnTheRoadAndRedOffIt) {
    struct Spot {
        const char* where;
        double x, y;
        bool on_road;
    };
    const Spot spots[] = {{"on the road", 640, 340, true},
                          {"on the night", 300, 120, false},
                          {"on the night low down", 520, 470, false}};
    for (const Spot& p : spots) {
        test::SaveDir dir;
        auto s = test::level_room(dir, "room_level_origin_trymode_1", 2);
        s->world().input().move(p.x, p.y);
        s->run_until(4);
        const auto* c = s->world().first<play::game_crystal_trymode>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->on_road(), p.on_road) << p.where;
        const pictures::Image img = shot(*s, std::string("practice_") + (p.on_road ? "on" : "off"));
        const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
        const Rgb ring = img.at(cx + 17, cy + 17), tick = img.at(cx, cy - 28);
        if (p.on_road) {
            EXPECT_GT(brightness(ring), 3 * 235) << p.where << ": white ring " << ring;
        } else {
            EXPECT_GT(ring.r, 200) << p.where << ": red ring " << ring;
            EXPECT_LT(ring.g, 110) << ring;
            EXPECT_GT(tick.r, 200) << p.where << ": red tick " << tick;
            // The white edge keeps the red apart from any backdrop.
            EXPECT_GT(brightness(img.at(cx + 18, cy + 18)), 3 * 200) << img.at(cx + 18, cy + 18);
        }
        // The picture: drawn larger than the hit area (14 px from the centre to the top point).
        bool big = false;
        for (const auto& cmd : s->world().draw_list().commands)
            if (const auto* sd = std::get_if<engine::SpriteDraw>(&cmd))
                if (sd->sprite == c->sprite())
                    big = sd->sx == play::game_crystal_trymode::drawn_scale && sd->tint == c->tint;
        EXPECT_TRUE(big) << p.where;
        EXPECT_EQ(c->sx, 1) << "the hit area keeps its size";
    }
}

// A diamond's and a checkpoint's shards sink below the road and fade to a glint within two
// seconds; a death's shards stay bright above it.
TEST(LevelLooks, PickupShardsSettleFaintBelowTheRoadWhileDeathShardsStay) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_4", 1);
    s->run_until(5);
    auto* marker = test::first(*s, "button_save");
    ASSERT_NE(marker, nullptr);
    test::put_crystal(*s, marker->x, marker->y);
    s->run_until(7);
    ASSERT_EQ(test::count(*s, "crystal_suipian_1"), 1) << "the checkpoint's burst";
    s->run_until(7 + 60);
    for (int i = 1; i <= 5; ++i) {
        const std::string k = "crystal_suipian_" + std::to_string(i);
        const engine::Entity* e = test::first(*s, k.c_str());
        ASSERT_NE(e, nullptr) << k << " stays for the room";
        EXPECT_GT(e->depth, 60) << k << ": behind the road's glow";
        EXPECT_LE(e->alpha, 0.25) << k;
        EXPECT_GT(e->alpha, 0.05) << k << ": still a glint";
        EXPECT_LT(e->sx, 1) << k;
    }
    play::kill_crystal(s->world());
    s->run_until(7 + 60 + 40);
    int bright = 0;
    for (engine::Entity* e : s->world().each(test::kind("crystal_suipian_1")))
        if (e->alpha == 1 && e->depth < 0) ++bright;
    EXPECT_EQ(bright, 1) << "the death's own shard";
    EXPECT_EQ(test::count(*s, "crystal_suipian_1"), 2);
}

// After a checkpoint restart the frozen room is seen dimmed behind the resume button, the
// crystal's place is marked, and the resume brings the room back at full brightness.
TEST(LevelLooks, AFrozenCheckpointRoomShowsItsDimmedPictureAndTheResumePoint) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_4", 1,
                              {{"save", 1}, {"save_use", 1}, {"save_tongji", 1}, {"fuhuo", 1}});
    s->run_until(10);
    ASSERT_NE(test::first(*s, "button_save_load"), nullptr);
    const pictures::Image frozen = shot(*s, "checkpoint_frozen");
    const Rgb road_frozen = frozen.at(300, 200), ring = frozen.at(840 + 19, 90);
    EXPECT_GT(road_frozen.g, 60) << road_frozen << ": the road is seen, not a black void";
    EXPECT_GT(brightness(ring), 3 * 150) << ring << ": the resume point's ring";
    test::click(*s, 856, 140);
    s->run_until(s->frame_number() + 10);
    const pictures::Image live = shot(*s, "checkpoint_resumed");
    const Rgb road_live = live.at(300, 200);
    EXPECT_GT(road_live.g, road_frozen.g + 40) << road_live << " against " << road_frozen;
    EXPECT_LT(road_frozen.g, road_live.g * 0.7) << "dimmed";
}

}  // namespace
