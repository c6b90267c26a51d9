#pragma once
// The one random generator of the simulation. Seeded once; the same seed gives the same game.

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

  private:
    std::uint64_t next();
    std::uint64_t state_[4] = {};
};

}  // namespace engine
