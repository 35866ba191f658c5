#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class PageShopItems;

// The shop page "shop", built inactive: the counters and best score at the top, the two tabs,
// a scrolling card of rows (single-use items and the packages, or the upgrades), and the home,
// play and leaderboards buttons at the bottom. Its prices are the asset's (assets/shop.json).
namespace ui {

struct ShopPage {
    engine::GameObject* root = nullptr;
    PageShopItems* controller = nullptr;
};

ShopPage BuildShopPage(engine::Engine& engine);

}  // namespace ui
