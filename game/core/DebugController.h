#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// An on-screen log label: shows the frame rate and keeps the last 30 lines.
class DebugController : public engine::Behaviour<DebugController> {
public:
    engine::Ref<engine::Text> textDebug;
    bool checkFPS = true;

    void Awake() override;
    void Start() override;
    void ShowFPS();
    void ClearText();

    ZV_METHODS(DebugController, engine::Component, ZV_METHOD(ShowFPS), ZV_METHOD(ClearText))
};
