#pragma once
// What the ball level's files share: its colours, the kinds its show and screens create, and
// the show and screen tables its two init entities run.

#include <span>
#include <vector>

#include "levels/scheme.h"
#include "levels/tint.h"

namespace levels {

// Black: hue 0, saturation 255, value 0.
inline constexpr Hsv ball_road_colour{0, 255, 0};

// Where the show's random bursts may start, both ends included.
inline constexpr int burst_left = 200, burst_right = 1000, burst_top = 200, burst_bottom = 500;

struct road_ball_1;
struct road_ball_2;
struct road_ball_3;
struct road_ball_4;
struct road_ball_5;
struct road_ball_6;
struct road_ball_7;
struct road_ball_8;
struct road_ball_9;
struct ball_diban_1;
struct ball_diban_1_1;
struct ball_diban_2;
struct ball_diban_3;
struct ball_diban_4;
struct ball_diban_5;
struct button_next_ball;
struct suipian_ball;
struct game_diamond_ball;
struct button_end_ball;

// The main show and its practice variant differ in a few stages (fewer bursts, an earlier end).
enum class Variant { main, practice };

// The light show on timer 0 with the counter `b_diban`, stage 0 first.
std::span<const Stage> show_stages(Variant v);
// The stage number at which the show ends (timer 0 stops, the bursts go).
int show_end_stage(Variant v);

// A burst: one centre tile, which makes its three outer tiles, at (x, y).
void burst(engine::World& w, double x, double y);

// The pieces, markers and pickups of screen 1, 2 or 3, with the removals that come first;
// nothing for any other number.
void lay_out_screen(level_init& init, Variant v, int screen);

}  // namespace levels
