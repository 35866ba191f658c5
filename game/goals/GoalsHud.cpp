// The run's mission and challenge banners.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"

#include <string>
#include <vector>

namespace {

constexpr engine::Color kLetterCollected{1.0f, 0.92f, 0.016f, 1.0f};
constexpr engine::Color kLetterNeeded{0.0f, 0.156863f, 0.27451f, 1.0f};

engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

}  // namespace

// Redraws the mission banner from the Modules counters, and does nothing when the scene has no
// panel. The icon and the figures are refreshed independently, so a missing child skips just its
// own half.
void Modules::UpdateValueMissions() {
    engine::GameObject* panel = panelMissions.get();
    if (!panel) return;
    // The index is tested at both ends of the list: a negative one cast to size_t would land far
    // past the end.
    if (engine::GameObject* icon = GetChildGameObject(panel, "IconMissions"))
        if (auto* image = icon->GetComponent<engine::Image>();
            image && indexItemMissions >= 0 && indexItemMissions < static_cast<int>(listMissions.size()))
            image->sprite = listMissions[static_cast<std::size_t>(indexItemMissions)].icon;
    if (engine::Text* label = TextOf(GetChildGameObject(GetChildGameObject(panel, "TextMissions"), "TextMissions"))) {
        label->font = AllLanguages::FiguresFont();
        label->text = std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions);
    }
}

// Rebuilds the word's row on each call: the child named "Text" is kept, both as the first letter
// and as the template, while the other children are thrown away and cloned anew.
void Modules::UpdateValueChallenge() {
    engine::GameObject* content = GetChildGameObject(panelChallenge.get(), "Content");
    engine::GameObject* first = GetChildGameObject(content, "Text");
    if (!first) return;
    // Gathered before anything is removed, so the walk over children() does not depend on what
    // Destroy does to that list.
    std::vector<engine::GameObject*> copies;
    for (engine::Transform* child : content->transform().children())
        if (child->gameObject().name != "Text") copies.push_back(&child->gameObject());
    for (engine::GameObject* copy : copies) {
        copy->SetActive(false);  // gone from the row now; destroyed at the end of the frame
        engine::Engine::Current()->Destroy(copy);
    }
    // The banner fits the word: its margins around the row, and one letter's width per letter.
    auto* row = content->GetComponent<engine::RectTransform>();
    // With a row sizeDelta.x of -40, letters 50 wide and a five-letter word, the banner's
    // sizeDelta.x becomes 40 + 250 = 290.
    auto* letter = first->GetComponent<engine::RectTransform>();
    if (auto* banner = panelChallenge->GetComponent<engine::RectTransform>(); banner && row && letter)
        banner->sizeDelta.x = -row->sizeDelta.x + letter->sizeDelta.x * static_cast<float>(listTextRequire.size());
    for (std::size_t i = 0; i < listTextRequire.size(); ++i) {
        engine::GameObject* slot = first;
        if (i > 0) {
            slot = engine::Engine::Current()->Instantiate(*first, content);
            // A name other than "Text" is what marks the clone for removal on the next call.
            slot->name = "Letter" + std::to_string(i);
        }
        if (engine::Text* label = TextOf(slot)) {
            label->font = AllLanguages::FiguresFont();
            label->text = listTextRequire[i];
            // Letters are taken in word order, so the number collected is enough to colour them:
            // with 2 of 5 taken, slots 0 and 1 get the collected colour.
            label->color = i < listTextColect.size() ? kLetterCollected : kLetterNeeded;
        }
    }
}
