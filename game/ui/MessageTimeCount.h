#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The countdown before a paused run goes on: "Resume in" and a number counting down from
// numberBegin; the number itself (UpdateCountTime) unfreezes the game at zero.
class MessageTimeCount : public engine::Behaviour<MessageTimeCount> {
public:
    engine::Ref<engine::GameObject> effectTimeShow;  // the number's template
    engine::Vector3 pointShow{0.0f, -35.0f, 0.0f};
    int numberBegin = 3;
    engine::Ref<engine::Text> textStartIn;

    void StartCount();

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(MessageTimeCount, engine::Component, ZV_METHOD(StartCount))
};
