/*
 * Keeps the booster buttons as reusable children of the row, found by object name and cloned from
 * the template when missing. Showing them fills in icon and count, fires the opening trigger and
 * restarts the row's fade.
 */
#include "game/ui/BoosterRow.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/economy/ButtonItemBuy.h"
#include "game/ui/BoosterFade.h"

void BoosterRow::Prepare() {
    if (!built()) return;
    for (const char* code : {"headStart", "scoreBooster"}) Button(code);
}

void BoosterRow::Show() {
    if (!built()) return;
    // The row lays its shown buttons out side by side.
    auto make = [&](const engine::SpritePtr& icon, int count, const char* code) {
        engine::GameObject* button = Button(code);
        button->SetActive(true);
        // A button lacking one of these parts is still shown, and a null icon leaves the picture
        // it already has.
        if (engine::GameObject* i = Modules::GetChildGameObject(button, "Icon"))
            if (auto* image = i->GetComponent<engine::Image>(); image && icon) image->sprite = icon;
        if (engine::GameObject* n = Modules::GetChildGameObject(button, "Number"))
            if (auto* label = n->GetComponent<engine::Text>()) label->text = std::to_string(count);
        if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    };
    if (Modules::totalHeadStart >= 1) make(Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
    if (Modules::totalScoreBooster >= 1) make(Modules::iconScoreBooster, Modules::totalScoreBooster, "scoreBooster");
    // Needed on every show: a fade that ran out earlier would otherwise leave the row transparent.
    if (auto* fade = row_->GetComponent<BoosterFade>()) fade->Restart();
    Modules::SetAllowHoverbike(false);
}

void BoosterRow::ShowAgain() {
    // Show only turns buttons on, so one whose count fell from 1 to 0 would stay in view unless
    // all are hidden first.
    if (row_)
        for (engine::Transform* child : row_->transform().children()) child->gameObject().SetActive(false);
    Show();
}

// Callers check built() first, as both pointers are used here untested. The name doubles as the
// lookup key, so renaming a button would produce a second one.
engine::GameObject* BoosterRow::Button(const char* code) {
    for (engine::Transform* child : row_->transform().children())
        if (child->gameObject().name == code) return &child->gameObject();
    engine::GameObject* button = engine::Engine::Current()->Instantiate(*template_, row_);
    button->name = code;
    button->SetActive(false);
    if (auto* booster = button->GetComponent<ButtonItemBuy>()) booster->codeItem = code;
    return button;
}
