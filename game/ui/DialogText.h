#pragma once
// Small helpers the dialogs share: the current language's row and faces, labels, triggers.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"

#include <string>

namespace dialog {

inline const std::string& Row(const LangRow& row) { return AllLanguages::Now(row); }

inline std::string FontOf(const std::vector<std::string>& fonts, int index) {
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < fonts.size() ? fonts[i] : std::string();
}
inline std::string FontA() { return AllLanguages::HeadingFont(); }
inline std::string FontB() { return AllLanguages::BodyFont(); }

inline void Show(const engine::Ref<engine::Text>& label, const std::string& text, const std::string& font) {
    if (!label) return;
    label->text = text;
    label->font = font;
}

inline void Trigger(engine::GameObject* object, const char* trigger) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

// The click sound of every dialog button.
void ButtonSound();

// Opens a dialog: active, its texts shown, its opening animation.
void Open(engine::GameObject* dialog);

}  // namespace dialog
