/*
 * Produces repeatable numbers from a seed: seeding fills four state words, and each draw advances
 * them and is mapped to the wanted range. All draws share that state, so an added or reordered
 * draw shifts the results that follow.
 */
#include "engine/random.h"

#include <algorithm>

namespace engine {

// xoshiro256** seeded through splitmix64: the same numbers on every platform, unlike the
// distributions of the standard library.
static std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

static std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

void Random::reseed(std::uint64_t seed) {
    // splitmix advances seed by reference, so the words come from successive steps.
    for (auto& s : state_) s = splitmix(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::whole(int a, int b) {
    if (a > b) std::swap(a, b);
    // Widening before the subtraction lets INT_MIN to INT_MAX work: the span is then 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // For 1 to 6, UINT64_MAX % 6 is 3, so the top four values are drawn again.
    do r = next();
    while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

double Random::real(double a, double b) {
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return a + (b - a) * unit;
}

}  // namespace engine
