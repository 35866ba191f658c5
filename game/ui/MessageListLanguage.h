#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/runner/RunnerPartners.h"

// The list of languages, opened from the settings dialog: one item per supported language,
// its flag and its name in its own script. Choosing one switches every text of the game.
class MessageListLanguage : public engine::Behaviour<MessageListLanguage>, public IMessageBox {
public:
    engine::Ref<engine::GameObject> settingBox, pauseBox;
    engine::Ref<engine::GameObject> contentList;  // holds the item template "Item" and its copies
    engine::Ref<engine::Text> textTitle;

    void StartShowMessage() override;
    void Update() override;
    void ChangeLanguage(int index);
    void CloseListLanguage();

    ZV_METHODS(MessageListLanguage, engine::Component, ZV_METHOD(ChangeLanguage), ZV_METHOD(CloseListLanguage))
};
