// The story level's mirror rooms: the hidden road and its mirror image by the formula for both
// kinds of piece, the shifted images of the last room's narrow pieces, the pieces that show,
// hidden road and images carrying the crystal; checkpoint 5 and its restart; the practice room.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "levels/story/level.h"
#include "play/practice.h"
#include "tests/game/story_fixture.h"

namespace {

using namespace story_test;

// Expected counts for one room. The visible road in the left half must number hidden_plain +
// hidden_turning + extra, which for room_level_story_6 is 6 + 1 + 3 = 10.
struct RoomCase {
    const char* room;
    int hidden_plain, hidden_turning;
    int shown;         // pieces that also stand visible in the right half
    int narrow_shift;  // hidden pieces whose image stands 20 pixels right of the exact place
    int extra;         // visible road in the left half that mirrors nothing (the side road)
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it the
// struct's raw bytes would be shown. It has to stay in the namespace of RoomCase.
void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.room;
}

class MirrorRoom : public Story, public ::testing::WithParamInterface<RoomCase> {};

bool is_road(const engine::Entity* e) {
    return e->is<play::road>();
}

// Sorts the road into hidden, left visible and right visible pieces, looks up an image for each
// hidden piece, then compares the totals with the RoomCase. The lookup runs from hidden piece to
// image only, so the totals are what catch a left piece that mirrors nothing.
TEST_P(MirrorRoom, ShowsEachHiddenPieceMirroredInTheLeftHalfUnderTheMask) {
    const RoomCase& c = GetParam();
    start(c.room);
    s->run_until(1);
    auto masks = all("story_zhezhao");
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks[0]->x, 0);
    EXPECT_EQ(masks[0]->y, 0);
    EXPECT_EQ(masks[0]->sx, 64) << "10 pixels stretched over the left half";
    EXPECT_EQ(masks[0]->sy, 72);
    EXPECT_FALSE(is_road(masks[0]));

    std::vector<engine::Entity*> hidden, images, shown;
    for (engine::Entity* e : w().all()) {
        if (!is_road(e)) continue;
        // Visibility is tested before the side, so a hidden piece in the left half still lands in
        // hidden, where the check against 640, the middle of the 1280 wide room, fails on it.
        if (!e->visible)
            hidden.push_back(e);
        else if (e->x < 640)
            images.push_back(e);
        else
            shown.push_back(e);
    }
    int plain = 0, turning = 0, shifted = 0;
    std::vector<engine::Entity*> matched;
    for (engine::Entity* h : hidden) {
        EXPECT_GE(h->x, 640) << "the hidden road lies in the right half";
        const bool is_turning = h->kind().name == "road_story_5_2";
        if (is_turning) {
            ++turning;
        } else {
            ASSERT_EQ(h->kind().name, "road_memories_1");
            ++plain;
        }
        const char* image_kind = is_turning ? "road_story_5_1" : "road_memories_1";
        // A plain piece's x is its left edge, so its width of 100 * sx comes off too: 1000 with sx
        // 0.5 gives 1280 - 1000 - 50 = 230. A turning piece's x is mirrored alone: 1010 gives 270.
        const double exact = is_turning ? levels::mirrored_turning_x(h->x)
                                        : levels::mirrored_plain_x(h->x, 100 * h->sx);
        // Repeats the arithmetic by hand, so the level's own helper functions are tested too and
        // not just taken as the measure.
        EXPECT_EQ(exact, is_turning ? 1280 - h->x : 1280 - h->x - 100 * h->sx);
        engine::Entity* image = nullptr;
        for (engine::Entity* i : images) {
            if (i->kind().name != image_kind || i->y != h->y || i->sx != h->sx || i->sy != h->sy)
                continue;
            if (std::abs(i->x - exact) < 1e-9) image = i;
            // A piece of width 50 at 1000 has its exact image at 230 and its shifted one at 250.
            // Either place counts as a match, but only the second raises shifted, which the room's
            // narrow_shift must equal.
            if (std::abs(i->x - exact - levels::narrow_image_shift) < 1e-9) {
                image = i;
                ++shifted;
                EXPECT_EQ(h->sx, 0.5) << "only narrow pieces are shifted";
            }
        }
        ASSERT_NE(image, nullptr) << "no image of the piece at " << h->x << ", " << h->y;
        matched.push_back(image);
        if (is_turning) {
            EXPECT_EQ(h->sx, 1.16) << "turning pieces keep their own size";
        }
    }
    EXPECT_EQ(plain, c.hidden_plain);
    EXPECT_EQ(turning, c.hidden_turning);
    EXPECT_EQ(shifted, c.narrow_shift);
    EXPECT_EQ(static_cast<int>(images.size()), plain + turning + c.extra);
    ASSERT_EQ(static_cast<int>(shown.size()), c.shown);
    for (engine::Entity* v : shown) {
        bool duplicates = false;
        for (engine::Entity* h : hidden)
            duplicates = duplicates || (h->kind().name == v->kind().name && h->x == v->x &&
                                        h->y == v->y && h->sx == v->sx && h->sy == v->sy);
        EXPECT_TRUE(duplicates) << "a shown piece stands exactly on a hidden one";
    }
    // The turning images turn the other way, so they stay the mirror of their pieces.
    s->run_until(61);
    for (engine::Entity* h : hidden) {
        if (h->kind().name != "road_story_5_2") continue;
        for (engine::Entity* i : images) {
            // Pairs by kind and height alone, so two turning pieces at the same y in one room
            // would be compared with each other's images.
            if (i->kind().name != "road_story_5_1" || i->y != h->y) continue;
            EXPECT_NEAR(i->angle, -h->angle, 1e-9);
            // Rules out a pass in which neither bar moved, since 0 is its own mirror.
            EXPECT_NE(h->angle, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, MirrorRoom,
                         ::testing::Values(RoomCase{"room_level_story_3", 7, 0, 2, 0, 0},
                                           RoomCase{"room_level_story_4", 4, 2, 1, 0, 0},
                                           RoomCase{"room_level_story_5", 7, 0, 2, 0, 0},
                                           RoomCase{"room_level_story_6", 6, 1, 1, 2, 3}),
                         [](const auto& info) { return std::string(info.param.room).substr(5); });

TEST_F(Story, TheLastRoomsSideRoadTurnsFromTheTopOfTheImageToTheCorner) {
    start("room_level_story_6");
    s->run_until(1);
    ASSERT_NE(at("road_story_6_1", 270, 100), nullptr);
    ASSERT_NE(at("road_story_6_1", 100, 160), nullptr);
    auto* corner = at("road_memories_1", 0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->sx, 1);
    EXPECT_TRUE(corner->visible);
    ASSERT_NE(test::first(*s, "game_diamond_story"), nullptr);
    EXPECT_LT(test::first(*s, "game_diamond_story")->x, 100) << "at the end of the side road";
    EXPECT_NE(test::first(*s, "button_end_story"), nullptr);
}

// Where the crystal stands two frames after it comes, and whether it lives there.
struct StandCase {
    const char* name;
    const char* room;
    double x, y;
    bool lives;
};

class StoryStanding : public Story, public ::testing::WithParamInterface<StandCase> {};

// dead() gives -1 when there is no crystal, so a vanished crystal counts as not living, just like
// a dead one.
TEST_P(StoryStanding, HiddenRoadAndItsImageCarryTheCrystalAndNothingElseDoes) {
    const StandCase& c = GetParam();
    start(c.room, {{"steaks_story", 1}});
    s->run_until(3);
    put_crystal(c.x, c.y);
    s->run_until(40);
    EXPECT_EQ(dead() == 0, c.lives) << c.x << ", " << c.y;
}

// Hidden places and their images are paired by 1280 - x at the same height: 1140 and 140, 900 and
// 380, 1010 and 270. The false cases beside them show that the gaps carry nothing.
INSTANTIATE_TEST_SUITE_P(
    Places, StoryStanding,
    ::testing::Values(StandCase{"hidden_column", "room_level_story_3", 1140, 400, true},
                      StandCase{"its_image", "room_level_story_3", 140, 400, true},
                      StandCase{"between_them", "room_level_story_3", 1000, 400, false},
                      StandCase{"beside_the_image", "room_level_story_3", 300, 400, false},
                      StandCase{"hidden_step", "room_level_story_5", 900, 500, true},
                      StandCase{"its_step_image", "room_level_story_5", 380, 500, true},
                      StandCase{"beside_the_step", "room_level_story_5", 1000, 580, false},
                      StandCase{"hidden_bar_hub", "room_level_story_4", 1010, 250, true},
                      StandCase{"image_bar_hub", "room_level_story_4", 270, 250, true},
                      StandCase{"shifted_image", "room_level_story_6", 245, 500, true},
                      StandCase{"left_of_shifted_image", "room_level_story_6", 190, 500, false},
                      StandCase{"side_road_corner", "room_level_story_6", 50, 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- checkpoint 5 ----------------------------------------------------------------------------

TEST_F(Story, TheFourthRoomsMarkerArmsCheckpoint5OnTheWayDownFromTheEntry) {
    start("room_level_story_4");
    s->run_until(3);
    auto* marker = test::first(*s, "button_save");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(test::field(*marker, "save"), 5) << "numbered when the room starts";
    EXPECT_EQ(test::count(*s, "button_save_load"), 0) << "a normal entry: no freeze";
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->x, 1140);
    EXPECT_EQ(player()->y, 70);
    put_crystal(marker->x, marker->y);
    s->run_until(6);
    EXPECT_EQ(state::g().save, 5);
    EXPECT_EQ(dead(), 0) << "the marker stands on the hidden entry column";
}

class CheckpointRestart : public Story, public ::testing::WithParamInterface<double> {};

// Follows one restart through: no crystal and no music while the bars are frozen, the tap on
// button_save_load, the music, then the crystal's return and the bars turning again. The parameter
// is the music setting, and only the expected track depends on it.
TEST_P(CheckpointRestart, FromCheckpoint5FreezesRoom4ResumesAtTheColumnAndPlaysTheTrackOnce) {
    const double music = GetParam();
    start("room_level_story_4",
          {{"save", 5}, {"save_use", 1}, {"save_tongji", 1}, {"fuhuo", 1}, {"music", music}});
    s->run_until(3);
    EXPECT_EQ(test::count(*s, "game_crystal"), 0);
    auto* resume = test::first(*s, "button_save_load");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->x, 1140);
    EXPECT_EQ(resume->y, 210);
    engine::Entity* bar = nullptr;
    // Room 4 has two hidden turning pieces; the height picks one of them, and the same pointer is
    // read again after the tap.
    for (engine::Entity* e : w().all())
        if (e->kind().name == "road_story_5_2" && e->y == 500) bar = e;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->frozen());
    const double angle = bar->angle;
    s->run_until(50);
    EXPECT_EQ(bar->angle, angle) << "nothing turns during the freeze";
    EXPECT_EQ(s->platform().music(), "");

    // Script lines carry absolute frame numbers, so the tap is stamped with the current one, here
    // 50. Later stops count from it: 52 for the music, 53 for the crystal, 110 for its survival.
    test::script(*s, std::to_string(s->frame_number()) + " tap 1140 210\n");
    const long press = s->frame_number();
    s->run_until(press + 2);
    EXPECT_EQ(s->platform().music(), music == 1 ? "m_story" : "");
    if (music == 1) {
        EXPECT_FALSE(s->platform().music_loops()) << "played once";
    }
    s->run_until(press + 3);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->x, 1140);
    EXPECT_EQ(player()->y, 70);
    s->run_until(press + 60);
    EXPECT_EQ(dead(), 0) << "on the hidden entry column";
    EXPECT_NE(bar->angle, angle) << "turning again";
}

INSTANTIATE_TEST_SUITE_P(Music, CheckpointRestart, ::testing::Values(1.0, 0.0));

// save_use and fuhuo are not set here, and the crystal is there by frame 3 without a tap. It must
// then live on the column until frame 60.
TEST_F(Story, AfterACheckpointRestartTheThirdRoomGivesTheCrystalOnItsHiddenRightColumn) {
    start("room_level_story_3", {{"save", 5}, {"save_tongji", 1}});
    s->run_until(3);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->x, 1140);
    EXPECT_EQ(player()->y, 210);
    s->run_until(60);
    EXPECT_EQ(dead(), 0);
}

// --- the practice room ----------------------------------------------------------------------

struct PracticeCase {
    const char* name;
    double x, y;
    bool on_road;
};

class StoryPracticeRoom : public Story, public ::testing::WithParamInterface<PracticeCase> {};

TEST_P(StoryPracticeRoom, ThePracticeCrystalIsWhiteOnTheHiddenRoadAndItsImageAndRedOff) {
    const PracticeCase& c = GetParam();
    start("room_level_story_trymode_1");
    // The practice crystal is placed through the pointer, so the position is given before the
    // frames that read it.
    w().input().move(c.x, c.y);
    s->run_until(3);
    auto* crystal = w().first<play::game_crystal_trymode>();
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->tint, c.on_road ? engine::white : (engine::Rgb{255, 0, 0}));
    EXPECT_EQ(test::count(*s, "story_zhezhao"), 1);
}

// 820 and 460 add up to 1280, a hidden place and its image. hidden_top and between share x 1000
// and differ only in height, so the colour must follow the road itself and not the half of the
// room.
INSTANTIATE_TEST_SUITE_P(Places, StoryPracticeRoom,
                         ::testing::Values(PracticeCase{"hidden_column", 820, 420, true},
                                           PracticeCase{"its_image", 460, 420, true},
                                           PracticeCase{"hidden_top", 1000, 130, true},
                                           PracticeCase{"between", 1000, 450, false},
                                           PracticeCase{"left_of_the_image", 300, 450, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
