// The speed challenge: its courses' pace and forced skins, what a death does to both chains,
// the switches of course 2, the last room of course 3 and the course end marker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/sprite.h"
#include "levels/memories/level.h"
#include "play/crystal.h"
#include "play/level.h"
#include "tests/game/sim_fixture.h"

namespace {

using Sets = std::vector<std::pair<std::string, double>>;

// Plays the speed challenge's rooms in the simulator and checks the global state, the entities
// that stand and the save file frame by frame. A test calls start() with a room and the state to
// begin from, steps the simulation through s, and reads the outcome from state::g() and the world.
// Switches and Maze build on this fixture with helpers that bring a room straight to one phase or
// one screen, so a case need not play its way there. The helpers need a started room, and a new
// start() gives the test a fresh one.
struct SpeedCourse : test::LevelRoomTest {
    SpeedCourse() : LevelRoomTest(-1) {}
};

TEST(SpeedChallenge, ItsRoomsRunAtTwiceThePaceOfEveryOtherRoom) {
    const std::vector<std::string> speed_rooms = {
        "room_challenge_speed_1_1", "room_challenge_speed_1_2", "room_challenge_speed_2_1",
        "room_challenge_speed_2_2", "room_challenge_speed_3_1", "room_challenge_speed_3_2",
        "room_challenge_speed_3_3", "room_challenge_speed_3_4", "room_challenge_speed_3_5"};
    const engine::RoomOrder order = play::room_order();
    int fast = 0;
    for (const engine::RoomDef& r : order.all()) {
        // The expected pace follows from the name alone, so a room added with this prefix must run
        // at 60 frames a second and one without it at 30.
        const bool speed = r.name.starts_with("room_challenge_speed_");
        EXPECT_EQ(r.frames_per_second, speed ? 60 : 30) << r.name;
        fast += speed;
    }
    // The count and the lookups work together: the lookups show that each listed room exists, and
    // the count shows that no room with the prefix is absent from the list. A tenth speed room
    // fails here until its name is added.
    EXPECT_EQ(fast, static_cast<int>(speed_rooms.size()));
    for (const std::string& r : speed_rooms) EXPECT_NE(order.find(r), nullptr) << r;
}

// One row of the skin test: the room to start, the number skins_choose must hold afterwards, and
// the sprite the crystal must then wear.
struct ForcedSkin {
    const char* room;
    double skin;
    const char* sprite;
};

TEST_F(SpeedCourse, EachCourseIsPlayedInItsOwnSkinWhateverThePlayerOwnsOrChose) {
    // Course 3 has to stay the last row. The m_kaiguan check after the loop reads the state that
    // the last start left behind, and it expects the 4 that was passed in to be untouched.
    for (const ForcedSkin& c : {ForcedSkin{"room_challenge_speed_1_1", 5, "spr_skins_star"},
                                ForcedSkin{"room_challenge_speed_2_1", 2, "spr_skins_nightmare"},
                                ForcedSkin{"room_challenge_speed_3_1", 0, "spr_game_crystal"}}) {
        // Owns no skin, chose the mengnan, and comes from a dark run in easy mode.
        start(c.room, {{"skins_choose", 3}, {"dark", 1}, {"easy", 1}, {"m_kaiguan", 4}});
        s->run_until(3);
        EXPECT_EQ(state::g().skins_choose, c.skin) << c.room;
        EXPECT_EQ(state::g().dark, 0) << c.room;
        EXPECT_EQ(state::g().easy, 0) << c.room;
        ASSERT_NE(player(), nullptr) << c.room;
        ASSERT_NE(player()->sprite(), nullptr);
        // Both the number and the sprite are checked, since a right skins_choose alone would not
        // show that the crystal is drawn with it.
        EXPECT_EQ(player()->sprite()->name, c.sprite) << c.room;
        EXPECT_EQ(test::count(*s, "dark"), 0) << "no darkness: " << c.room;
    }
    EXPECT_EQ(state::g().m_kaiguan, 4) << "course 3 leaves the switch phase alone";
    // Courses 1 and 2 behave the other way: each begins with a leftover phase of 4 and must have
    // it back at 0 after a single frame.
    for (const char* room : {"room_challenge_speed_1_1", "room_challenge_speed_2_1"}) {
        start(room, {{"m_kaiguan", 4}});
        s->frame();
        EXPECT_EQ(state::g().m_kaiguan, 0) << room;
    }
}

// cleared serves twice: it is the chain's value going in, which must survive the death, and the
// number of finish marks the challenge menu must show at the end.
struct DeathCase {
    const char* room;
    double cleared;  // cl_speed before the course
};

// Anywhere in a speed course a death starts the dark chain over and leaves the speed chain,
// so the failed course can be tried again; its panel offers only the way back to the menu.
TEST_F(SpeedCourse, ADeathKeepsTheSpeedChainClearsTheDarkOneAndLeadsToTheMenu) {
    for (const DeathCase& c :
         {DeathCase{"room_challenge_speed_2_2", 1}, DeathCase{"room_challenge_speed_3_3", 2},
          DeathCase{"room_challenge_speed_3_5", 2}}) {
        // cl_dark begins at 2 so that its reset to 0 can be told from a value that was never set.
        start(c.room, {{"cl_speed", c.cleared}, {"cl_dark", 2}});
        s->run_until(4);
        // Read just before the kill, so the check below compares a difference and does not depend
        // on how many deaths were already counted.
        const double deaths = state::g().death;
        play::kill_crystal(w());
        s->run_until(6);
        EXPECT_EQ(state::g().cl_dark, 0) << c.room;
        EXPECT_EQ(state::g().cl_speed, c.cleared) << c.room;
        EXPECT_EQ(state::g().death, deaths + 1) << c.room;
        // Read two frames after the kill, while the course's room is still up, so it is the death
        // that wrote the file and not the return to the menu.
        const std::string file = dir.read();
        EXPECT_NE(file.find("dark = 0"), std::string::npos) << c.room;
        // The cast to int matters: to_string of the double 2 gives "2.000000", and the search
        // would then be for "speed = 2.000000".
        EXPECT_NE(file.find("speed = " + std::to_string(static_cast<int>(c.cleared))),
                  std::string::npos)
            << c.room;
        // The panel takes time to appear. From the kill at frame 4 to frame 80 leaves 76 frames
        // for it.
        s->run_until(80);
        ASSERT_EQ(test::count(*s, "restart_button"), 1) << c.room;
        EXPECT_EQ(test::count(*s, "restart_save"), 0) << c.room;
        auto* restart = test::first(*s, "restart_button");
        test::click(*s, restart->x, restart->y);
        s->frame();
        EXPECT_EQ(w().room().name, "room_challenge") << c.room;
        // One mark stands for each cleared course, so a cl_speed of 2 gives two marks, while the
        // dark chain that was just reset gives none.
        EXPECT_EQ(test::count(*s, "challenge_finish_speed"), c.cleared) << c.room;
        EXPECT_EQ(test::count(*s, "challenge_finish_dark"), 0) << c.room;
    }
}

// Course 2's switch room, built up to the switch that starts `phase`: nothing of the opening,
// the ordered pieces where the phase before left them, the crystal on that switch.
struct Switches : SpeedCourse {
    // Indexed by phase, where the switch at spot[n] starts phase n. Entry 0 only fills the place,
    // so phases run from 1 to 4.
    static constexpr engine::Vec2 spot[] = {{}, {680, 690}, {940, 640}, {700, 80}, {860, 80}};

    // Starts the room afresh and ends with the crystal on the switch but the phase not yet begun;
    // the frames played by through_pause() set it off. It takes phases 1 to 4, and sets adds to
    // the starting state.
    void before_phase(int phase, Sets sets = {}) {
        sets.emplace_back("m_kaiguan", 5);  // the init entity lays no opening
        start("room_challenge_speed_2_2", std::move(sets));
        s->run_until(1);
        create("road_memories_1", 160, 10).sx = 0.8;  // under the entry point
        // Set only after the first frame has run with 5 in place. From here on the room counts as
        // having finished the phase before: for phase 3 this is 2.
        state::g().m_kaiguan = phase - 1;
        // Piece numbers start at 1 and include the last. Each piece goes where the phase before
        // left it, so for phase 3 the places are those of phase 2.
        for (int bb = 1; bb <= levels::ordered_piece_count; ++bb) {
            const engine::Vec2 at = levels::ordered_place(bb, phase - 1);
            levels::lay_ordered_piece(w(), bb, at.x, at.y);
        }
        // Whatever switch the room already has goes first, so that the one created next is the
        // only one the crystal can touch.
        w().remove_all(test::kind("challenge_speed_kaiguan"));
        create("challenge_speed_kaiguan", spot[phase].x, spot[phase].y);
        // The crystal is moved last, after these frames, so the touch falls within the frames that
        // through_pause() plays.
        s->run_until(3);
        put_crystal(spot[phase].x, spot[phase].y);
    }
    // Until the phase's content stands.
    void through_pause(int phase) {
        // Frames to wait, by phase, with entry 0 unused. Two more are added below: phase 1 waits
        // 62 frames and phase 4 waits 112. Call it after before_phase() with the same number,
        // since it also checks that the phase has been reached.
        static constexpr int pause[] = {0, 60, 80, 110, 110};
        s->run_until(s->frame_number() + pause[phase] + 2);
        EXPECT_EQ(state::g().m_kaiguan, phase);
    }
    // Tells pieces of one kind apart by their scale and returns the first match, or nullptr. The
    // comparison is exact, so the caller must give the very value that the content sets.
    engine::Entity* piece(const char* kind, double sx, double sy) {
        for (engine::Entity* e : all(kind))
            if (e->sx == sx && e->sy == sy) return e;
        return nullptr;
    }
};

TEST_F(Switches, PhaseOneHasTheNarrowTallPieceAndNoCheckpoint) {
    before_phase(1);
    through_pause(1);
    auto* tall = piece("road_memories_1", 0.8, 5.6);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->x, 640);
    EXPECT_EQ(tall->y, 90);
    EXPECT_EQ(piece("road_memories_1", 1, 5.6), nullptr) << "not the level's";
    EXPECT_EQ(test::count(*s, "button_save"), 0);
    // Exactly one switch may stand, so the used one is gone, and the new one is at spot[2]. This
    // ties the hand-written table above to what the room really lays.
    auto next = all("challenge_speed_kaiguan");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->x, 940);
    EXPECT_EQ(next[0]->y, 640);
    EXPECT_EQ(test::count(*s, "memories_kaiguan"), 0);
    EXPECT_EQ(test::count(*s, "lock"), 1) << "the key and lock stay";
    EXPECT_EQ(test::count(*s, "key"), 1);
}

TEST_F(Switches, PhaseThreeHasThinnerLowerFerriesAndNoCheckpoint) {
    before_phase(3);
    through_pause(3);
    struct Ferry {
        double y, sx, sy;
    };
    // The ferries are found by scale and then checked for height. The count of 2 after the loop
    // rules out a further ferry of some other size.
    for (const Ferry& f : {Ferry{280, 0.8, 0.4}, Ferry{540, 0.8, 0.2}}) {
        auto* e = piece("road_memories_6", f.sx, f.sy);
        ASSERT_NE(e, nullptr) << f.y;
        EXPECT_EQ(e->y, f.y);
    }
    EXPECT_EQ(test::count(*s, "road_memories_6"), 2);
    EXPECT_EQ(test::count(*s, "button_save"), 0);
    auto next = all("challenge_speed_kaiguan");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->x, 860);
    EXPECT_EQ(next[0]->y, 80);
}

TEST_F(Switches, PhaseFourEndsTheCourseWhereTheRoomSwitchWouldStand) {
    before_phase(4);
    through_pause(4);
    EXPECT_EQ(test::count(*s, "memories_kaiguan_2"), 0);
    EXPECT_EQ(test::count(*s, "challenge_speed_kaiguan"), 0);
    auto ends = all("end_speed");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->x, 280);
    EXPECT_EQ(ends[0]->y, 440);
}

// With a checkpoint number from an earlier level run still set, a death in the course still
// offers no restart from a checkpoint.
TEST_F(Switches, NoPhaseOffersACheckpointSoADeathOnlyLeadsBackToTheMenu) {
    for (int phase = 1; phase <= 4; ++phase) {
        before_phase(phase, {{"save", 0}, {"cl_speed", 1}});
        through_pause(phase);
        EXPECT_EQ(test::count(*s, "button_save"), 0) << phase;
        EXPECT_EQ(state::g().save, 0) << phase;
        play::kill_crystal(w());
        // Counted from the current frame, because the phases pause for different lengths and the
        // kill does not fall on one fixed frame.
        s->run_until(s->frame_number() + 75);
        EXPECT_EQ(test::count(*s, "restart_save"), 0) << phase;
        auto* restart = test::first(*s, "restart_button");
        ASSERT_NE(restart, nullptr) << phase;
        EXPECT_EQ(restart->x, 640) << "the single button, centred";
        EXPECT_EQ(state::g().cl_speed, 1) << phase;
    }
}

// Course 1's maze room, on the screen a test builds as an exit would.
struct Maze : SpeedCourse {
    void start_maze(Sets sets = {}) {
        start("room_challenge_speed_1_2", std::move(sets));
        s->run_until(4);
    }
    // Makes screen n in one frame. The number is set before the timer is armed because the build
    // in that frame goes by it. start_maze() must have run, as the entity that owns the timer is
    // used without a check.
    void build(int n) {
        state::g().starrysky_road = n;
        test::first(*s, "challenge_speed_1")->timers[1] = 1;
        s->run_until(s->frame_number() + 1);
    }
    // Whether some entity of this kind covers the point, wherever its own position is; at() below
    // asks for an exact position instead.
    bool covers(const char* kind, double x, double y) {
        for (engine::Entity* e : all(kind))
            if (w().contains_point(*e, x, y)) return true;
        return false;
    }
    engine::Entity* at(const char* kind, double x, double y) {
        for (engine::Entity* e : all(kind))
            if (e->x == x && e->y == y) return e;
        return nullptr;
    }
};

TEST_F(Maze, EveryScreenIsLeftByTheCoursesOwnExitsWhichMoveItsOwnMaze) {
    start_maze();
    // Without a crystal nothing can touch an exit or die while the screens are built one after
    // another.
    w().remove_all<play::game_crystal>();
    for (int n = 0; n <= 5; ++n) {
        build(n);
        EXPECT_GT(test::count(*s, "next_speed") + test::count(*s, "next_speed_paopao"), 0) << n;
        EXPECT_EQ(test::count(*s, "next_starrysky") + test::count(*s, "next_starrysky_paopao"), 0)
            << n;
    }
    // A fresh start brings back the crystal removed above and returns the maze to screen 0.
    start_maze();
    EXPECT_EQ(state::g().starrysky_road, 0);
    put_crystal(800, 40);  // screen 0's exit to screen 1
    // One frame for the touch and one for the build that it arms.
    s->run_until(s->frame_number() + 2);
    EXPECT_EQ(state::g().starrysky_road, 1);
    EXPECT_EQ(test::count(*s, "road_starrysky_3"), 1) << "screen 1 is built";
}

TEST_F(Maze, ScreenThreesTopRowIsBrokenByCloudBetweenTheEndAndTheLocks) {
    start_maze();
    w().remove_all<play::game_crystal>();
    build(3);
    auto* end_piece = at("road_starrysky_1", 720, 40);
    auto* cloud = at("road_starrysky_cloud_1", 800, 40);
    auto* row = at("road_starrysky_1", 880, 40);
    ASSERT_NE(end_piece, nullptr);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(end_piece->sx, 0.8);
    EXPECT_EQ(cloud->sx, 0.8);
    EXPECT_EQ(row->sx, 3.2);
    // The three pieces are placed at 720, 800 and 880, so these points lie in the middle span,
    // near its two edges and at its centre.
    for (double x : {805.0, 840.0, 875.0})
        EXPECT_FALSE(covers("road", x, 80)) << "only cloud between the end and the row at " << x;
    // A point that must be covered also shows that the query finds road at all, which gives the
    // three negative answers above their meaning.
    EXPECT_TRUE(covers("road", 1150, 80)) << "the row reaches the column's top";
    EXPECT_NE(at("lock_starrysky_2", 1080, 80), nullptr);
    EXPECT_NE(at("lock_starrysky_2", 1240, 80), nullptr);
    EXPECT_EQ(test::count(*s, "lock_starrysky_2"), 2);
    EXPECT_NE(at("sky_paopao_destroy", 960, 80), nullptr);
    EXPECT_NE(at("sky_paopao_destroy", 400, 680), nullptr);
    EXPECT_EQ(test::count(*s, "sky_paopao_destroy"), 2);
    EXPECT_NE(at("end_speed", 760, 80), nullptr);
    EXPECT_EQ(test::count(*s, "button_end_starrysky"), 0);
    for (engine::Entity* e : all("next_speed"))
        EXPECT_NE(test::field(*e, "chuansong"), 6) << "no way to the secret screen";
}

TEST_F(Maze, TheCloudOnTheTopRowHoldsTheCrystalOnlyInsideABubble) {
    for (double bubble : {0.0, 1.0}) {
        start_maze();
        build(3);
        // The bubble state is set before the crystal is placed, so that no frame judges it on the
        // cloud in the wrong state.
        state::g().paopao = bubble;
        put_crystal(840, 80);
        s->run_until(s->frame_number() + 3);
        EXPECT_EQ(test::field(*player(), "dead") != 0, bubble == 0) << bubble;
    }
}

TEST_F(Maze, TheDiamondOfScreenFiveCountsForTheLevelAndADeathSavesIt) {
    start_maze({{"starrysky_diamond", 0}});
    build(5);
    auto* diamond = test::first(*s, "game_diamond_starrysky");
    ASSERT_NE(diamond, nullptr);
    // The position is copied while the diamond still stands; the next frame removes it, and the
    // pointer must not be used after that.
    put_crystal(diamond->x, diamond->y);
    s->frame();
    EXPECT_EQ(*state::g().find("starrysky_diamond"), 1);
    EXPECT_EQ(state::g().diamond_get, 1);
    EXPECT_EQ(test::count(*s, "game_diamond_starrysky"), 0);
    play::kill_crystal(w());
    s->run_until(s->frame_number() + 2);
    const std::string file = dir.read();
    const auto section = file.find("[diamond]");
    ASSERT_NE(section, std::string::npos);
    const auto key = file.find("starrysky = 1", section);
    // A missing key gives npos, the largest value, and fails this comparison. If [diamond] is the
    // last section, the search for the next bracket gives npos instead, and a key that was found
    // still passes.
    EXPECT_LT(key, file.find('[', section + 1)) << "the challenge's death writes the whole state";
}

TEST_F(SpeedCourse, TheLastLadderBringsOutTheEndTheFrameAfterItsThirdSwitch) {
    start("room_challenge_speed_3_5", {{"cl_speed", 2}, {"music", 1}, {"steaks_origin", 0}});
    s->run_until(4);
    // Music has to be playing first, or the silence expected after the end is touched would prove
    // nothing.
    w().audio().play_music("m_origin", true);
    const engine::Vec2 switches[] = {{520, 240}, {760, 360}, {520, 480}};
    // The check at the top of each pass sees no end after zero, one and two switches, so only the
    // third can bring it out.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::count(*s, "end_speed"), 0) << i;
        put_crystal(switches[i].x, switches[i].y);
        s->frame();  // the switch counts in this frame's overlaps
        put_crystal(switches[i].x, switches[i].y);
        s->frame();
    }
    // The crystal spends two frames on each switch, six in all, and the count is still 3: a switch
    // counts once however long it is held.
    EXPECT_EQ(state::g().kaiguan, 3);
    auto ends = all("end_speed");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->x, 1070);
    EXPECT_EQ(ends[0]->y, 360);
    EXPECT_EQ(test::field(*ends[0], "dead"), 1);
    EXPECT_EQ(test::count(*s, "suipian_origin"), 0) << "the level's fragment stays in the level";

    put_crystal(1070, 360);
    s->frame();
    // The touch does its work in one frame: count, save, silence, cursor and the crystal's
    // removal. The room changes only in the next frame, so all of this is checked in between.
    EXPECT_EQ(state::g().cl_speed, 3);
    EXPECT_NE(dir.read().find("speed = 3"), std::string::npos) << "saved at once";
    EXPECT_EQ(s->platform().music(), "");
    EXPECT_TRUE(s->platform().cursor_shown());
    EXPECT_EQ(test::count(*s, "game_crystal"), 0) << "removed, not killed";
    EXPECT_EQ(state::g().death, 0);
    s->frame();
    EXPECT_EQ(w().room().name, "room_challenge");
    EXPECT_EQ(test::count(*s, "challenge_finish_speed"), 3);
    auto* award = test::first(*s, "challenge_button_speed");
    EXPECT_EQ(award->sprite()->name, "spr_challenge_button_awards");
    EXPECT_EQ(*state::g().find("steaks_origin"), 0);

    // The speed award: five fragments, and the chain starts over.
    const auto& gs = state::g();
    // Only the sum of the three is compared, which leaves open how the five fragments are shared
    // among them.
    const double before = gs.steaks_xianbei + gs.steaks_rainbowcat + gs.steaks_nightmare;
    // Empties the list of dialogs, so that the one counted below comes from the click.
    s->platform().take_dialogs();
    test::click(*s, award->x, award->y);
    EXPECT_EQ(gs.steaks_xianbei + gs.steaks_rainbowcat + gs.steaks_nightmare, before + 5);
    EXPECT_EQ(s->platform().take_dialogs().size(), 1u);
    EXPECT_EQ(gs.cl_speed, 0);
    EXPECT_NE(dir.read().find("speed = 0"), std::string::npos);
}

TEST_F(SpeedCourse, AnEndTakenAwayByADeathClearsNothing) {
    start("room_challenge_speed_3_5", {{"cl_speed", 2}, {"kaiguan", 0}});
    s->run_until(4);
    // Setting the count by hand brings out the end without walking the ladder, and the crystal
    // never touches it before the kill.
    state::g().kaiguan = 3;  // as after the three switches
    s->run_until(6);
    ASSERT_EQ(test::count(*s, "end_speed"), 1);
    play::kill_crystal(w());
    s->run_until(10);
    EXPECT_EQ(test::count(*s, "end_speed"), 0) << "a death removes the way out";
    EXPECT_EQ(state::g().cl_speed, 2);
    EXPECT_EQ(w().room().name, "room_challenge_speed_3_5");
}

}  // namespace
