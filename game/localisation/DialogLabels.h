#pragma once
// A dialog's labels in the current language: its rows and faces. Below the interface, so that a
// dialog of any folder can use them.
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"

#include <string>
#include <vector>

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

}  // namespace dialog
