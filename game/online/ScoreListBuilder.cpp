/*
 * Replaces a leaderboard's panel with a fresh copy of its template and fills one row per parsed
 * entry. The template's own item becomes the first row and later rows are cloned from it. The view
 * keeps the state between calls: the current panel and the avatar slots whose numbers go to the
 * loader.
 */
#include "game/online/ScoreListBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/online/ScoreService.h"
#include "game/startup/TextLoading.h"

namespace {

// A row without that child, or a child without a text component, is left as it is.
void SetChildText(engine::GameObject* row, std::string_view child, const std::string& value) {
    engine::GameObject* label = Modules::GetChildGameObject(row, child);
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->text = value;
}

void ShowLoading(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    panel->SetActive(true);
    if (auto* loading = panel->GetComponent<TextLoading>()) loading->CallStart();
}

}  // namespace

int BuildScoreList(ScoreListView& view, std::string_view body, const AvatarLoader& loadAvatar) {
    // Tested before anything is torn down, so an answer without data keeps the previous panel and
    // its pictures.
    if (score::IsNoData(body)) {
        if (view.loadingOnNoData) ShowLoading(view.panelLoading);
        return 0;
    }
    if (!view.listTemp) return 0;
    engine::Engine& engine = *engine::Engine::Current();
    // Slots are numbered from this list's size, so it has to be empty before the first row.
    view.listAvatar.clear();
    if (view.panelTop) engine.Destroy(view.panelTop.get());
    engine::GameObject* panel =
        engine.Instantiate(*view.listTemp, engine::Vector3(0.0f), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    panel->SetActive(true);
    view.panelTop = panel;
    engine::GameObject* content = Modules::GetChildGameObject(panel, "Content");
    engine::GameObject* item = content ? Modules::GetChildGameObject(content, "Item") : nullptr;
    if (!item) return 0;

    const std::vector<score::ListEntry> entries = score::ParseList(body);
    bool firstRowUsed = false;
    for (const score::ListEntry& entry : entries) {
        // The item already sits in the content, so only the second and later entries need a clone;
        // a clone starts with the first row's texts and gets its own below.
        engine::GameObject* row = firstRowUsed ? engine.Instantiate(*item, content) : item;
        firstRowUsed = true;
        if (entry.index % 2 == 1) {
            if (auto* background = row->GetComponent<engine::Image>()) background->color = Modules::colorListLine;
        }
        SetChildText(row, "Name", entry.name);
        // The slot is the row's place in the list, so a skipped line never points past its end.
        const int slot = static_cast<int>(view.listAvatar.size());
        // The slot is added before the loader gets its number, so the number is valid even if the
        // loader uses it at once.
        view.listAvatar.emplace_back();
        if (loadAvatar) {
            engine::GameObject* avatar = Modules::GetChildGameObject(row, "Avatar");
            loadAvatar(entry.avatar, slot, avatar ? avatar->GetComponent<engine::Image>() : nullptr);
        }
        SetChildText(row, "Score", entry.value);
        SetChildText(row, "Index", std::to_string(entry.index + 1));
    }
    // A body with text but no usable line still shows its panel, without the template's sample
    // row.
    if (entries.empty()) item->SetActive(false);
    if (view.parentList) {
        panel->transform().SetParent(&view.parentList->transform(), false);
        // Set after the parent, because the position is relative to it.
        panel->transform().localPosition = view.pointList;
    }
    if (view.panelLoading) view.panelLoading->SetActive(false);
    return static_cast<int>(entries.size());
}
