#pragma once
// The one random generator of the simulation. Seeded once; the same seed gives the same game.

#include <array>
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    // Whole number from a to b, both ends included (order of a and b does not matter).
    int whole(int a, int b);
    // Real number in [a, b).
    double real(double a, double b);
    // True with probability one in n.
    bool chance(int n) { return whole(1, n) == 1; }

    // The generator's whole state, so that a recorded run can start again where it started.
    using State = std::array<std::uint64_t, 4>;
    State state() const { return state_; }
    void set_state(const State& s) { state_ = s; }

  private:
    std::uint64_t next();
    State state_ = {};
};

}  // namespace engine
