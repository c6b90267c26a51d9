// The light show: 182 stages on the init entity's timer 0, counted by `b_diban`, timed to the
// 14-frame beat of the level's track; stage 181 comes 4114 frames after the init entity.

#include <array>
#include <string>

#include "levels/ball/level.h"
#include "state/game_state.h"

namespace levels {

namespace {

using state::g;

// The hue of each change of colour in the blind passage, stages 89 to 103.
constexpr std::array<double, 15> passage_hues{69, 134, 200, 235, 24,  63,  183, 69,
                                              0,  200, 134, 24,  235, 183, 63};
// The column of each falling block, stages 108 to 147: four blocks to each of the ten columns.
constexpr std::array<int, 40> block_columns{2, 6, 0, 5, 1, 8, 7, 4, 3, 6, 4, 9, 0, 2,
                                            3, 5, 9, 1, 8, 4, 2, 7, 4, 6, 3, 0, 0, 9,
                                            2, 5, 3, 8, 1, 7, 6, 5, 8, 7, 9, 1};

void random_burst(level_init& init) {
    engine::Random& r = init.world().random();
    const double x = r.whole(burst_left, burst_right);
    const double y = r.whole(burst_top, burst_bottom);
    burst(init.world(), x, y);
}

Action random_bursts(int count) {
    return call([count](level_init& init) {
        for (int i = 0; i < count; ++i) random_burst(init);
    });
}

// A tile keeps the size its kind gives it, so it is made as the show's own entity, not as a
// piece (whose scales a stage would set).
template <class K>
Action tile(double x, double y) {
    return call([x, y](level_init& init) { init.world().create(engine::kind_info<K>(), x, y); });
}

Action centre_burst() {
    return call([](level_init& init) { burst(init.world(), 640, 360); });
}

Action set(double state::GameState::*value, double to) {
    return call([value, to](level_init&) { g().*value = to; });
}

// Timer 1 hides the roads 10 frames after each change of colour.
Action hide_roads_soon() {
    return call([](level_init& init) { init.timers[1] = 10; });
}

std::vector<Stage> build(Variant v) {
    const bool main = v == Variant::main;
    const int bursts = main ? 2 : 1;
    std::vector<Stage> s;
    auto add = [&s](int number, int delay, std::vector<Action> actions) {
        s.push_back(Stage{number, delay, std::move(actions)});
    };
    for (int n = 0; n <= 30; ++n) add(n, 14, {random_bursts(bursts)});
    add(31, 60, {tile<ball_diban_2>(640, 360)});
    for (int n = 32; n <= 38; ++n)
        add(n, 56, {n % 2 == 0 ? remove_kind<ball_diban_2>() : tile<ball_diban_2>(640, 360)});
    for (int n = 39; n <= 46; ++n) {
        std::vector<Action> columns{tile<ball_diban_3>(80, 360)};
        if (main) columns.push_back(tile<ball_diban_3>(240, 360));
        add(n, 56, std::move(columns));
    }
    for (int n = 47; n <= 54; ++n) {
        std::vector<Action> bars{tile<ball_diban_4>(640, 45)};
        if (main) bars.push_back(tile<ball_diban_4>(640, 135));
        add(n, 56, std::move(bars));
    }
    for (int n = 55; n <= 86; ++n) {
        std::vector<Action> pair{centre_burst()};
        if (main) pair.push_back(random_bursts(1));
        add(n, 14, std::move(pair));
    }
    add(87, 120, {});
    add(88, 28,
        {tile<ball_diban_2>(640, 360), set(&state::GameState::ball_color, 0), hide_roads_soon()});
    for (int n = 89; n <= 103; ++n)
        add(n, 28,
            {set(&state::GameState::ball_color, passage_hues[static_cast<std::size_t>(n - 89)]),
             set(&state::GameState::ball_rvi, 1), hide_roads_soon()});
    add(104, 56,
        {set(&state::GameState::ball_color, 143), set(&state::GameState::ball_rvi, 1),
         hide_roads_soon()});
    add(105, 56, {set(&state::GameState::ball_black, 0), set(&state::GameState::ball_rvi, 1)});
    add(106, 56, {set(&state::GameState::ball_black, 255)});
    add(107, 56, {remove_kind<ball_diban_2>()});
    for (int n = 108; n <= 147; ++n) {
        const int column = block_columns[static_cast<std::size_t>(n - 108)];
        add(n, 14, {tile<ball_diban_5>(64 + 128 * column, 0)});
    }
    for (int n = 148; n <= 151; ++n)
        add(n, 28, {call([](level_init& init) {
                for (engine::Entity* b : init.world().each(engine::kind_info<ball_diban_5>()))
                    b->y += 100;
            })});
    const int end = show_end_stage(v);
    for (int n = 152; n < end; ++n) add(n, 14, {random_bursts(bursts)});
    add(end, end_chain, {remove_kind<ball_diban_1>(), remove_kind<ball_diban_1_1>()});
    return s;
}

}  // namespace

int show_end_stage(Variant v) {
    return v == Variant::main ? 181 : 180;
}

std::span<const Stage> show_stages(Variant v) {
    static const std::vector<Stage> main = build(Variant::main);
    static const std::vector<Stage> practice = build(Variant::practice);
    return v == Variant::main ? main : practice;
}

}  // namespace levels
