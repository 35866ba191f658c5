#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/runner/RunnerPartners.h"

// The continue could not be paid: the keys it needs, the keys owned and where keys come from.
// There is nowhere to get keys at this moment, so its one button (and the back key) ends the run.
class MessageBuyKeys : public engine::Behaviour<MessageBuyKeys>, public IMessageBox {
public:
    engine::Ref<engine::Text> textTitle, textNote;

    void StartShowMessage() override;
    void Update() override;
    void ButtonCancel();

    ZV_METHODS(MessageBuyKeys, engine::Component, ZV_METHOD(StartShowMessage), ZV_METHOD(ButtonCancel))
};
