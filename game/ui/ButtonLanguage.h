#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// One item of the language list: tells the list which language it stands for.
class ButtonLanguage : public engine::Behaviour<ButtonLanguage> {
public:
    int indexLang = 0;
    engine::Ref<engine::GameObject> listLanguageBox;

    void ClickButton();

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(ButtonLanguage, engine::Component, ZV_METHOD(ClickButton))
};
