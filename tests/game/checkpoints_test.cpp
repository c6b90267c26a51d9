// Checkpoints in the tutorial's fourth room: arming, the freeze after a checkpoint restart,
// the resume and its timings, the diamond restored, and the four-restart limit.

#include <gtest/gtest.h>

#include <string>

#include "play/crystal.h"
#include "tests/game/sim_fixture.h"

namespace {

// Every test here starts in this room and differs in the state values it sets beforehand.
std::unique_ptr<sim::Sim> room_4(const test::SaveDir& dir,
                                 std::vector<std::pair<std::string, double>> sets) {
    return test::level_room(dir, "room_level_beginning_4", 1, std::move(sets));
}

// A touch tap in the coming frame.
void tap(sim::Sim& s, double x, double y) {
    // Builds one script line for the current frame number, such as "40 tap 856.000000 140.000000"
    // at frame 40. The tap takes effect when that frame is run, not on this call.
    test::script(s, std::to_string(s.frame_number()) + " tap " + std::to_string(x) + " " +
                        std::to_string(y) + "\n");
}

TEST(Checkpoints, TheMarkerArmsItsNumberAndKeepsTheRunsDiamond) {
    test::SaveDir dir;
    auto s = room_4(dir, {{"diamond_get", 1}});
    s->run_until(5);
    auto* marker = test::first(*s, "button_save");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(test::field(*marker, "save"), 1) << "numbered when the room starts";
    EXPECT_EQ(test::count(*s, "button_save_load"), 0) << "a normal entry: no resume button";
    auto* c = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(c, nullptr);
    // The anchor is moved along with the position so that the two agree when the next frame reads
    // them.
    c->anchor_x = c->x = marker->x;
    c->anchor_y = c->y = marker->y;
    s->platform().take_sounds();
    s->run_until(7);
    EXPECT_EQ(state::g().save, 1);
    EXPECT_EQ(state::g().save_diamond, 1);
    EXPECT_EQ(test::count(*s, "button_save"), 0);
    EXPECT_EQ(s->platform().take_sounds(), std::vector<std::string>{"snd_diamond"});
    EXPECT_EQ(dir.read(), "") << "arming saves nothing";
}

TEST(Checkpoints, ARestartFreezesTheRoomAndTheResumeRebuildsItFrameByFrame) {
    test::SaveDir dir;
    // The state a checkpoint restart leaves: save_use is 1 until the room's first frame clears it.
    // The diamond is missing from the run but kept in save_diamond, so the resume has something to
    // restore.
    auto s = room_4(dir, {{"save", 1},
                          {"save_use", 1},
                          {"save_tongji", 1},
                          {"fuhuo", 1},
                          {"save_diamond", 1},
                          {"diamond_get", 0}});
    s->run_until(1);
    EXPECT_EQ(state::g().save_use, 0);
    EXPECT_EQ(test::count(*s, "game_crystal"), 0) << "the placed crystal spawns nobody";
    EXPECT_EQ(test::count(*s, "road_beginning_1"), 1);
    EXPECT_TRUE(s->platform().cursor_shown());
    s->run_until(3);
    auto* resume = test::first(*s, "button_save_load");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->x, 856);
    EXPECT_EQ(resume->y, 140);
    EXPECT_EQ(test::count(*s, "road_beginning_3"), 0) << "frozen: queries skip it";
    engine::Entity* frozen_slider = nullptr;
    // all() also returns frozen entities, which the count above passes over, so the slider has to
    // be found by its kind's name.
    for (engine::Entity* e : s->world().all())
        if (e->kind().name == "road_beginning_3") frozen_slider = e;
    ASSERT_NE(frozen_slider, nullptr);
    EXPECT_TRUE(frozen_slider->frozen());
    const double slider_x = frozen_slider->x;
    s->run_until(40);
    EXPECT_EQ(frozen_slider->x, slider_x) << "nothing moves during the freeze";
    EXPECT_EQ(test::count(*s, "game_crystal"), 0);

    tap(*s, 856, 140);
    // The rebuild is timed from here: the thaw and the diamond at +1, music at +2, the crystal at
    // +3, and the temporary floor gone at +4.
    const long press = s->frame_number();
    s->run_until(press + 1);
    EXPECT_FALSE(frozen_slider->frozen());
    EXPECT_EQ(state::g().diamond_get, 1) << "restored from the checkpoint";
    EXPECT_EQ(test::count(*s, "button_save"), 0);
    EXPECT_FALSE(s->platform().cursor_shown());
    s->run_until(press + 2);
    EXPECT_EQ(s->platform().music(), "m_beginning");
    s->run_until(press + 3);
    auto* player = s->world().first<play::game_crystal_mobile>();
    ASSERT_NE(player, nullptr);
    // The crystal does not appear where the button was pressed: the button is at (856, 140), the
    // crystal at (840, 90).
    EXPECT_EQ(player->x, 840);
    EXPECT_EQ(player->y, 90);
    EXPECT_EQ(test::count(*s, "road_beginning_1"), 1) << "the floor stands until the rebuild";
    s->run_until(press + 4);
    EXPECT_EQ(test::count(*s, "road_beginning_1"), 0);
    EXPECT_EQ(test::count(*s, "button_save_load"), 0);
    // By now the temporary floor has been gone for 56 frames, so it cannot be what keeps the
    // crystal alive.
    s->run_until(press + 60);
    EXPECT_EQ(test::field(*player, "dead"), 0) << "standing on the room's own road";
}

TEST(Checkpoints, TheCheckpointIsOfferedUntilTheFourthRestartFromIt) {
    test::SaveDir dir;
    // Starts one short of the limit. At 3 the checkpoint is still offered, and taking it raises
    // fuhuo to 4, so the next death offers the plain restart alone.
    auto s = room_4(dir, {{"save", 1}, {"save_tongji", 1}, {"fuhuo", 3}});
    s->run_until(5);
    play::kill_crystal(s->world());
    s->run_until(80);
    auto* again = test::first(*s, "restart_save");
    ASSERT_NE(again, nullptr) << "fuhuo 3: still offered";
    tap(*s, again->x, again->y);
    s->run_until(s->frame_number() + 5);
    EXPECT_EQ(state::g().fuhuo, 4);
    auto* resume = test::first(*s, "button_save_load");
    ASSERT_NE(resume, nullptr);
    tap(*s, resume->x, resume->y);
    s->run_until(s->frame_number() + 5);
    // The second death needs a living crystal, so the resume must have finished before the kill.
    ASSERT_NE(s->world().first<play::game_crystal_mobile>(), nullptr);
    play::kill_crystal(s->world());
    s->run_until(s->frame_number() + 75);
    EXPECT_EQ(test::count(*s, "restart_save"), 0);
    EXPECT_EQ(test::count(*s, "restart_button"), 1);
}

}  // namespace
