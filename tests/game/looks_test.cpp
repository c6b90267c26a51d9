// How play looks and answers, checked on the rendered frame and in the world: joined road pieces
// show one outline and no seam, the crystal stands out, a death is seen and heard without moving
// its timings, the game-over and results panels keep their contents clear, unearned achievements
// are greyed, and the first room's way back leaves with the skin picker.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/path.h"
#include "engine/sprite.h"
#include "play/crystal.h"
#include "play/death.h"
#include "tests/game/screen_shots.h"
#include "tests/game/sim_fixture.h"
#include "tests/platform/pictures.h"

namespace {

using engine::Rgb;

using test::brightness;
using test::shot;

// The hook of the tutorial's second room is three pieces: a column (145..325, 20..540) between
// a top bar (325..1005, 20..170) and a bottom bar (145..785, 540..690).
TEST(Looks, JoinedRoadPiecesShowOneSurfaceWithItsRimOnlyOutside) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_2", 1);
    s->run_until(6);
    const pictures::Image img = shot(*s, "road_joins");
    ASSERT_EQ(img.w, 1280);
    const Rgb face = img.at(180, 300);
    EXPECT_GT(face.g, 120) << face << ": the level's colour";
    struct Spot {
        const char* where;
        int x, y;
    };
    const Spot joins[] = {
        {"column over bottom bar", 180, 539}, {"column over bottom bar", 180, 541},
        {"column beside top bar", 324, 60},   {"column beside top bar", 327, 60},
        {"bar under column", 300, 545},
    };
    for (const Spot& j : joins)
        EXPECT_TRUE(pictures::near(img.at(j.x, j.y), face, 6))
            << j.where << " at (" << j.x << "," << j.y << ") is " << img.at(j.x, j.y)
            << ", the face is " << face;
    const Spot rims[] = {{"left of the column", 143, 300},
                         {"under the top bar", 700, 171},
                         {"right of the bottom bar", 786, 620}};
    for (const Spot& r : rims) {
        const Rgb c = img.at(r.x, r.y);
        EXPECT_GT(brightness(c), brightness(face) + 60)
            << r.where << ": the rim is lighter than the face, " << c << " against " << face;
    }
    const Rgb outside = img.at(700, 400);
    EXPECT_LT(brightness(outside), 200) << outside << ": the backdrop, far from the road";
}

// The crystal's halo darkens the bright road around it; its ring shows on the dark backdrop.
TEST(Looks, TheCrystalStandsOutOnTheRoadAndOffIt) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_2", 1);
    s->run_until(6);
    const auto* c = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(c, nullptr);
    const pictures::Image on = shot(*s, "crystal_on_road");
    const int cx = static_cast<int>(c->x), cy = static_cast<int>(c->y);
    const Rgb face = on.at(cx + 60, cy + 40), halo = on.at(cx + 24, cy);
    EXPECT_LT(brightness(halo) + 60, brightness(face)) << halo << " around, " << face << " road";
    // Off the road for the frame before it breaks: the ring against the night.
    test::script(*s, "6 move 620 100\n7 down\n8 move 620 300\n");
    s->run_until(10);
    const auto* off = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(off->dead, 0) << "still alive in the frame it left the road";
    const pictures::Image night = shot(*s, "crystal_off_road");
    const Rgb ring = night.at(static_cast<int>(off->x) + 19, static_cast<int>(off->y));
    const Rgb sky = night.at(static_cast<int>(off->x) + 60, static_cast<int>(off->y) + 60);
    EXPECT_GT(brightness(ring), brightness(sky) + 200) << ring << " ring, " << sky << " sky";
}

struct Death {
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> s;
    explicit Death(double sounds, double save = 0, const std::string& room = "room_test",
                   double lech = 0) {
        auto o = test::options(dir, room);
        o.sets = {{"sounds", sounds}, {"save", save}, {"lech", lech}};
        s = std::make_unique<sim::Sim>(o);
        s->run_until(4);
        s->platform().take_sounds();
        play::kill_crystal(s->world());
        s->run_until(5);  // the death runs in frame 4
    }
};

TEST(Looks, ADeathFlashesAndSoundsOnlyWithSoundsOnAndThePanelKeepsItsTime) {
    for (double sounds : {1.0, 0.0}) {
        Death d(sounds);
        const auto heard = d.s->platform().take_sounds();
        if (sounds == 1)
            EXPECT_EQ(heard, std::vector<std::string>{"snd_posui"});
        else
            EXPECT_TRUE(heard.empty()) << "silent with sounds off";
        EXPECT_EQ(test::count(*d.s, "death_flash"), 1);
        EXPECT_EQ(test::count(*d.s, "crystal_suipian_1"), 1) << "the skin's own pieces";
        d.s->run_until(4 + play::death_flash::flash_frames + 1);
        EXPECT_EQ(test::count(*d.s, "death_flash"), 0) << "gone long before the panel";
        d.s->run_until(4 + 70);
        EXPECT_EQ(test::count(*d.s, "gameover"), 0);
        d.s->run_until(4 + 71);
        EXPECT_EQ(test::count(*d.s, "gameover"), 1) << "70 frames after the death";
    }
}

// Every button the panel offers stands inside it, below its texts; nothing of the road shows
// through it (the spot (600, 505) is clear of texts, with road behind it in the test room).
TEST(Looks, TheGameOverPanelIsOpaqueAndHoldsItsButtonsWellInside) {
    const struct {
        const char* room;
        double lech, save;
        int buttons;
    } cases[] = {{"room_test", 0, 0, 1},
                 {"room_test", 0, 1, 2},
                 {"room_level_beginning_4", 1, 1, 3}};  // and the practice button
    for (const auto& c : cases) {
        Death d(1, c.save, c.room, c.lech);
        d.s->run_until(4 + 72);
        const engine::World& w = d.s->world();
        const engine::Entity* panel = test::first(*d.s, "gameover");
        ASSERT_NE(panel, nullptr);
        const engine::Sprite& ps = *panel->sprite();
        const double left = panel->x - ps.origin_x, top = panel->y - ps.origin_y;
        const double right = left + ps.width, bottom = top + ps.height;
        int buttons = 0;
        for (engine::Entity* e : w.all()) {
            const std::string& k = e->kind().name;
            if (k != "restart_button" && k != "restart_save" && k != "trymode_button") continue;
            ++buttons;
            const engine::Sprite& bs = *e->sprite();
            const double bl = e->x - bs.origin_x, bt = e->y - bs.origin_y;
            EXPECT_GE(bl - left, 40) << k << " keeps off the panel's left edge";
            EXPECT_GE(right - (bl + bs.width), 40) << k << ", right edge";
            EXPECT_GE(bottom - (bt + bs.height), 40) << k << ", bottom edge";
            EXPECT_GE(bt - top, 300) << k << " stands below the texts";
        }
        EXPECT_EQ(buttons, c.buttons) << c.room << " save " << c.save;
        if (std::string(c.room) != "room_test") continue;
        const pictures::Image img = shot(*d.s, "gameover_" + std::to_string(c.buttons));
        const Rgb inside = img.at(600, 505);
        EXPECT_LT(inside.g, 90) << inside << ": no road shows through the panel";
        EXPECT_LT(brightness(inside), 200) << inside;
    }
}

// Each badge comes to rest wholly above the results panel.
TEST(Looks, ResultBadgesRestAboveTheResultsPanel) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_test"));
    const engine::World& w = s.world();
    const engine::Sprite* panel = w.sprite("spr_tongguan");
    ASSERT_NE(panel, nullptr);
    const double panel_top = 360 - panel->origin_y;  // tongguan stands at (640, 360)
    const struct {
        const char* path;
        const char* sprite;
    } badges[] = {{"path_completed_completed", "spr_completed_completed"},
                  {"path_completed_diamond", "spr_completed_diamond"},
                  {"path_completed_crown", "spr_completed_crown"}};
    for (const auto& b : badges) {
        const engine::Path* p = w.path(b.path);
        const engine::Sprite* sp = w.sprite(b.sprite);
        ASSERT_TRUE(p && sp) << b.path;
        const double bottom = p->at(1).y + sp->height - sp->origin_y;
        EXPECT_LE(bottom, panel_top) << b.sprite << " ends over the panel's frame";
    }
}

TEST(Looks, UnearnedAchievementsAreGreyedAndEarnedOnesInColour) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_achievements");
    o.sets = {{"beginning", 1}, {"beginning_crown", 1}};
    sim::Sim s(o);
    s.run_until(2);
    const engine::Entity* tile = test::achievement_tile(s, "beginning");
    ASSERT_NE(tile, nullptr);
    std::vector<int> frames;
    for (const auto& c : s.world().draw_list().commands)
        if (const auto* sd = std::get_if<engine::SpriteDraw>(&c))
            if (sd->sprite && sd->sprite->name == "spr_chengjiu_icon" &&
                std::abs(sd->y - tile->y) < 20)
                frames.push_back(sd->frame);
    // complete earned, diamond not, crown earned; greyed frames are 3 to 5.
    EXPECT_EQ(frames, (std::vector<int>{0, 4, 2}));
}

TEST(Looks, TheFirstRoomsWayBackLeavesWithTheSkinPicker) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_1", 1);
    s->frame();
    const engine::Entity* back = test::first(*s, "back");
    ASSERT_NE(back, nullptr) << "the picker offers the way back";
    const double bx = back->x, by = back->y;
    const engine::Entity* normal = test::first(*s, "skins_complete_hard");
    ASSERT_NE(normal, nullptr);
    test::click(*s, normal->x, normal->y);
    s->frame();
    EXPECT_EQ(test::count(*s, "back"), 0);
    // A drag that starts in that corner moves the crystal and stays in the level.
    s->run_until(s->frame_number() + 3);
    test::click(*s, bx, by);
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(s->world().room().name, "room_level_beginning_1");
}

}  // namespace
