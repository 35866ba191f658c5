#pragma once
#include "engine/core/Component.h"
#include "game/startup/LoadController.h"

// A panel that plays its opening animation when it starts and its closing one on request
// (the curtain between scenes).
class RunEffectPanel : public engine::Behaviour<RunEffectPanel>, public ITransitionPanel {
public:
    bool startOpen = true;

    void Start() override;
    void CallClose() override;

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(RunEffectPanel, engine::Component, ZV_METHOD(CallClose))
};
