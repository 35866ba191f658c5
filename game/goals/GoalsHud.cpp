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

void Modules::UpdateValueChallenge() {
    engine::GameObject* content = GetChildGameObject(panelChallenge.get(), "Content");
    engine::GameObject* first = GetChildGameObject(content, "Text");
    if (!first) return;
    // The banner fits the word: its margins around the row, and one letter's width per letter.
    auto* row = content->GetComponent<engine::RectTransform>();
    auto* letter = first->GetComponent<engine::RectTransform>();
    if (auto* banner = panelChallenge->GetComponent<engine::RectTransform>(); banner && row && letter)
        banner->sizeDelta.x = -row->sizeDelta.x + letter->sizeDelta.x * static_cast<float>(listTextRequire.size());
    // One slot a letter: the first and copies of it, kept in the row once made and hidden when
    // the word is shorter, so that a letter taken in a run makes nothing new.
    const std::size_t letters = listTextRequire.size();
    for (auto n = static_cast<std::size_t>(content->transform().childCount()); n < letters; ++n)
        engine::Engine::Current()->Instantiate(*first, content)->name = "Letter" + std::to_string(n);
    std::size_t i = 0;
    for (engine::Transform* child : content->transform().children()) {
        engine::GameObject& slot = child->gameObject();
        slot.SetActive(i < letters || &slot == first);
        if (engine::Text* label = i < letters ? TextOf(&slot) : nullptr) {
            label->font = AllLanguages::FiguresFont();
            label->text = listTextRequire[i];
            label->color = i < listTextColect.size() ? kLetterCollected : kLetterNeeded;
        }
        ++i;
    }
}
