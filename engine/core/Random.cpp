/*
 * Draws all random numbers from one shared four-word state that starts from fixed constants, so
 * even an unseeded run repeats. InitState spreads a seed over the state, NextUInt advances it, and
 * the ranged draws build on NextUInt. Each draw therefore shifts what later callers get.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    std::uint64_t s = seed;
    std::uint64_t a = SplitMix64(s), b = SplitMix64(s);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
    // From an all-zero state the shifts and xors would yield zero forever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
    std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Subtracting in 64 bits avoids int overflow: lo = -2000000000 and hi = 2000000000 give a span
    // of 4000000000, which still fits 32 unsigned bits.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + r % span);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
    // Float rounding can carry the result just past hi, hence the cap below.
    float v = lo + (hi - lo) * value();
    return v > hi && hi >= lo ? hi : v;
}

}  // namespace engine
