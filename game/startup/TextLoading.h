#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

// "Loading", "Loading.", "Loading..", "Loading..." on a waiting panel, until the component is
// disabled (or its object deactivated) or restarted.
class TextLoading : public engine::Behaviour<TextLoading> {
public:
    engine::Ref<engine::Text> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    void OnDisable() override { CancelInvoke("UpdateText"); }
    void CallStart();
    void UpdateText();

    ZV_METHODS(TextLoading, engine::Component, ZV_METHOD(CallStart), ZV_METHOD(UpdateText))
};
