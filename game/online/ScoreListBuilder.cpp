/*
 * Rebuilds a leaderboard panel from the text of a list answer. The body is parsed first, and an
 * answer without usable entries returns before the shown panel is touched. Otherwise the old panel
 * is destroyed and the template copied; the copy's own "Item" serves as the first row, more rows
 * are instantiated from it, and the filled panel is attached to the parent. The view carries the
 * state from one answer to the next: the current panel and the avatar slots.
 */
#include "game/online/ScoreListBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/online/ScoreService.h"
#include "game/startup/TextLoading.h"

#include <cmath>

namespace {

void SetChildText(engine::GameObject* row, std::string_view child, const std::string& value) {
    engine::GameObject* label = Modules::GetChildGameObject(row, child);
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->text = value;
}

void ShowLoading(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    panel->SetActive(true);
    if (auto* loading = panel->GetComponent<TextLoading>()) loading->CallStart();
}

// The server lists the player under the name and best they posted.
bool IsOwnEntry(const score::ListEntry& entry) {
    // The score is compared as text, so it must be rounded exactly as PostForm rounds it: a best
    // of 1234.5 is both sent and looked for as "1234".
    return entry.name == Modules::fbName && entry.value == std::to_string(std::llrint(static_cast<double>(Modules::totalScore)));
}

}  // namespace

int BuildScoreList(ScoreListView& view, std::string_view body, const AvatarLoader& loadAvatar) {
    const std::vector<score::ListEntry> entries = score::ParseList(body, view.maxRows);
    if (entries.empty()) {
        if (view.loadingOnNoData) ShowLoading(view.panelLoading);
        return 0;
    }
    if (!view.listTemp) return 0;
    engine::Engine& engine = *engine::Engine::Current();
    view.listAvatar.clear();
    if (view.panelTop) engine.Destroy(view.panelTop.get());
    engine::GameObject* panel =
        engine.Instantiate(*view.listTemp, engine::Vector3(0.0f), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    panel->SetActive(true);
    view.panelTop = panel;
    engine::GameObject* content = Modules::GetChildGameObject(panel, "Content");
    engine::GameObject* item = content ? Modules::GetChildGameObject(content, "Item") : nullptr;
    if (!item) return 0;

    bool firstRowUsed = false;
    for (const score::ListEntry& entry : entries) {
        engine::GameObject* row = firstRowUsed ? engine.Instantiate(*item, content) : item;
        firstRowUsed = true;
        if (auto* background = row->GetComponent<engine::Image>()) {
            if (entry.index % 2 == 1) background->color = Modules::colorListLine;
            // Set after the line tint so that the player's own colour wins on odd lines. An alpha
            // of 0 turns the highlight off.
            if (view.ownRowColor.a > 0.0f && IsOwnEntry(entry)) background->color = view.ownRowColor;
        }
        const std::string name = score::DisplayName(entry.name);
        SetChildText(row, "Name", name.empty() ? AllLanguages::Now(AllLanguages::topNoName) : name);
        // The slot is the row's place in the list, so a skipped line never points past its end.
        const int slot = static_cast<int>(view.listAvatar.size());
        view.listAvatar.emplace_back();
        if (loadAvatar) {
            engine::GameObject* avatar = Modules::GetChildGameObject(row, "Avatar");
            loadAvatar(entry.avatar, slot, avatar ? avatar->GetComponent<engine::Image>() : nullptr);
        }
        SetChildText(row, "Score", score::DisplayName(entry.value));
        SetChildText(row, "Index", std::to_string(entry.index + 1));
    }
    if (view.parentList) {
        panel->transform().SetParent(&view.parentList->transform(), false);
        // The position is local, so it is set once the parent is in place.
        panel->transform().localPosition = view.pointList;
    }
    if (view.panelLoading) view.panelLoading->SetActive(false);
    return static_cast<int>(entries.size());
}
