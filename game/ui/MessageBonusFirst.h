#pragma once
#include "engine/core/Component.h"

// The first-win bonus dialog shown at the end of a run; closing it ends the run.
class MessageBonusFirst : public engine::Behaviour<MessageBonusFirst> {
public:
    void ButtonCloseBox();
    // The back key closes it, as its button does.
    void Update() override;

    ZV_METHODS(MessageBonusFirst, engine::Component, ZV_METHOD(ButtonCloseBox))
};
