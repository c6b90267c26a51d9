#pragma once
// Number helpers shared by every kind: the step tolerance, whole numbers, angles and distances.

#include <climits>

namespace engine {

// Opacity and similar values move in steps of 0.01 or 0.05; sums of such steps miss 0 and 1
// by rounding, so every comparison against a target goes through these.
inline constexpr double step_tolerance = 1e-6;
bool reached(double value, double target);  // |value - target| within the tolerance
bool below(double value, double target);    // value < target, and not reached
bool above(double value, double target);    // value > target, and not reached

// `value` cut toward zero, held to lo..hi; NaN gives lo. Frames, fields and game-state values
// may hold any double (a layout can say frame=1e300), and converting one that lies outside
// int's range is undefined, so it is held to the range first.
int clamp_int(double value, int lo = INT_MIN, int hi = INT_MAX);

double lengthdir_x(double length, double direction_deg);
double lengthdir_y(double length, double direction_deg);
// Direction from (x1, y1) to (x2, y2) in degrees 0..360, counter-clockwise, y down.
double point_direction(double x1, double y1, double x2, double y2);
double point_distance(double x1, double y1, double x2, double y2);

}  // namespace engine
