#include "game/economy/ShopPurchase.h"

#include "game/core/Modules.h"
#include "game/economy/Ledger.h"

#include <algorithm>
#include <cstdint>

namespace shop {
namespace {
constexpr std::string_view kSource = "shop";
}

std::optional<Stock> StockOf(int codeItem) {
    switch (codeItem) {
    case kItemHoverboard: return Stock::boards;
    case kItemHeadStart: return Stock::headStarts;
    case kItemScoreBooster: return Stock::scoreBoosters;
    default: return std::nullopt;
    }
}

ShopRefusal BuyItem(int codeItem, int price) {
    if (codeItem < kItemHoverboard || codeItem > kItemScoreBooster) return ShopRefusal::none;
    if (StockLedger::Held(Stock::coins) < price) return ShopRefusal::notEnoughCoin;
    const std::optional<Stock> kind = StockOf(codeItem);
    if (kind && StockLedger::Held(*kind) >= *Ledger::RowOf(*kind).cap) return ShopRefusal::maxNumber;
    // Another copy of the game may have spent the coins since this one last looked.
    if (!StockLedger::Spend(Stock::coins, price, kSource)) return ShopRefusal::notEnoughCoin;
    if (kind) StockLedger::Grant(*kind, 1, kSource);
    return ShopRefusal::none;
}

int* UpgradeLevel(int codeUpgrade) {
    switch (codeUpgrade) {
    case kUpgradeJetpack: return &Modules::levelUpgradeRocket;
    case kUpgradeSneaker: return &Modules::levelUpgradePower;
    case kUpgradeMagnet: return &Modules::levelUpgradeMagnet;
    case kUpgradeMultiplier: return &Modules::levelUpgradeXPoint;
    case kUpgradeHoverbike: return &Modules::levelUpgradeCable;
    case kUpgradeHoverboard: return &Modules::levelUpgradeSkis;
    default: return nullptr;
    }
}

int UpgradePrice(int level, int maxCost) {
    std::int64_t price = 500;
    for (int l = 0; l < level && price < maxCost; ++l) price *= 2;
    return static_cast<int>(std::min<std::int64_t>(price, maxCost));
}

ShopRefusal BuyUpgrade(int codeUpgrade, int price) {
    int* level = UpgradeLevel(codeUpgrade);
    if (!level) return ShopRefusal::none;
    if (StockLedger::Held(Stock::coins) < price) return ShopRefusal::notEnoughCoin;
    if (*level >= Modules::maxLevelItem) return ShopRefusal::maxLevel;
    if (!StockLedger::Spend(Stock::coins, price, kSource)) return ShopRefusal::notEnoughCoin;
    ++*level;
    Ledger::Save(level);
    return ShopRefusal::none;
}

}  // namespace shop
