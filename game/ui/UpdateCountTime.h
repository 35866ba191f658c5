#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The countdown's number. Its own looping animation calls UpdateValueCount once a cycle; at
// zero the game runs again and the countdown dialog closes.
class UpdateCountTime : public engine::Behaviour<UpdateCountTime> {
public:
    engine::Ref<engine::GameObject> parentMe;  // the countdown dialog
    int timeBegin = 3;
    engine::Ref<engine::Text> myText;

    void Start() override { ShowValue(); }
    void ShowValue();
    void UpdateValueCount();

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(UpdateCountTime, engine::Component, ZV_METHOD(UpdateValueCount))
};
