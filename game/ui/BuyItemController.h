#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

// The "owned" line of a shop row: how many of the item the player has, or that the chest box
// opens right after it is bought.
class BuyItemController : public engine::Behaviour<BuyItemController> {
public:
    int codeItem = 0;
    engine::Ref<engine::Text> textTotal;

    void Start() override { LoadDataNow(); }
    void LoadDataNow();

    // The line of an item code 0..5 in the current language; none for another code.
    static std::optional<std::string> OwnedText(int codeItem);

    ZV_METHODS(BuyItemController, engine::Component, ZV_METHOD(LoadDataNow))
};
