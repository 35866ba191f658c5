/*
 * Sells items and upgrade levels by passing a price and the thing bought to the ledger, then
 * putting its answer in the shop's terms. StockOf and UpgradeLevel translate shop codes into what
 * the ledger changes. The price is the caller's: neither purchase works it out or compares it with
 * the price list.
 */
#include "game/economy/ShopPurchase.h"

#include "game/core/Modules.h"
#include "game/economy/Ledger.h"

#include <algorithm>
#include <cstdint>

namespace shop {
namespace {
constexpr std::string_view kSource = "shop";

// The ledger has one answer for a full stock and a full upgrade, so the caller says which refusal
// it means.
ShopRefusal Refusal(Ledger::Purchase purchase, ShopRefusal atMost) {
    switch (purchase) {
    case Ledger::Purchase::bought: return ShopRefusal::none;
    case Ledger::Purchase::atMost: return atMost;
    case Ledger::Purchase::notKept: return ShopRefusal::notKept;
    case Ledger::Purchase::notEnoughCoin:
    case Ledger::Purchase::owned: break;
    }
    return ShopRefusal::notEnoughCoin;
}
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
    const std::optional<Stock> kind = StockOf(codeItem);
    // Within 2..5 only the chest box has no stock, so only it is paid for without a grant.
    if (!kind) return StockLedger::Spend(Stock::coins, price, kSource) ? ShopRefusal::none : ShopRefusal::notEnoughCoin;
    return Refusal(Ledger::Buy(price, Ledger::OneMore{*kind}, kSource), ShopRefusal::maxNumber);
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
    // Level 3 costs 500 * 2 * 2 * 2 = 4000. Stopping at maxCost also keeps a large level from
    // overflowing the product.
    for (int l = 0; l < level && price < maxCost; ++l) price *= 2;
    return static_cast<int>(std::min<std::int64_t>(price, maxCost));
}

ShopRefusal BuyUpgrade(int codeUpgrade, int price) {
    int* level = UpgradeLevel(codeUpgrade);
    if (!level) return ShopRefusal::none;
    return Refusal(Ledger::Buy(price, Ledger::NextLevel{level}, kSource), ShopRefusal::maxLevel);
}

}  // namespace shop
