/*
 * Decides which timer panel a power-up gets and keeps a stock of hidden ones for reuse. Show
 * restarts the open panel of the same kind, or else picks a free slot, takes a hidden panel of
 * that column, opens it and fills in its icon, bar and count. PutAway hides the panels and tops up
 * the stock, while UseFiguresFont prepares the digits on templates and panels alike. Nothing is
 * stored here: the container, templates, durations and levels are read from Modules, and the state
 * of each panel lives in its PanelShowUseItem. Even slots use the left template, odd ones the
 * right.
 */
#include "game/runner/TimerPanels.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/PanelShowUseItem.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The largest scale the panel's own clips give it. The clips ease through their keys, so an
// opening panel pops a little past its peak key: a count warmed only up to that key met a
// density it had no glyphs for.
float LargestScale(const engine::GameObject& panel) {
    constexpr float kSampleStep = 1.0f / 1000.0f;  // seconds; far finer than any frame
    // Also the answer for a panel without an animator or controller, and the floor for one whose
    // clips only shrink it.
    float largest = 1.0f;
    const auto* animator = panel.GetComponent<engine::Animator>();
    if (!animator || !animator->controller()) return largest;
    for (const engine::AnimatorState& state : animator->controller()->states()) {
        if (!state.clip) continue;
        for (const engine::TransformCurve& curve : state.clip->curves) {
            if (curve.property != engine::CurveProperty::LocalScale || !curve.path.empty()) continue;
            // Runs up to a step past the end and clamps the time, so the last moment is sampled
            // even when the steps do not land on it: a clip of 0.2505 seconds is read at 0.250,
            // then at 0.2505.
            for (float t = 0.0f; t <= state.clip->length + kSampleStep; t += kSampleStep)
                largest = std::max(largest, curve.Evaluate(std::min(t, state.clip->length)).y);
        }
    }
    return largest;
}

// A hidden panel of `templ`'s column.
PanelShowUseItem* MakeTimerPanel(engine::GameObject& container, engine::GameObject& templ) {
    engine::GameObject* made = engine::Engine::Current()->Instantiate(templ, &container);
    // The name marks the column: TakeTimerPanel and PutAway recognise a template's panels by it,
    // so the copy must carry it unchanged.
    made->name = templ.name;
    made->SetActive(false);
    return made->AddComponent<PanelShowUseItem>();
}

// A put-away panel of `templ`'s column, or a new one.
PanelShowUseItem* TakeTimerPanel(engine::GameObject& container, engine::GameObject& templ) {
    // An inactive panel counts as free. Its old slot, kind and time do not matter, as Open
    // overwrites them.
    for (engine::Transform* child : container.transform().children())
        if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
            panel && !panel->destroyed() && !child->gameObject().activeSelf() && child->gameObject().name == templ.name)
            return panel;
    return MakeTimerPanel(container, templ);
}

}  // namespace

engine::Vector2 TimerPanels::Duration(int codeItem) {
    // Adds the same seconds to both ends of the range: a base of 10 to 12 with 2 seconds per level
    // becomes 16 to 18 at level 3.
    auto range = [](engine::Vector2 base, int level) { return base + engine::Vector2(Modules::timeAddPerLevel * static_cast<float>(level)); };
    switch (static_cast<TypeItems>(codeItem)) {
    case TypeItems::sneaker: return range(Modules::timeUsePower, Modules::levelUpgradePower);
    case TypeItems::magnet: return range(Modules::timeUseMagnet, Modules::levelUpgradeMagnet);
    case TypeItems::jetpack: return range(Modules::timeUseRocket, Modules::levelUpgradeRocket);
    case TypeItems::xpoint: return range(Modules::timeUseXPoint, Modules::levelUpgradeXPoint);
    case TypeItems::hoverbike: return range(Modules::timeUseCable, Modules::levelUpgradeCable);
    // The hoverboard lands here, and so does any kind without a case of its own.
    default: return range(Modules::timeUseSkis, Modules::levelUpgradeSkis);
    }
}

void TimerPanels::PutAway() {
    engine::GameObject* container = Modules::containMesItems.get();
    if (!container) return;
    for (engine::Transform* child : container->transform().children())
        if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>()) panel->PutAway();
    // Enough for every timed power-up at once in either column, made here rather than in a run.
    for (engine::GameObject* templ : {Modules::panelShowEatItemsLeft.get(), Modules::panelShowEatItemsRight.get()}) {
        if (!templ) continue;
        int kept = 0;
        for (engine::Transform* child : container->transform().children())
            kept += child->gameObject().name == templ->name && child->gameObject().GetComponent<PanelShowUseItem>();
        // Makes only what is lacking: with four kept, two are added. New panels join the container
        // after the count, so its list of children does not change while it is being walked.
        for (; kept < kPerColumn; ++kept) MakeTimerPanel(*container, *templ);
    }
}

void TimerPanels::UseFiguresFont(const std::string& font) {
    auto use = [&](engine::GameObject* panel) {
        if (engine::GameObject* number = panel ? Modules::GetChildGameObject(panel, "Number") : nullptr)
            if (auto* label = number->GetComponent<engine::Text>()) {
                label->font = font;
                // The font is set first so that the digits are prepared for it, at the largest
                // size the panel's animation reaches.
                label->WarmUp("0123456789", LargestScale(*panel));
            }
    };
    // The templates are included because panels made later are copies of them.
    use(Modules::panelShowEatItemsLeft.get());
    use(Modules::panelShowEatItemsRight.get());
    if (engine::GameObject* container = Modules::containMesItems.get())
        for (engine::Transform* child : container->transform().children())
            if (child->gameObject().GetComponent<PanelShowUseItem>()) use(&child->gameObject());
}

void TimerPanels::Show(int codeItem, const engine::SpritePtr& icon) {
    engine::GameObject* container = Modules::containMesItems.get();
    if (!container) return;
    const auto kind = static_cast<TypeItems>(codeItem);
    std::array<int, 2 * kPerColumn> taken{};
    int slotsTaken = 0;
    for (engine::Transform* child : container->transform().children()) {
        auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
        // A hidden panel still holds the slot number of its last use, which must not count as
        // taken.
        if (!panel || panel->destroyed() || !child->gameObject().activeSelf()) continue;
        if (panel->codeItemNow == kind) {
            if (auto* animator = panel->GetComponent<engine::Animator>()) {
                // The panel may be in the middle of closing. A close trigger left set could shut
                // it again, so both are cleared before the opening is replayed, and ResetTime
                // below cancels the pending DestroyPanel.
                animator->ResetTrigger("TriOpen");
                animator->ResetTrigger("TriClose");
                animator->SetTrigger("TriOpen");
            }
            panel->ResetTime(Duration(codeItem));
            return;
        }
        if (slotsTaken < static_cast<int>(taken.size())) taken[static_cast<std::size_t>(slotsTaken++)] = panel->numberSlot;
    }
    const std::span<int> slots(taken.data(), static_cast<std::size_t>(slotsTaken));
    // Booster owners have their buttons in the left column: their panels take the odd slots.
    const bool boosterOwner = Modules::totalHeadStart >= 1 || Modules::totalScoreBooster >= 1;
    // Sorted so that back() is the highest slot taken, which bounds the search below.
    std::sort(slots.begin(), slots.end());
    int slot = boosterOwner ? 1 : 0;
    if (!slots.empty()) {
        // Takes the lowest free slot: with 0, 1 and 3 taken it is 2, in the left column. A booster
        // owner skips even numbers, so 1 and 3 taken lead to 5; that is why the search goes two
        // past the highest slot, far enough to reach a free one in either case.
        for (int k = 0; k <= slots.back() + 2; ++k) {
            if (std::find(slots.begin(), slots.end(), k) != slots.end() || (boosterOwner && k % 2 == 0)) continue;
            slot = k;
            break;
        }
    }
    const bool left = slot % 2 == 0;
    engine::GameObject* templ = (left ? Modules::panelShowEatItemsLeft : Modules::panelShowEatItemsRight).get();
    if (!templ) return;
    PanelShowUseItem* panel = TakeTimerPanel(*container, *templ);
    // Comes before the icon, bar and count are filled in; the panel may be a reused one that still
    // shows its last power-up.
    panel->Open(slot, kind, Duration(codeItem));
    engine::GameObject* panelObject = &panel->gameObject();
    if (engine::GameObject* i = Modules::GetChildGameObject(panelObject, "Icon"))
        if (auto* image = i->GetComponent<engine::Image>(); image && icon) image->sprite = icon;
    // A reused panel's bar was left at zero when its time ran out, and would stay empty until the
    // next fixed step.
    if (engine::GameObject* bar = Modules::GetChildGameObject(panelObject, "RunTime"))
        if (auto* image = bar->GetComponent<engine::Image>()) image->fillAmount = 1.0f;
    // Kinds other than the hoverboard get an empty text, which wipes a board count left from an
    // earlier use.
    if (engine::GameObject* number = Modules::GetChildGameObject(panelObject, "Number"))
        if (auto* label = number->GetComponent<engine::Text>())
            label->text = kind == TypeItems::hoverboard ? std::to_string(Modules::totalSkis) : std::string();  // spent already
    if (auto* animator = panelObject->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
}

