#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// An upgrade row: the next level's price and the bar of the levels bought (filled to level/10).
class UpgradesController : public engine::Behaviour<UpgradesController> {
public:
    int codeItem = 0;
    engine::Ref<engine::Image> progressBox;
    engine::Ref<engine::Text> textCost, textNote;
    int maxCost = 256000;

    void Start() override;
    void LoadDataNow();
    // What the next level costs now.
    int price() const;

    ZV_METHODS(UpgradesController, engine::Component, ZV_METHOD(LoadDataNow))
};
