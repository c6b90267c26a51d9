/*
 * Compares stepped values within a tolerance, narrows doubles to int, and converts between screen
 * vectors and degrees.
 */
#include "engine/numbers.h"

#include <cmath>
#include <numbers>

namespace engine {

bool reached(double value, double target) {
    return std::fabs(value - target) <= step_tolerance;
}
bool below(double value, double target) {
    return value < target - step_tolerance;
}
bool above(double value, double target) {
    return value > target + step_tolerance;
}

int clamp_int(double value, int lo, int hi) {
    // NaN needs its own test: it fails both range comparisons and would otherwise reach the cast.
    if (std::isnan(value) || value <= lo) return lo;
    if (value >= hi) return hi;
    return static_cast<int>(value);
}

static double radians(double deg) {
    return deg * std::numbers::pi / 180.0;
}

double lengthdir_x(double length, double direction_deg) {
    return length * std::cos(radians(direction_deg));
}

double lengthdir_y(double length, double direction_deg) {
    return -length * std::sin(radians(direction_deg));
}

double point_direction(double x1, double y1, double x2, double y2) {
    // Negating the y difference makes up 90 degrees: from (0, 0) to (0, -5) this is atan2(5, 0).
    double d = std::atan2(-(y2 - y1), x2 - x1) * 180.0 / std::numbers::pi;
    return d < 0 ? d + 360.0 : d;
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace engine
