/*
 * Celebrates a new high score: a copy of the character runs to a point on its own stage, turns and
 * idles until the player taps or presses back. CallStart builds the copy and hides the real
 * runner, Update moves it, and OnDisable shows the runner again. Leaving hands over to the pages
 * that follow a run.
 */
#include "game/ui/PageHighScore.h"

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"
#include "game/ui/DialogText.h"

void PageHighScore::ChangeAllLanguage() {
    const std::string a = dialog::FontA();
    dialog::Show(textTitleHighScore, dialog::Row(AllLanguages::otherNewHighScore), a);
    dialog::Show(textTapToContinue, dialog::Row(AllLanguages::otherTapContinue), a);
}

void PageHighScore::CallStart() {
    ChangeAllLanguage();
    if (effectHighScore) effectHighScore->StartEffect(Modules::totalScore);
    // A character left from an earlier opening goes first, so openings don't pile up copies.
    if (myHero) engine::Engine::Current()->Destroy(myHero.get());
    myHero = nullptr;
    arrived_ = false;
    // Without a stage or builder the page still shows its texts and score effect, and the runner
    // stays visible.
    if (!stage || !buildCharacter) return;
    myHero = buildCharacter(*stage);
    if (!myHero) return;
    if (auto* runner = OnMainCharacter<HeroController>()) runner->HideLook(true);  // one character on screen
    myHero->transform().localPosition = pointBeginHero;
    myHero->transform().SetLocalEulerAngles(angleBeginHero);
    Play(runClip);
}

void PageHighScore::Play(const std::string& clip) {
    if (!myHero || clip.empty()) return;
    if (auto* player = myHero->GetComponent<engine::Animation>()) {
        if (engine::AnimationState* state = player->GetState(clip)) {
            state->wrapMode = engine::WrapMode::Loop;
            state->speed = 1.0f;
        }
        player->Play(clip);
    }
}

void PageHighScore::Update() {
    if (engine::Input::Current().TakeBack()) {
        TapToContinue();
        return;
    }
    if (!myHero || arrived_) return;
    engine::Transform& hero = myHero->transform();
    // MoveTowards stops at the target instead of passing it, so the distance below does shrink to
    // zero; the small tolerance absorbs rounding.
    hero.localPosition = engine::Vec3::MoveTowards(hero.localPosition, pointShowHero, speedMove * engine::Time::deltaTime());
    if (engine::Vec3::Distance(hero.localPosition, pointShowHero) > 1e-4f) return;
    // There: it turns to the player and stands.
    arrived_ = true;
    hero.SetLocalEulerAngles(angleShowHero);
    Play(idleClip);
}

void PageHighScore::OnEnable() {
    if (stage) stage->SetActive(true);
}

void PageHighScore::OnDisable() {
    if (stage) stage->SetActive(false);
    // Undoes the hiding done in CallStart, however the page was closed.
    if (auto* runner = OnMainCharacter<HeroController>()) runner->HideLook(false);
}

void PageHighScore::TapToContinue() {
    // A tap arriving once the page is inactive must not move the flow on a second time.
    if (!gameObject().activeInHierarchy()) return;
    dialog::ButtonSound();
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    // Set before the page change, and only with a box to open; otherwise the previous value stays.
    if (Modules::totalMysteryBox >= 1) Modules::nextPageOpenBox = "ShowAchievement";
    Modules::pages.OpenAfterRun(false, Modules::totalMysteryBox);
}
