#pragma once
// What the shop sells for coins: one of a single-use item, or the next level of a power-up's
// upgrade. Coins are checked before the cap, so a player short of coins hears that first; a
// refused purchase spends nothing.
#include "game/core/StockLedger.h"

#include <optional>

// notKept: the store kept nothing (it logs why); nothing was spent and the player may try again.
enum class ShopRefusal { none, notEnoughCoin, maxNumber, maxLevel, notKept };

namespace shop {

// The shop's item codes; 0 and 1 (coins and keys) are shown but not sold for coins.
inline constexpr int kItemHoverboard = 2, kItemChestBox = 3, kItemHeadStart = 4, kItemScoreBooster = 5;
// The upgrade codes, in the order of the upgrade rows.
inline constexpr int kUpgradeJetpack = 0, kUpgradeSneaker = 1, kUpgradeMagnet = 2, kUpgradeMultiplier = 3,
                     kUpgradeHoverbike = 4, kUpgradeHoverboard = 5, kUpgradeCount = 6;

// The stock one of the item adds to; none for the chest box (opened at once) and for coins and keys.
std::optional<Stock> StockOf(int codeItem);
// Spends `price` coins and grants one of the item (the chest box is only paid for). Codes
// outside 2..5 buy nothing and are not refused.
ShopRefusal BuyItem(int codeItem, int price);

// The saved level of an upgrade (0..Modules::maxLevelItem); null for another code.
int* UpgradeLevel(int codeUpgrade);
// What the level after `level` costs: 500 doubling with each level, at most `maxCost`.
int UpgradePrice(int level, int maxCost);
// Spends `price` coins and saves the next level.
ShopRefusal BuyUpgrade(int codeUpgrade, int price);

}  // namespace shop
