#pragma once
// What a mystery box holds: the prize a roll picks, the amount it pays and its grant.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/StockLedger.h"

#include <string>

// On each prize template of the box page: its row in the prize names and descriptions, and the
// range its amount is rolled from.
class ItemBonusInformation : public engine::Behaviour<ItemBonusInformation> {
public:
    int codeItem = 0;
    int indexInfo = 0;
    engine::Vector2 valueItem{0.0f, 0.0f};  // least and most, both possible
};

namespace mystery_box {

// The five prizes, in the order of the stocks they pay (coins, keys, boards, head starts, score
// boosters); a page's prize templates are listed in this order too.
inline constexpr int kPrizeCount = 5;

// The prize a roll of 0 to 99 picks: in a hundred boxes 40 hold coins, 20 keys, 15 boards, 15
// head starts and 10 score boosters. Throws std::out_of_range for a roll outside 0..99.
Stock PrizeForRoll(int roll);
// A roll of 0 to 99 from the game's random source.
int RollPrize();
// The nearest whole number (halves to even) of a draw over [least, most] from the game's random
// source; a range given backwards is read forwards.
int RollAmount(engine::Vector2 range);
// What a box pays for a rolled amount: coins at least 100, to the nearest hundred with halves to
// the even hundred; the others as rolled, never below 0.
int PaidAmount(Stock prize, int rolled);
// Pays it through the ledger, up to the stock's cap; what was really added.
int Grant(Stock prize, int amount);
// The prize's title: "1200 COIN PACKAGE" for coins and keys, "2x HOVERBOARD" for the others.
std::string Title(Stock prize, int amount, const std::string& name);

}  // namespace mystery_box
