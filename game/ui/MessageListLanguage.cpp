/*
 * Builds the language list from one template item and applies the language chosen. Each show drops
 * the copies of the last one and makes new ones, so the list follows AllLanguages::listSupport.
 * ChangeLanguage stores and saves the index, then refreshes the dialogs, page and labels that may
 * be on screen, and closes the list.
 */
#include "game/ui/MessageListLanguage.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "game/core/Modules.h"
#include "game/ui/ButtonLanguage.h"
#include "game/ui/DialogText.h"
#include "game/ui/LanguageLabel.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"

#include <vector>

namespace {

// A missing child or component is skipped, and a language without an icon keeps the sprite it has.
// The name is looked up without a range check, so language must lie below kLanguageCount.
void FillItem(engine::GameObject& item, int language, engine::GameObject& list) {
    const auto i = static_cast<std::size_t>(language);
    if (engine::GameObject* avatar = Modules::GetChildGameObject(&item, "Avatar"))
        if (auto* image = avatar->GetComponent<engine::Image>(); image && i < AllLanguages::listIconLang.size())
            image->sprite = AllLanguages::listIconLang[i];
    if (engine::GameObject* name = Modules::GetChildGameObject(&item, "Name"))
        if (auto* label = name->GetComponent<engine::Text>()) {
            // Each name in its own script, so its own face.
            label->font = dialog::FontOf(AllLanguages::listFontLangA, language);
            label->text = AllLanguages::listLanguage[i];
        }
    if (auto* button = item.GetComponent<ButtonLanguage>()) {
        button->indexLang = language;
        button->listLanguageBox = &list;
    }
}

}  // namespace

void MessageListLanguage::StartShowMessage() {
    dialog::Show(textTitle, dialog::Row(AllLanguages::menuLanguage), dialog::FontA());
    if (!contentList) return;
    engine::GameObject* item = nullptr;
    std::vector<engine::GameObject*> old;
    // Sorted first and detached afterwards, so the child list does not change while it is walked.
    for (engine::Transform* child : contentList->transform().children()) {
        if (child->gameObject().name == "Item") item = &child->gameObject();
        else old.push_back(&child->gameObject());
    }
    // Out of the list now, so the layout and a second show this frame never see them.
    for (engine::GameObject* copy : old) {
        copy->SetActive(false);
        copy->transform().SetParent(nullptr, false);
        engine::Engine::Current()->Destroy(copy);
    }
    if (!item) return;
    // Language 0 uses the template itself, which is hidden when unsupported but stays in place as
    // the source of the copies.
    item->SetActive(AllLanguages::listSupport[0]);
    FillItem(*item, 0, gameObject());
    for (int i = 1; i < kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<std::size_t>(i)]) continue;
        engine::GameObject* copy = engine::Engine::Current()->Instantiate(*item, contentList.get());
        // The new name marks it as a copy: the next show takes the child named exactly "Item" for
        // the template and destroys the others.
        copy->name = "Item-" + AllLanguages::listLangShort[static_cast<std::size_t>(i)];
        // Needed when language 0 is unsupported, as the template copied here is then inactive.
        copy->SetActive(true);
        FillItem(*copy, i, gameObject());
    }
}

void MessageListLanguage::Update() {
    if (engine::Input::Current().TakeBack()) CloseListLanguage();
}

void MessageListLanguage::ChangeLanguage(int index) {
    if (index < 0 || index >= kLanguageCount) return;
    // Set before the refreshes below, which show their texts in the current language.
    Modules::indexLanguage = index;
    Modules::SaveSettingValue();
    if (settingBox)
        if (auto* setting = settingBox->GetComponent<MessageSetting>()) setting->StartShowMessage();
    if (pauseBox)
        if (auto* pause = pauseBox->GetComponent<MessagePauseGame>()) pause->UpdateLanguages();
    if (PageMainGame* page = FindPart<PageMainGame>()) page->ChangeAllLanguage();
    LanguageLabel::RefreshAll();
    dialog::Show(textTitle, dialog::Row(AllLanguages::menuLanguage), dialog::FontA());
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    dialog::ButtonSound();
    dialog::Trigger(&gameObject(), "TriClose");
}
