// Every room left to run for a long while: what timers keep making must also go, so the number
// of entities levels off instead of growing with the time spent in the room.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/sim/runner.h"
#include "engine/error.h"
#include "play/level.h"
#include "tests/game/sim_fixture.h"

namespace {

// 6,000 frames a room (over three minutes of play) keep the whole soak under a minute of CPU
// with the sanitizers; something made every few hundred frames and never removed already
// shows in the last quarter as more than the room ever held before it. (A level's show may
// peak late and clear away: only growth that stays counts.)
constexpr long kFrames = 6000;
constexpr long kLastQuarter = kFrames * 3 / 4;
// Rooms are split into this many tests, so CTest runs them side by side.
constexpr int kGroups = 6;
// Counts wander a little as pieces come and go on their timetables; growth is more than this.
constexpr std::size_t kWander = 4;
// No room holds more at any time (the ball level's show peaks at about 520).
constexpr std::size_t kCeiling = 2000;

using Counts = std::map<std::string, int>;

Counts counts_by_kind(sim::Sim& s) {
    Counts c;
    for (engine::Entity* e : s.world().all()) ++c[e->kind().name];
    return c;
}

std::string growth(const Counts& before, const Counts& after) {
    std::string out;
    for (const auto& [kind, n] : after) {
        const auto it = before.find(kind);
        const int was = it == before.end() ? 0 : it->second;
        if (n > was) out += " " + kind + " " + std::to_string(was) + "->" + std::to_string(n);
    }
    return out;
}

class Soak : public ::testing::TestWithParam<int> {};

// Each room with a skin of its own (the skins' trails and sparks come on timers too) and the
// skill's button pressed once, left alone with the pointer still: the last quarter of the run
// holds no more entities than the room held before it, give or take a few.
TEST_P(Soak, EntitiesLevelOffInEveryRoom) {
    engine::take_content_faults();
    const engine::RoomOrder order = play::room_order();
    const auto& rooms = order.all();
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < rooms.size(); i += kGroups) {
        const std::string& room = rooms[i].name;
        SCOPED_TRACE(room);
        test::SaveDir dir;
        auto o = test::options(dir, room);
        o.sets = {{"skins_choose", static_cast<double>(i % 6)}};
        sim::Sim s(o);
        test::script(s, "10 rdown\n11 rup\n");
        std::size_t peak_before = 0, peak_last = 0;  // before and in the last quarter
        Counts at_last_quarter;
        for (long f = 0; f < kFrames && !s.ended(); ++f) {
            s.frame();
            const std::size_t n = s.world().all().size();
            ASSERT_LE(n, kCeiling) << "frame " << f;
            std::size_t& p = f < kLastQuarter ? peak_before : peak_last;
            p = std::max(p, n);
            if (f == kLastQuarter) at_last_quarter = counts_by_kind(s);
        }
        EXPECT_LE(peak_last, peak_before + kWander)
            << room << ": at most " << peak_before << " before frame " << kLastQuarter << ", "
            << peak_last << " after it:" << growth(at_last_quarter, counts_by_kind(s));
    }
    EXPECT_EQ(engine::take_content_faults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(RoomGroups, Soak, ::testing::Range(0, kGroups));

// The star skin's skill throws three sparks up every 30 frames for as long as it lasts; each
// falls out of the field and goes then, never while any of it can still be seen.
TEST(Soak, StarSparksGoOnceTheyHaveFallenOutOfTheField) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_test");
    o.sets = {{"skins_choose", 5}};
    sim::Sim s(o);
    test::script(s, "10 rdown\n11 rup\n");
    const char* sparks[] = {"star_texiao_1", "star_texiao_2", "star_texiao_3"};
    int most = 0, thrown = 0, before = 0;
    for (long f = 0; f < 1200; ++f) {
        s.frame();
        int now = 0;
        for (const char* k : sparks)
            for (engine::Entity* e : s.world().each(test::kind(k))) {
                ++now;
                EXPECT_LE(e->y - 100, 720 + e->vspeed()) << "a spark stays below the field";
            }
        thrown += std::max(0, now - before);
        before = now;
        most = std::max(most, now);
    }
    EXPECT_GE(thrown, 3 * 35);
    EXPECT_LE(most, 12);
}

}  // namespace
