/*
 * Runs one timer panel from its opening until it is hidden again. Open sets slot and kind, draws a
 * duration and drops the panel into its column; FixedUpdate then counts fixed steps and shrinks
 * the bar. Once the count reaches totalTime, SetClosePanel starts the closing animation, and
 * DestroyPanel follows 0.3 seconds later to end the power-up on the hero, restack the column and
 * hide the panel. RemovePanel takes the same road by filling the count.
 */
#include "game/runner/PanelShowUseItem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"

#include <algorithm>
#include <cmath>

void PanelShowUseItem::Start() {
    if (engine::GameObject* bar = Modules::GetChildGameObject(&gameObject(), "RunTime"))
        imgProgressBar = bar->GetComponent<engine::Image>();
}

// Its time is drawn here, not in Start: a power-up that ends it in the frame it opened must find
// it closing, not reopened a frame later.
void PanelShowUseItem::Open(int slot, TypeItems kind, engine::Vector2 time) {
    numberSlot = slot;
    codeItemNow = kind;
    handleContent = true;
    ResetTime(time);
    // Starts 240 units above its rest: slot 5 rests at 5 / 2 * 60 = 120 with the default
    // slotHeight, so it begins at 360.
    transform().localPosition = {0.0f, RestingY() + 240.0f, 0.0f};
    gameObject().SetActive(true);
    DropIntoSlot();
}

void PanelShowUseItem::DropIntoSlot() {
    auto* body = GetComponent<engine::Body2D>();
    // With no body there is nothing to push, so the panel is set straight at its resting height.
    if (!body) {
        transform().localPosition.y = RestingY();
        return;
    }
    body->SetFloor(RestingY());
    body->AddForce(kPush);
}

void PanelShowUseItem::ResetTime(engine::Vector2 newTime) {
    timeUseItem = newTime;
    const float seconds = engine::Mathf::Round(engine::Random::Range(newTime.x, newTime.y));
    totalTime = Modules::SecondsToTimePerFrame(seconds);
    runTimeCool = 0;
    closing_ = false;
    CancelInvoke("DestroyPanel");  // a closing panel taken again stays
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules::statusGame == StatusGame::over) {
        // A crash takes the panels away; the power-ups stay for the revive to clear.
        PutAway();
        return;
    }
    if (runTimeCool >= totalTime) {
        if (imgProgressBar) imgProgressBar->fillAmount = 0.0f;
        SetClosePanel();
        return;
    }
    const bool flight = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
    const bool flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
    // Panels of other kinds also wait in any game state but play, not just during flights.
    if (flight || (Modules::statusGame == StatusGame::play && !flying)) ++runTimeCool;
    // A total of 300 steps with 75 counted gives 225 / 300 = 0.75; the test on totalTime keeps the
    // division from zero.
    if (imgProgressBar && totalTime > 0)
        imgProgressBar->fillAmount = static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime);
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    // False leaves the power-up on the hero untouched when the panel closes; the restack happens
    // either way.
    handleContent = handleContentInput;
    runTimeCool = totalTime;
}

void PanelShowUseItem::SetClosePanel() {
    // FixedUpdate comes here again on each step until the panel is hidden, so without the flag the
    // trigger and the delayed call would be repeated.
    if (closing_) return;  // one close per panel
    closing_ = true;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
    Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItem::DestroyPanel() {
    if (handleContent) {
        if (HeroController* hero = OnMainCharacter<HeroController>()) {
            switch (codeItemNow) {
            case TypeItems::sneaker: hero->RemovePowerItem(); break;
            case TypeItems::magnet: hero->RemoveMagnetItem(true); break;
            case TypeItems::xpoint: hero->RemoveXPointItem(); break;
            case TypeItems::hoverboard: hero->RemoveSkisItem(true); break;
            default: break;  // flights end at the top of their climb
            }
        }
    }
    // The panels above in this column move down a slot.
    if (engine::Transform* parent = transform().parent())
        for (engine::Transform* child : parent->children())
            if (auto* other = child->gameObject().GetComponent<PanelShowUseItem>();
                other && other != this && other->isActiveAndEnabled() && other->numberSlot % 2 == numberSlot % 2 &&
                other->numberSlot > numberSlot)
            {
                // Two, because the parity of the slot names the column: slot 5 becomes 3 and its
                // rest falls from 120 to 60.
                other->numberSlot -= 2;
                other->DropIntoSlot();
            }
    PutAway();
}

void PanelShowUseItem::PutAway() {
    // A close may still be pending when a crash puts the panel away; cancelling it keeps
    // DestroyPanel from running late.
    CancelInvoke("DestroyPanel");
    closing_ = false;
    gameObject().SetActive(false);
}
