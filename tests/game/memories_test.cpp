// The memories switch room frame by frame: the opening, the switches and their glides, the
// pauses with the crystal hidden, the phase content and the room switch.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "levels/memories/level.h"
#include "levels/memories/switches.h"
#include "tests/game/memories_fixture.h"

namespace {

using namespace memories_test;

// Checks the switch room at exact frames, with its expected places taken from the same level
// tables the room is built from. The opening and restart tests enter the room and let it run,
// while the phase tests use before_phase, which lays the pieces as the previous phase left them
// and puts the crystal on the switch. A touch raises m_kaiguan, starts the glides and hides the
// crystal; after phase_pause frames the content and the next switch appear. Other tests fire the
// switch's timer 1 directly to get the content without the glide. The last test reads only the
// glide table and starts no room.
TEST_F(Memories, TheOpeningLaysFourteenNumberedPiecesOneEvery60FramesTheLastAt780) {
    start("room_level_memories_2");
    // The n-th frame of the room, the entry frame being the first: the init entity comes with
    // the room, before that frame's timers count down, so a 60-frame delay ends in frame 60.
    std::map<int, long> laid;
    for (long n = 1; n <= 800; ++n) {
        s->frame();
        // Only the first sighting of a number is recorded, so the place, size and zero alpha are
        // those of the frame in which the piece was laid.
        for (auto [bb, piece] : ordered())
            if (!laid.count(bb)) {
                laid[bb] = n;
                const engine::Vec2 at = levels::ordered_place(bb, 0);
                EXPECT_EQ(piece->x, at.x) << bb;
                EXPECT_EQ(piece->y, at.y) << bb;
                EXPECT_EQ(piece->sx, 0.8);
                EXPECT_EQ(piece->alpha, 0) << "fades in";
            }
    }
    ASSERT_EQ(laid.size(), 14u);
    EXPECT_EQ(laid[1], 1) << "piece 1 comes with the init entity";
    // Piece 2 comes in frame 60, piece 3 in frame 120 and piece 14 in frame 13 * 60 = 780.
    for (int bb = 2; bb <= 14; ++bb) EXPECT_EQ(laid[bb], (bb - 1) * 60) << "piece " << bb;
    EXPECT_EQ(test::field(*test::first(*s, "memories_init_1"), "road"), 14);
    EXPECT_EQ(test::count(*s, "road_memories_2"), 14) << "the chain ended with piece 14";
    EXPECT_EQ(s->platform().music(), "m_memories");
    EXPECT_TRUE(s->platform().music_loops());
    EXPECT_EQ(test::field(*player(), "dead"), 0) << "standing at the start of the road";
}

// A checkpoint restart enters the switch room with the run's phase still set: the init entity
// builds nothing and starts no music, and only then does the room start clear the phase.
class RestartedSwitchRoom : public Memories, public ::testing::WithParamInterface<double> {};

// The phase reads 0 after the first frame, yet nothing may be built later either. By frame 120 a
// fresh room would have laid three pieces, so the wait is long enough to show the difference.
TEST_P(RestartedSwitchRoom, BuildsNothingAndStartsNoMusic) {
    start("room_level_memories_2", {{"m_kaiguan", GetParam()}});
    s->run_until(1);
    EXPECT_EQ(state::g().m_kaiguan, 0) << "the room start comes after the init entity";
    s->run_until(120);
    EXPECT_EQ(test::count(*s, "road_memories_2"), 0);
    EXPECT_EQ(test::count(*s, "road_memories_1"), 0);
    EXPECT_EQ(s->platform().music(), "");
}

INSTANTIATE_TEST_SUITE_P(Phases, RestartedSwitchRoom, ::testing::Values(1, 3, 5));

// Each phase: every piece steps 10 px a frame on each axis to its target and is there when the
// phase's content comes; the piece under the switch never moves; the crystal is hidden from
// the touch exactly until the content comes.
class Phase : public Memories, public ::testing::WithParamInterface<int> {};

// Steps through the whole pause and compares each piece with its place one frame earlier. The
// crystal stands on the switch throughout, so the piece below it must not move or the crystal
// would lose its road.
TEST_P(Phase, GlidesEndInThePauseWithTheCrystalHiddenAndThePieceUnderTheSwitchStill) {
    const int phase = GetParam();
    before_phase(phase);
    // The touch happens in this frame; the pause is counted from the one after it.
    s->frame();
    ASSERT_EQ(state::g().m_kaiguan, phase) << "the touch started the phase";
    EXPECT_FALSE(player()->visible);
    const int pause = levels::phase_pause(phase);
    // A pause shorter than the longest glide would bring the content while pieces were still
    // moving. At 10 px a frame, the 59 frames of phase 1 cover at most 590 px on an axis.
    EXPECT_GE(pause, longest_glide[phase]);

    auto before = ordered();
    std::map<int, engine::Vec2> last;
    for (auto [bb, p] : before) last[bb] = {p->x, p->y};
    int last_move = 0;
    for (int k = 1; k <= pause; ++k) {
        s->frame();
        for (auto [bb, p] : ordered()) {
            // The axes are checked separately, so a diagonal glide may move 10 px on both in one
            // frame, and the last step may be shorter.
            const double dx = p->x - last[bb].x, dy = p->y - last[bb].y;
            EXPECT_LE(std::abs(dx), 10) << bb;
            EXPECT_LE(std::abs(dy), 10) << bb;
            if (dx != 0 || dy != 0) last_move = k;
            if (!levels::ordered_target(bb, phase)) {
                EXPECT_EQ(dx, 0) << "piece " << bb << " stays";
                EXPECT_EQ(dy, 0) << "piece " << bb << " stays";
            }
            last[bb] = {p->x, p->y};
        }
        // The last frame of the pause is left out, because the crystal and the next switch appear
        // in it.
        if (k < pause) {
            ASSERT_FALSE(player()->visible) << "frame " << k << " of the pause";
            ASSERT_EQ(test::count(*s, "memories_kaiguan") + test::count(*s, "memories_kaiguan_2"),
                      1)
                << "no new switch before the pause ends";
        }
    }
    // The last frame with any movement must match the table exactly, so a glide that is too fast
    // fails as well as one that is too slow.
    EXPECT_EQ(last_move, longest_glide[phase]);
    for (auto [bb, p] : ordered()) {
        const engine::Vec2 at = levels::ordered_place(bb, phase);
        EXPECT_EQ(p->x, at.x) << "piece " << bb;
        EXPECT_EQ(p->y, at.y) << "piece " << bb;
    }
    EXPECT_TRUE(player()->visible) << "the content came";
    EXPECT_EQ(test::field(*player(), "dead"), 0);
    // Phases 1 to 3 leave another switch of the same kind; phase 4 leaves the one that leads out
    // of the room.
    const char* next = phase < 4 ? "memories_kaiguan" : "memories_kaiguan_2";
    ASSERT_EQ(test::count(*s, next), 1) << "the old switch went, the next one came";
    // A touched switch has a at 1, so 0 shows that this is the new one and not the old one left
    // behind.
    EXPECT_EQ(test::field(*test::first(*s, next), "a"), 0);
}

INSTANTIATE_TEST_SUITE_P(OneToFour, Phase, ::testing::Values(1, 2, 3, 4));

// The crystal stays on the switch the whole time, so the lock is all that holds the phase back,
// and removing it is enough to start the phase in the next frame.
TEST_F(Memories, ASwitchWaitsWhileALockStandsAndThenTriggersOnce) {
    before_phase(1);
    auto& lock = create("lock", 1200, 60);
    s->platform().take_sounds();
    s->run_until(s->frame_number() + 10);
    EXPECT_EQ(state::g().m_kaiguan, 0);
    EXPECT_TRUE(player()->visible) << "a switch behind a lock does nothing at all";
    auto* sw = test::first(*s, "memories_kaiguan");
    EXPECT_EQ(test::field(*sw, "a"), 0);
    // Timer 1 is what builds the phase's content, so it must not have been set while the lock
    // stands.
    EXPECT_EQ(sw->timers[1], -1);
    w().remove(lock);
    s->frame();
    EXPECT_EQ(state::g().m_kaiguan, 1);
    EXPECT_FALSE(sw->visible);
    EXPECT_FALSE(player()->visible);
    EXPECT_EQ(test::count(*s, "crystal_suipian_1"), 1) << "a shard burst";
    // These 30 frames stay inside the pause of at least 59, so the old switch still exists and sw
    // can be read.
    s->run_until(s->frame_number() + 30);
    EXPECT_EQ(state::g().m_kaiguan, 1) << "touching it again does not start another phase";
    EXPECT_EQ(test::field(*sw, "a"), 1);
    // The list was emptied before the wait, so a single sound covers both the silent wait and the
    // repeated contact.
    EXPECT_EQ(s->platform().take_sounds(), std::vector<std::string>{"snd_diamond"});
}

TEST_F(Memories, ACrystalBrokenInThePauseIsNotShownAgainWhenThePhaseComes) {
    before_phase(1);
    s->frame();
    // The crystal breaks after the touch has hidden it but before the content comes, which is when
    // it would be shown again.
    play::kill_crystal(w());
    s->run_until(s->frame_number() + levels::phase_pause(1) + 2);
    ASSERT_NE(test::count(*s, "road_memories_4"), 0) << "the phase came";
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->visible);
}

// One phase built with one save number. Phases 1 and 3 appear twice, once with their checkpoint
// still ahead and once with it already reached.
struct ContentCase {
    int phase;
    double save;
    bool marker;  // the phase arms its checkpoint
};

class Content : public Memories, public ::testing::WithParamInterface<ContentCase> {};

// The switch's timer 1 builds the phase the run is in, as the checkpoint restore uses it.
TEST_P(Content, TheSwitchBuildsThePhaseTheRunIsInAndSkipsAnArmedCheckpoint) {
    const auto c = GetParam();
    // Entering with phase 5 keeps the init entity from laying the opening. The room start then
    // clears the phase, so the wanted one is set only after the first frame.
    start("room_level_memories_2", {{"m_kaiguan", 5}, {"save", c.save}});
    s->run_until(1);
    create("road_memories_1", 160, 10).sx = 0.8;
    // This key and lock stand in for leftovers of an earlier phase: phases 2 and 4 must clear them
    // away, while in phase 1 the lock stays beside the new one.
    create("key", 1000, 700);
    create("lock", 1200, 700);
    state::g().m_kaiguan = c.phase;
    test::first(*s, "memories_kaiguan")->timers[1] = 1;
    s->frame();
    EXPECT_EQ(test::count(*s, "button_save"), c.marker ? 1 : 0);
    if (c.marker) {
        EXPECT_EQ(test::field(*test::first(*s, "button_save"), "save"), c.phase == 1 ? 3 : 4);
    }
    // Indexed by phase, with entry 0 unused. Each entry is where the following switch stands, so
    // phase 3 leaves one at 860, 80.
    const double x[] = {0, 940, 700, 860, 280}, y[] = {0, 640, 80, 80, 440};
    const char* next = c.phase < 4 ? "memories_kaiguan" : "memories_kaiguan_2";
    ASSERT_EQ(test::count(*s, next), 1);
    EXPECT_EQ(test::first(*s, next)->x, x[c.phase]);
    EXPECT_EQ(test::first(*s, next)->y, y[c.phase]);
    if (c.phase == 1) {
        // pieces given no size keep their kind's own
        for (engine::Entity* e : w().each(test::kind("road_memories_4"))) EXPECT_EQ(e->sx, 1.3);
        for (engine::Entity* e : w().each(test::kind("road_memories_7"))) EXPECT_EQ(e->sx, 1.1);
        EXPECT_EQ(test::count(*s, "lock"), 2) << "the phase's own lock besides the fixture's";
    }
    if (c.phase == 2) {
        EXPECT_EQ(test::count(*s, "road_memories_5"), 13);
        EXPECT_EQ(test::count(*s, "key") + test::count(*s, "lock"), 0);
    }
    if (c.phase == 4) {
        EXPECT_EQ(test::count(*s, "game_diamond_memories"), 0);
        EXPECT_EQ(test::count(*s, "key") + test::count(*s, "lock"), 0);
        // One piece is the arrival piece made above; the other seven belong to phase 4.
        EXPECT_EQ(test::count(*s, "road_memories_1"), 1 + 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, Content,
                         ::testing::Values(ContentCase{1, 0, true}, ContentCase{1, 3, false},
                                           ContentCase{2, 3, false}, ContentCase{3, 0, true},
                                           ContentCase{3, 4, false}, ContentCase{4, 4, false}));

// The phase before the last switch is touched, and the room the run is in afterwards.
struct RoomSwitchCase {
    double phase_before;
    const char* room_after;
};

class RoomSwitch : public Memories, public ::testing::WithParamInterface<RoomSwitchCase> {};

// Touching this switch adds one to the phase, and the new value decides: 4 becomes 5 and leaves
// the room, 3 becomes 4 and stays.
TEST_P(RoomSwitch, LeadsToTheFixedRoadOnlyWhenThePhaseReachesFive) {
    const auto c = GetParam();
    start("room_level_memories_2", {{"m_kaiguan", 5}});
    s->run_until(1);
    create("road_memories_1", 160, 10).sx = 0.8;
    // Road for the crystal at 280, 440, which lies 40 px in from this piece's corner on both axes.
    create("road_memories_1", 240, 400).sx = 0.8;
    create("memories_kaiguan_2", 280, 440);
    s->run_until(3);
    // Set after the entry frames, because the room start resets the phase to 0.
    state::g().m_kaiguan = c.phase_before;
    put_crystal(280, 440);
    s->platform().take_sounds();
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(w().room().name, c.room_after);
    EXPECT_EQ(state::g().m_kaiguan, c.phase_before + 1) << "raised once";
    const auto sounds = s->platform().take_sounds();
    ASSERT_FALSE(sounds.empty());
    // Only the first sound is compared, since others may follow it within the three frames.
    EXPECT_EQ(sounds.front(), "snd_key");
}

INSTANTIATE_TEST_SUITE_P(Phases, RoomSwitch,
                         ::testing::Values(RoomSwitchCase{4, "room_level_memories_3"},
                                           RoomSwitchCase{3, "room_level_memories_2"}));

// Works on the table alone. Each place is compared with those of the lower-numbered pieces, which
// covers every pair once, and a piece without a target counts as staying.
TEST_F(Memories, TheGlideTableSendsEachPieceToOneFreePlaceAndOnlyTheSwitchPieceStays) {
    for (int phase = 1; phase <= levels::last_phase; ++phase) {
        int staying = 0;
        std::vector<std::pair<double, double>> places;
        for (int bb = 1; bb <= levels::ordered_piece_count; ++bb) {
            const engine::Vec2 at = levels::ordered_place(bb, phase);
            for (auto [x, y] : places)
                EXPECT_FALSE(x == at.x && y == at.y) << "two pieces share a place in " << phase;
            places.emplace_back(at.x, at.y);
            if (!levels::ordered_target(bb, phase)) {
                ++staying;
                // the switch of the phase stands on the piece that stays
                EXPECT_GE(switch_spot[phase].x, at.x);
                // A place is the piece's top left corner, so the switch has to lie within 80 px to
                // the right of it and below it.
                EXPECT_LE(switch_spot[phase].x, at.x + 80);
                EXPECT_GE(switch_spot[phase].y, at.y);
                EXPECT_LE(switch_spot[phase].y, at.y + 80);
            }
        }
        EXPECT_EQ(staying, 1) << "phase " << phase;
    }
}

}  // namespace
