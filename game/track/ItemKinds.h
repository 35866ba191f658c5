#pragma once
#include <cstdint>

// Kinds of track items, timer panels and boosters. The numbering is stored and sent.
enum class TypeItems : std::int32_t {
    coin = 0, key, sneaker, magnet, jetpack, trampoline, xpoint, hoverboard, scoreBooster, headStart, mysteryBox,
    hoverbike, balloon, missions, challenge, nextGate, roadBonus, boxBonus, startTunner, endTunner,
};
