// The neon show in its real rooms, frame by frame: both road phases and the change between
// them, what each stage makes and takes away, the travelling pieces' hues, the turning pieces'
// copies, the decorations' shifts, blinks and drift, the shade, the lock before the end, the
// music, and the practice room's own timetable.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/color.h"
#include "levels/neon/show.h"
#include "play/crystal.h"
#include "play/road.h"
#include "tests/game/sim_fixture.h"

namespace {

constexpr const char* show_room = "room_level_neon_2";
constexpr const char* practice_room = "room_level_neon_trymode_1";

// A show room from its first frame. Times are the room's frames counted from 1, so a stage
// that the timetable puts at 45 has run once the room has run 45 frames.
struct Neon : ::testing::Test {
    test::SaveDir dir;
    std::unique_ptr<sim::Sim> s;
    void start(const char* room = show_room,
               std::vector<std::pair<std::string, double>> sets = {}) {
        s = test::level_room(dir, room, 3, std::move(sets));
    }
    void run_to(long time) { s->run_until(time); }
    int count(const char* kind) { return test::count(*s, kind); }
    std::vector<engine::Entity*> all(const char* kind) { return s->world().each(test::kind(kind)); }
    // Keeps the crystal alive wherever a test puts it: a floor over the whole field.
    void floor() { s->world().create(test::kind("road_beginning_1"), 0, 0); }
    void place_crystal(double x, double y) { test::put_crystal(*s, x, y); }
};

// The frames at which a counter took each new value, up to `until`.
std::vector<std::pair<long, double>> changes(sim::Sim& s, double state::GameState::*counter,
                                             long until) {
    std::vector<std::pair<long, double>> out;
    double last = state::g().*counter;
    while (s.frame_number() < until) {
        s.frame();
        if (state::g().*counter != last) {
            last = state::g().*counter;
            out.emplace_back(s.frame_number(), last);
        }
    }
    return out;
}

std::vector<std::pair<long, double>> numbered(const std::vector<long>& times,
                                              const std::vector<double>& values) {
    std::vector<std::pair<long, double>> out;
    for (std::size_t i = 0; i < times.size(); ++i) out.emplace_back(times[i], values[i]);
    return out;
}

std::vector<double> from(double first, std::size_t n) {
    std::vector<double> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(first + static_cast<double>(i));
    return v;
}

// One stage per expiry all the way: the first phase to 19, the change back to 0 one delay
// later (not in the same expiry), the second phase one delay after that, and nothing after
// the last stage. The practice room keeps its own delays and one stage fewer.
TEST_F(Neon, BothPhasesRunOneStagePerExpiryAtTheTimesOfTheirTimetable) {
    struct Case {
        const char* room;
        std::vector<long> times;
        std::vector<double> values;
    };
    std::vector<double> level_values = from(1, 19);
    level_values.push_back(0);
    for (double v : from(1, 14)) level_values.push_back(v);
    std::vector<double> practice_values = from(1, 19);
    practice_values.push_back(0);
    for (double v : from(1, 13)) practice_values.push_back(v);
    const Case cases[] = {
        {show_room,
         {45,   85,   145,  185,  245,  285,  345,  445,  545,  645,  745,  845,
          945,  1045, 1145, 1205, 1265, 1385, 1485, 1585, 1685, 1785, 1885, 1985,
          2085, 2185, 2285, 2385, 2485, 2585, 2685, 2785, 2885, 2985},
         level_values},
        {practice_room,
         {45,   85,   145,  185,  245,  285,  345,  445,  545,  605,  665,
          845,  945,  1045, 1145, 1205, 1265, 1385, 1485, 1605, 1705, 1805,
          1905, 2005, 2105, 2205, 2305, 2405, 2505, 2605, 2705, 2805, 2905},
         practice_values},
    };
    for (const Case& c : cases) {
        start(c.room);
        EXPECT_EQ(changes(*s, &state::GameState::n_road, 3400), numbered(c.times, c.values))
            << c.room;
        auto* init =
            s->world().first(test::kind(c.room == show_room ? "neon_init_1" : "neon_trymode_init"));
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init->timers[10], -1) << "the staging ends with the last stage";
        EXPECT_EQ(init->timers[11], -1);
    }
}

TEST_F(Neon, DecorationStepsComeOnTheirOwnTimerAndEndAfterTheShadeStep) {
    struct Case {
        const char* room;
        std::vector<long> times;
    };
    const Case cases[] = {
        {show_room, {45,  60,  85,  145,  160,  185,  245,  345,  445,  545, 645,
                     745, 845, 945, 1045, 1145, 1295, 1345, 1395, 1445, 1520}},
        {practice_room, {45,  60,  85,  145,  160,  185,  245,  345,  445,  545, 645,
                         745, 845, 945, 1045, 1145, 1285, 1340, 1395, 1445, 1595}},
    };
    for (const Case& c : cases) {
        start(c.room);
        EXPECT_EQ(changes(*s, &state::GameState::n_bgd, 2000), numbered(c.times, from(1, 21)))
            << c.room;
        EXPECT_EQ(count("neon_bgd"), 15) << "fifteen decorations in all";
    }
}

// What the stages make and take away, counted at the frames where it matters.
TEST_F(Neon, StagesMakeAndTakeAwayWhatTheirRowsSay) {
    struct Count {
        long time;
        const char* kind;
        int n;
    };
    const Count counts[] = {
        {44, "road_neon_1", 1},
        {44, "road_neon_2", 0},
        {45, "road_neon_2", 2},
        // stage 4: the fifth piece of the top row; the left column goes
        {245, "road_neon_2", 5},
        {245, "road_neon_2_xiaoshi", 4},
        {265, "road_neon_2_xiaoshi", 0},
        {345, "road_neon_3", 1},
        // the diamond only from stage 10 to stage 14
        {744, "game_diamond_neon", 0},
        {745, "game_diamond_neon", 1},
        {745, "road_neon_2", 20},
        {1144, "game_diamond_neon", 1},
        {1145, "game_diamond_neon", 0},
        {1145, "road_neon_2_xiaoshi", 9},
        {1145, "road_neon_2", 14},
        {1385, "road_neon_4", 1},
        // stage 18: nineteen copies, the travelling piece alone stays
        {1484, "road_neon_2", 16},
        {1485, "road_neon_1", 0},
        {1485, "road_neon_2", 0},
        {1485, "road_neon_3", 0},
        {1485, "road_neon_2_xiaoshi", 17},
        {1485, "road_neon_3_xiaoshi", 2},
        {1504, "road_neon_2_xiaoshi", 17},
        {1505, "road_neon_2_xiaoshi", 0},
        {1505, "road_neon_3_xiaoshi", 0},
        {1505, "road_neon_4", 1},
        // the second phase: lock and companion, key, pulsing piece, the clearing stage
        {1685, "road_neon_5", 2},
        {1685, "lock", 1},
        {1685, "lock_unvisible", 1},
        {2285, "key", 1},
        {2585, "road_neon_6", 1},
        {2684, "road_neon_5", 16},
        {2685, "road_neon_5", 0},
        {2685, "road_neon_5_xiaoshi", 17},
        {2685, "road_neon_6", 1},
        {2785, "road_neon_4", 1},
        {2885, "road_neon_7", 1},
        {2985, "road_neon_5", 1},
        {2985, "button_end_neon", 1},
    };
    start();
    for (const Count& c : counts) {
        run_to(c.time);
        EXPECT_EQ(count(c.kind), c.n) << c.kind << " at " << c.time;
        if (c.time == 1505) {
            EXPECT_EQ(s->world().count<play::road>(), 1) << "only the travelling piece is road";
        }
    }
}

// Practice moves the first phase's removals earlier, shows practice pickups, lock and end
// marker, and makes the pulsing piece in the stage that clears the road.
TEST_F(Neon, ThePracticeRoomKeepsItsOwnRowsWithPracticePickups) {
    struct Count {
        long time;
        const char* kind;
        int n;
    };
    const Count counts[] = {
        {664, "game_diamond_trymode", 0},
        {665, "game_diamond_trymode", 1},
        {665, "game_diamond_neon", 0},
        {844, "game_diamond_trymode", 1},
        {845, "game_diamond_trymode", 0},
        {845, "road_neon_3", 2},
        {845, "road_neon_2_xiaoshi", 5},
        {945, "road_neon_2_xiaoshi", 4},
        {1145, "road_neon_2_xiaoshi", 0},
        {1705, "lock_trymode", 1},
        {1705, "lock", 0},
        {1705, "lock_unvisible", 0},
        {2305, "key_trymode", 1},
        {2305, "key", 0},
        {2604, "road_neon_6", 0},
        {2605, "road_neon_6", 1},
        {2605, "road_neon_5", 0},
        {2605, "road_neon_4", 0},
        {2705, "road_neon_4", 1},
        {2805, "road_neon_7", 1},
        {2905, "button_end_trymode_1", 1},
        {2905, "button_end_neon", 0},
    };
    start(practice_room);
    for (const Count& c : counts) {
        run_to(c.time);
        EXPECT_EQ(count(c.kind), c.n) << c.kind << " at " << c.time;
    }
}

TEST_F(Neon, TheCopiesOfTheTurningPiecesStandSquareWhereTheyTurned) {
    start();
    run_to(1484);
    std::vector<std::vector<double>> crosses;
    for (engine::Entity* e : all("road_neon_3")) crosses.push_back({e->x, e->y, e->sx, e->sy});
    ASSERT_EQ(crosses.size(), 2u);
    run_to(1485);
    std::vector<std::vector<double>> copies;
    for (engine::Entity* e : all("road_neon_3_xiaoshi")) {
        copies.push_back({e->x, e->y, e->sx, e->sy});
        EXPECT_EQ(e->angle, 0);
    }
    EXPECT_EQ(copies, crosses);
    run_to(1495);
    for (engine::Entity* e : all("road_neon_3_xiaoshi")) EXPECT_EQ(e->angle, 0) << "no turning";
}

TEST_F(Neon, TheFirstTravellingPieceTurnsBlueAtTheChangeAndGoesAtOnceTheSecondIsBlueFromItsStart) {
    start();
    run_to(1584);
    auto* piece = test::first(*s, "road_neon_4");
    ASSERT_NE(piece, nullptr);
    const engine::EntityId first_id = piece->id();
    EXPECT_EQ(test::field(*piece, "color"), 47);
    EXPECT_EQ(piece->tint, engine::hsv(47, 255, 180));
    // The change arms the piece's timer 11, which the piece, made after the init entity,
    // counts down in the same frame: 21 steps of 5 from 1585 to 1605.
    run_to(1585);
    EXPECT_EQ(test::field(*piece, "color"), 52);
    run_to(1604);
    EXPECT_EQ(test::field(*piece, "color"), 147);
    run_to(1605);
    EXPECT_EQ(test::field(*piece, "color"), 152) << "47 to 152 in 21 frames";
    EXPECT_EQ(piece->tint, (engine::Rgb{0, 76, 180}));
    run_to(1650);
    EXPECT_EQ(test::field(*piece, "color"), 152) << "and no further";

    run_to(2684);
    ASSERT_NE(s->world().find(first_id), nullptr);
    EXPECT_EQ(piece->alpha, 1);
    run_to(2685);
    EXPECT_EQ(s->world().find(first_id), nullptr);
    EXPECT_EQ(count("road_neon_4"), 0) << "removed without a fade";

    run_to(2785);
    auto* second = test::first(*s, "road_neon_4");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(test::field(*second, "color"), 152);
    EXPECT_EQ(second->tint, (engine::Rgb{0, 76, 180})) << "blue in its first frame";
}

TEST_F(Neon, TheTravellingPieceRunsItsLoopFromWhereItIsMade) {
    start();
    run_to(1385);
    auto* piece = test::first(*s, "road_neon_4");
    ASSERT_NE(piece, nullptr);
    // 3 pixels a frame: left 160, down 100, right 280, up 100, left 120 back to the start
    const struct {
        long time;
        double x, y;
    } at[] = {{1385, 757, 460}, {1438, 600, 462}, {1471, 601, 560},
              {1564, 880, 560}, {1637, 761, 460}, {1638, 758, 460}};
    for (const auto& p : at) {
        run_to(p.time);
        EXPECT_NEAR(piece->x, p.x, 1e-6) << p.time;
        EXPECT_NEAR(piece->y, p.y, 1e-6) << p.time;
    }
}

TEST_F(Neon, ThePulsingPieceKeepsItsSatellitesThirtyApartEverySixtyFrames) {
    start();
    auto offsets = [&] {
        std::multiset<double> xs;
        for (engine::Entity* e : all("road_neon_6_1")) {
            xs.insert(e->x - 960);
            EXPECT_EQ(e->sx, 1) << "satellites stand at scale 1";
        }
        return xs;
    };
    const struct {
        long time;
        std::multiset<double> xs;
    } phases[] = {{2585, {0}},       {2644, {0}},       {2645, {-30, 30}},
                  {2705, {-60, 60}}, {2765, {-30, 30}}, {2825, {0}}};
    for (const auto& p : phases) {
        run_to(p.time);
        EXPECT_EQ(offsets(), p.xs) << p.time;
    }
    auto* pulsing = test::first(*s, "road_neon_6");
    ASSERT_NE(pulsing, nullptr);
    EXPECT_EQ(pulsing->tint, engine::white) << "no tint of its own";
    EXPECT_EQ(all("road_neon_6_1").front()->tint, engine::hsv(152, 255, 180));
}

TEST_F(Neon, TheEndMarkerWaitsForTheKeyThatTakesTheLockAndItsCompanion) {
    start();
    s->run_until(3);
    floor();
    run_to(2990);
    place_crystal(1100, 70);
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(*state::g().find("neon"), 0) << "the lock still stands";
    EXPECT_EQ(count("button_end_neon"), 1);

    place_crystal(150, 690);
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(count("key"), 0);
    EXPECT_EQ(count("lock"), 0);
    EXPECT_EQ(count("lock_unvisible"), 0);

    place_crystal(1100, 70);
    s->run_until(s->frame_number() + 3);
    EXPECT_EQ(*state::g().find("neon"), 1);
    EXPECT_EQ(*state::g().find("neon_crown"), 1);
    EXPECT_EQ(count("button_end_neon"), 0);
}

TEST_F(Neon, MusicStartsOnlyWithTheSettingOnAndTheRoadCounterAtZero) {
    struct Case {
        const char* room;
        double music, n_road;
        const char* track;
        bool loops;
    };
    const Case cases[] = {
        {show_room, 1, 0, "m_neon", true},
        {show_room, 0, 0, "", false},
        {show_room, 1, 19, "", false},
        // the first room and the practice room set the counter to 0 as they start
        {"room_level_neon_1", 1, 7, "", false},
        {practice_room, 1, 7, "m_neon", false},
    };
    for (const Case& c : cases) {
        start(c.room, {{"music", c.music}, {"n_road", c.n_road}, {"n_bgd", 4}});
        s->run_until(2);
        EXPECT_EQ(s->platform().music(), c.track) << c.room << " n_road " << c.n_road;
        if (*c.track) {
            EXPECT_EQ(s->platform().music_loops(), c.loops) << c.room;
        }
        if (c.room != show_room) {
            EXPECT_EQ(state::g().n_road, 0) << c.room;
            EXPECT_EQ(state::g().n_bgd, 0) << c.room;
        }
    }
}

// The first decoration (hue 0) across the colour shifts: 50 each, one a frame.
TEST_F(Neon, ColourShiftsRaiseEveryDecorationsHueByFiftyOneAFrame) {
    start();
    const struct {
        long time;
        double hue;
    } at[] = {{45, 0},     {245, 0},    {246, 1},    {294, 49},   {295, 50},
              {300, 50},   {395, 100},  {845, 100},  {895, 150},  {995, 200},
              {1095, 250}, {1195, 300}, {1519, 300}, {1570, 350}, {1700, 350}};
    engine::Entity* first = nullptr;
    for (const auto& p : at) {
        run_to(p.time);
        if (!first) first = all("neon_bgd").front();
        EXPECT_EQ(test::field(*first, "color"), p.hue) << p.time;
        EXPECT_EQ(first->tint, engine::hsv(p.hue, 255, 255)) << p.time;
    }
    // A hue past 255 goes on round the colour circle.
    EXPECT_EQ(engine::hsv(350, 255, 255), engine::hsv(95, 255, 255));
}

TEST_F(Neon, ABlinkTakesTheDecorationsOutInTwentyFramesAndBackInTen) {
    start();
    run_to(1295);
    const auto alphas = [&] {
        std::set<double> a;
        for (engine::Entity* e : all("neon_bgd")) a.insert(std::round(e->alpha * 100) / 100);
        return a;
    };
    EXPECT_EQ(alphas(), std::set<double>{1}) << "all faded in long before";
    const struct {
        long time;
        double alpha;
    } at[] = {{1296, 0.95}, {1305, 0.5}, {1314, 0.05}, {1315, 0}, {1316, 0.1}, {1320, 0.5},
              {1325, 1},    {1345, 1},   {1365, 0},    {1375, 1}, {1500, 1}};
    for (const auto& p : at) {
        run_to(p.time);
        EXPECT_EQ(alphas(), std::set<double>{p.alpha}) << p.time;
    }
}

TEST_F(Neon, TheShadeStaysBlackUntilTheLastStepThenTurnsDarkBlueInTwentyFrames) {
    start();
    run_to(1519);
    auto* shade = s->world().first<levels::neon_black>();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->sx, 128);
    EXPECT_EQ(shade->sy, 72);
    EXPECT_EQ(shade->tint, engine::black);
    EXPECT_EQ(shade->alpha, 1);
    // Armed by the init entity, which made it, the shade counts down in the same frame.
    run_to(1520);
    EXPECT_EQ(shade->brightness, 7.5);
    run_to(1538);
    EXPECT_LT(shade->brightness, 150);
    run_to(1539);
    EXPECT_EQ(shade->brightness, 150);
    EXPECT_NEAR(shade->alpha, 0.8, 1e-9);
    EXPECT_EQ(shade->tint, (engine::Rgb{0, 0x6A, 0x96}));
    run_to(1600);
    EXPECT_EQ(shade->brightness, 150) << "and there it stays";
}

// Many decorations, each with its own draw: each drifts a tenth of a pixel a frame on both
// axes as its number says, or stands.
TEST_F(Neon, DecorationsDriftDiagonallyByTheirNumberOrStandStill) {
    start("room_level_beginning_5");
    s->run_until(2);
    std::set<double> seen;
    for (int i = 0; i < 400; ++i) {
        auto& d = s->world().create<levels::neon_bgd>(640, 360);
        seen.insert(d.m);
        // m from, m to (both open), and the drift: up-right, down-right, down-left, up-left
        static constexpr struct {
            double from, to, h, v;
        } drifts[] = {
            {-1, 10, 0.1, -0.1}, {10, 20, 0.1, 0.1}, {20, 30, -0.1, 0.1}, {30, 40, -0.1, -0.1}};
        double h = 0, v = 0;  // 10, 20, 30 and 40 stand still
        for (const auto& r : drifts)
            if (d.m > r.from && d.m < r.to) h = r.h, v = r.v;
        EXPECT_NEAR(d.hspeed(), h, 1e-9) << "m " << d.m;
        EXPECT_NEAR(d.vspeed(), v, 1e-9) << "m " << d.m;
        EXPECT_EQ(d.alpha, 0);
    }
    EXPECT_EQ(seen.size(), 41u) << "every number from 0 to 40, both ends included";
    for (double still : {10.0, 20.0, 30.0, 40.0}) EXPECT_TRUE(seen.count(still));
}

}  // namespace
