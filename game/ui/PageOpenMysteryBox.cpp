/*
 * Opens mystery boxes one after another and pays out what they hold. CallStart sets up a closed
 * box; the first tap runs OpenBox, which draws the prize and schedules CreateItemBonus to grant
 * and show it, and the next tap sets up another box or leaves the page. Two flags steer the taps:
 * allowTap blocks them while the box opens, and openDone tells whether a tap opens or continues.
 */
#include "game/ui/PageOpenMysteryBox.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/economy/MysteryBoxPrize.h"
#include "game/ui/DialogText.h"

#include <algorithm>
#include <string>

namespace {

// A prize's name or description in the current language; empty for a row the table lacks.
const std::string& ItemRow(const LangItems& rows, int index) {
    // Static because the function returns a reference, which must stay valid after the call. The
    // sign is tested before the cast, which would turn a negative index into a huge one.
    static const std::string none;
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return none;
    return dialog::Row(rows[static_cast<std::size_t>(index)]);
}

void Hide(const engine::Ref<engine::Text>& label) {
    if (label) label->gameObject().SetActive(false);
}

void ShowLabel(const engine::Ref<engine::Text>& label, const std::string& text, const std::string& font) {
    if (!label) return;
    dialog::Show(label, text, font);
    label->gameObject().SetActive(true);
}

}  // namespace

void PageOpenMysteryBox::Replace(engine::Ref<engine::GameObject>& live, const engine::Ref<engine::GameObject>& original,
                                 engine::GameObject* parent) {
    // The old copy goes first, so a missing template or parent leaves the slot empty instead of
    // keeping the previous object. The template itself is never changed; the copy is switched on
    // in case the template is kept inactive.
    if (live) engine::Destroy(live.get());
    live = nullptr;
    if (!original || !parent) return;
    live = engine::Instantiate(*original, parent);
    live->SetActive(true);
}

void PageOpenMysteryBox::ShowTotals() {
    dialog::Show(textKey, std::to_string(Modules::totalKey), AllLanguages::FiguresFont());
    dialog::Show(textCoin, std::to_string(Modules::totalCoin), AllLanguages::FiguresFont());
}

void PageOpenMysteryBox::CallStart() {
    // Without a name this drops all of the page's pending calls. A CreateItemBonus left from an
    // earlier visit would otherwise pay out on a box that is still closed.
    CancelInvoke();
    openDone = false;
    allowTap = true;
    ShowTotals();
    dialog::Show(textBox, std::to_string(Modules::totalMysteryBox), AllLanguages::FiguresFont());
    // A chest bought in the shop is no box of the run: no count.
    if (badgeBox) badgeBox->SetActive(Modules::totalMysteryBox >= 1);
    Replace(mysteryBoxUse, mysteryBox, containBox.get());
    Replace(effectAuraUse, effectAura, containBox.get());
    if (itemBonus) engine::Destroy(itemBonus.get());
    itemBonus = nullptr;
    Hide(textTitleItem);
    Hide(textNoteItem);
    if (cardItem) cardItem->SetActive(false);
    ShowLabel(textStatus, dialog::Row(AllLanguages::otherTapOpen), dialog::FontA());
}

void PageOpenMysteryBox::Update() {
    // The back key counts as a tap, so it opens the box or moves on but does not skip the prize.
    if (engine::Input::Current().TakeBack()) TapScene();
}

void PageOpenMysteryBox::TapScene() {
    if (!gameObject().activeInHierarchy() || !allowTap) return;
    if (!openDone) {
        OpenBox();
        return;
    }
    dialog::ButtonSound();
    // CreateItemBonus has already taken off the opened box. Starting with 2, the first prize
    // leaves 1 and the tap sets up the next box; the second leaves 0 and the tap leaves the page.
    if (Modules::totalMysteryBox >= 1)
        CallStart();
    else
        LeavePage();
}

void PageOpenMysteryBox::OpenBox() {
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    if (mysteryBoxUse) {
        dialog::Trigger(mysteryBoxUse.get(), "TriOpen");
        engine::Destroy(mysteryBoxUse.get(), timeBoxGone);
        // The reference is let go while the box plays out its animation, so a later Replace does
        // not destroy the same object again.
        mysteryBoxUse = nullptr;
    }
    if (effectExplosion && containBox) {
        engine::GameObject* burst = engine::Instantiate(*effectExplosion, containBox.get());
        burst->SetActive(true);
        engine::Destroy(burst, timeBurstGone);
    }
    // What the box holds is drawn as it opens, not when it shows: whatever else draws from the
    // seeded generator in the half second between cannot change it.
    rolledKind_ = mystery_box::PrizeForRoll(mystery_box::RollPrize());
    const auto index = static_cast<std::size_t>(rolledKind_);
    // The prize kind doubles as the index into listItemBonus. A missing template or one without
    // information gives the range 0 to 0 for the amount.
    const auto* info = index < listItemBonus.size() && listItemBonus[index]
                           ? listItemBonus[index]->GetComponent<ItemBonusInformation>()
                           : nullptr;
    rolledAmount_ = mystery_box::RollAmount(info ? info->valueItem : engine::Vector2{0.0f, 0.0f});
    // timeCreateItem must not exceed timeAllowTap: openDone is set in CreateItemBonus, and a tap
    // allowed before that would open the same box again and draw anew.
    Invoke("CreateItemBonus", timeCreateItem);
    Invoke("AllowClickTap", timeAllowTap);
}

void PageOpenMysteryBox::CreateItemBonus() {
    if (effectAuraUse) {
        if (auto* animator = effectAuraUse->GetComponent<engine::Animator>()) animator->ResetTrigger("TriOpen");
        dialog::Trigger(effectAuraUse.get(), "TriOpen");
    }
    const auto index = static_cast<std::size_t>(rolledKind_);
    const engine::Ref<engine::GameObject> prizeTemplate = index < listItemBonus.size() ? listItemBonus[index] : nullptr;
    Replace(itemBonus, prizeTemplate, containItemBonus.get());
    if (itemBonus) {
        itemBonus->transform().localPosition = {0.0f, 0.0f, 0.0f};
        itemBonus->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    dialog::Trigger(containItemBonus.get(), "TriOpen");

    const int amount = mystery_box::PaidAmount(rolledKind_, rolledAmount_);
    // Granted before ShowTotals, so the counters include the prize. The amount paid and the value
    // Grant returns are both kept in lastPrize_, since they are separate results.
    const int added = mystery_box::Grant(rolledKind_, amount);
    lastPrize_ = Prize{rolledKind_, amount, added};
    ShowTotals();

    const auto* info = prizeTemplate ? prizeTemplate->GetComponent<ItemBonusInformation>() : nullptr;
    // The text row comes from the template's indexInfo, with the prize kind as fallback; a row
    // outside the table yields empty text.
    const int row = info ? info->indexInfo : static_cast<int>(index);
    ShowLabel(textTitleItem, mystery_box::Title(rolledKind_, amount, ItemRow(AllLanguages::otherNameItemBonus, row)),
              dialog::FontA());
    ShowLabel(textNoteItem, ItemRow(AllLanguages::otherInfoItemBonus, row), dialog::FontB());
    if (cardItem) cardItem->SetActive(true);

    // A chest from the shop is opened with a count of 0, and the lower bound keeps 0 - 1 from
    // becoming -1.
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    ShowLabel(textStatus, dialog::Row(AllLanguages::otherTapContinue), dialog::FontA());
    openDone = true;
}

void PageOpenMysteryBox::LeavePage() {
    const std::string& next = Modules::nextPageOpenBox;
    // The shop is the one target with its own way out, and only if it opens. A failed opening or
    // an unknown name is logged and then takes the same path as after a run, so the player is not
    // left on this page.
    if (next == box_return::kShop) {
        if (Modules::pages.Open(page_name::kShop)) return;
        engine::Log::Write("mystery box: the shop the chest was bought in is not built; leading on as after a run");
    } else if (next != box_return::kAfterRun) {
        engine::Log::Write("mystery box: no page is called '", next, "'; leading on as after a run");
    }
    Modules::pages.OpenAfterRun(false, 0);
}
