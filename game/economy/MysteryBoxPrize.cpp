/*
 * Picks a mystery box prize by a roll out of 100, sizes it from a range, rounds coins to whole
 * hundreds, and grants and titles it.
 */
#include "game/economy/MysteryBoxPrize.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <stdexcept>

namespace mystery_box {

Stock PrizeForRoll(int roll) {
    if (roll < 0 || roll > 99) throw std::out_of_range("a prize roll is 0 to 99, not " + std::to_string(roll));
    // Each bound adds to the one before, so in 100 rolls 40 are coins, 20 keys, 15 boards, 15 head
    // starts and 10 score boosters.
    if (roll < 40) return Stock::coins;
    if (roll < 60) return Stock::keys;
    if (roll < 75) return Stock::boards;
    if (roll < 90) return Stock::headStarts;
    return Stock::scoreBoosters;
}

int RollPrize() { return engine::Random::Range(0, 100); }

int RollAmount(engine::Vector2 range) {
    // The range's ends may come in either order.
    const float least = std::min(range.x, range.y), most = std::max(range.x, range.y);
    return engine::Mathf::RoundToInt(engine::Random::Range(least, most));
}

int PaidAmount(Stock prize, int rolled) {
    if (prize != Stock::coins) return std::max(rolled, 0);
    // In whole numbers: a float would not hold every half exactly.
    const int amount = std::max(rolled, 100);
    int hundreds = amount / 100;
    const int rest = amount % 100;
    // An exact half goes to the even hundred: 250 pays 200, 350 pays 400.
    if (rest > 50 || (rest == 50 && hundreds % 2 == 1)) ++hundreds;
    return hundreds * 100;
}

int Grant(Stock prize, int amount) { return StockLedger::Grant(prize, amount, "mysteryBox"); }

std::string Title(Stock prize, int amount, const std::string& name) {
    // Gives "500 name" for coins or keys, "3x name" for the rest.
    const bool counted = prize == Stock::coins || prize == Stock::keys;
    return std::to_string(amount) + (counted ? " " : "x ") + name;
}

}  // namespace mystery_box
