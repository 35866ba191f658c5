#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/runner/RunnerPartners.h"
#include "game/localisation/AllLanguages.h"

// What the rating, share and invite dialogs have in common: a title, a note and one action
// button, in the current language, and the close button.
class MessageNotice : public engine::Component, public IMessageBox {
public:
    engine::Ref<engine::Text> textTitle, textNote, textButton;

    void StartShowMessage() override;
    // The action button; every dialog closes after its own action.
    virtual void ButtonActionClick() = 0;
    void ButtonCloseClick();
    // The back key closes it, as the close button does.
    void Update() override;

    ZV_METHODS(MessageNotice, engine::Component, ZV_METHOD(ButtonCloseClick), ZV_METHOD(ButtonActionClick))

protected:
    struct Rows {
        const LangRow& title;
        const LangRow& note;
        const LangRow& button;
    };
    virtual Rows TextRows() const = 0;
};
