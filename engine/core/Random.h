#pragma once
#include <cstdint>

namespace engine {

// The engine's one generator (xoshiro128**), seedable so that a seeded run repeats exactly.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform in [lo, hi); returns lo when hi <= lo.
    static int Range(int lo, int hi);
    // Uniform in [lo, hi], both ends included.
    static float Range(float lo, float hi);
    // Uniform in [0, 1], both ends included.
    static float value();
    static std::uint32_t NextUInt();
};

}  // namespace engine
