/*
 * Gives a label the face of the current language and, if its key is in the text table, the text as
 * well.
 */
#include "game/ui/LanguageLabel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogText.h"

#include <vector>

void LanguageLabel::Refresh() {
    auto* label = gameObject().GetComponent<engine::Text>();
    if (!label) return;
    label->font = body ? dialog::FontB() : dialog::FontA();
    // The font is already set, so a label without a key still changes face.
    if (key.empty()) return;
    const LangRow* row = AllLanguages::Find(key);
    if (!row) return;
    // Replaces the whole text, so repeated refreshes do not pile up the second row.
    label->text = dialog::Row(*row);
    if (const LangRow* second = then.empty() ? nullptr : AllLanguages::Find(then))
        label->text += " " + dialog::Row(*second);
}

void LanguageLabel::RefreshAll() {
    std::vector<LanguageLabel*> labels;
    engine::Engine::Current()->FindObjectsOfType(labels);
    for (LanguageLabel* label : labels) label->Refresh();
}
