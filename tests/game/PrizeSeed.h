#pragma once
// Seeds the game's generator so that the next mystery box opened holds a given prize.
#include "engine/core/Random.h"
#include "game/economy/MysteryBoxPrize.h"

#include <gtest/gtest.h>

#include <cstdint>

inline void NextBoxHolds(Stock kind) {
    for (std::uint64_t seed = 1; seed < 1000; ++seed) {
        engine::Random::InitState(seed);
        if (mystery_box::PrizeForRoll(mystery_box::RollPrize()) != kind) continue;
        engine::Random::InitState(seed);
        return;
    }
    FAIL() << "no seed below 1000 gives that prize";
}
