#pragma once
#include "engine/core/Component.h"
#include "game/core/GameFlowParts.h"
#include "game/core/StockLedger.h"

#include <cstdint>
#include <string>

enum class TypeItems : std::int32_t;  // game/runner/HeroTypes.h

// A booster button of the run's overlay: the head start starts the hoverbike (and, at its step,
// ends the first-run guide), the score booster raises the multiplier. Each press spends one.
class ButtonItemBuy : public engine::Behaviour<ButtonItemBuy>, public IBoosterButton {
public:
    std::string codeItem;  // "headStart" or "scoreBooster"

    void ClickButton();
    void AddForeDown();
    void RemoveGuide();
    const std::string& itemCode() const override { return codeItem; }

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(ButtonItemBuy, engine::Component, ZV_METHOD(ClickButton), ZV_METHOD(AddForeDown), ZV_METHOD(RemoveGuide))

private:
    // Spends one of `kind` and does what it does (`codeRun`), closing the button on the last.
    void Spend(Stock kind, TypeItems codeRun);
};
