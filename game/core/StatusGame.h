#pragma once
#include <cstdint>
#include <string_view>

// What the game is doing now; gates the per-frame work of every part.
enum class StatusGame : std::int32_t {
    menu = 0,
    start = 1,
    play = 2,
    pause = 3,  // declared for completeness: pausing stops engine time instead
    flyScene = 4,
    over = 5,
    bonusEffect = 6,
    stop = 7,
};

std::string_view ToString(StatusGame status);
