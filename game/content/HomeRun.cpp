/*
 * Drives the game from home screen to run and back, with Modules::statusGame as the shared state
 * that the steps between them check first. A lifted finger on the menu plays the camera swing and,
 * timeAniStart seconds later, StartMainGame begins the run. During play, swipes go to the runner;
 * after a crash, a tap settles the run and resets to the menu. Runner, track and camera are looked
 * up on use, and those that are absent are skipped.
 */
#include "game/content/HomeRun.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/HighItemsController.h"
#include "game/track/TerrainController.h"

namespace {

engine::GameObject* MainCameraObject() {
    auto* follow = OnMainCamera<CameraController>();
    return follow ? &follow->gameObject() : nullptr;
}

}  // namespace

HomeRun* HomeRun::Main() { return engine::Engine::Current()->FindObjectOfType<HomeRun>(); }

void HomeRun::Start() { ResetGame(); }

void HomeRun::ResetGame() {
    // A start still pending from an earlier tap would also pass the state check after a new one:
    // tap at 0 s, reset, tap at 0.6 s, and the run would begin at 1.1 s instead of 1.7 s.
    CancelInvoke("StartMainGame");
    for (const auto& member : homeCast)
        if (member) member->SetActive(true);
    Modules::ResetGame();
    if (HighItemsController* trail = HighItemsController::Main()) trail->ResetAllItems();
    if (TerrainController* terrain = TerrainController::Main()) terrain->ResetTerrain();
    if (engine::GameObject* camera = MainCameraObject())
        if (auto* animator = camera->GetComponent<engine::Animator>()) {
            animator->SetEnabled(true);
            animator->Play("CameraMenu");
        }
    if (auto* follow = OnMainCamera<CameraController>()) {
        follow->mesStartFollow = false;  // the menu animation has the camera until the next tap
        follow->CallStart();
    }
    if (auto* fog = OnMainCamera<ChangeHeightFog>()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    if (HeroController* hero = HeroController::Main()) {
        // The runner stands where the track it restarted on has its ground.
        engine::Vector3 p = hero->transform().position();
        // Back to the middle of the track, keeping only z.
        hero->transform().SetPosition({0.0f, Modules::pointHeroTerrain, p.z});
        hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
    }
}

void HomeRun::ClickPlayGame() {
    if (Modules::statusGame != StatusGame::menu) return;
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    if (engine::GameObject* camera = MainCameraObject())
        if (auto* animator = camera->GetComponent<engine::Animator>()) animator->SetTrigger("TriPlay");
    Modules::SetStatusGame(StatusGame::start);
    Invoke("StartMainGame", timeAniStart);
}

void HomeRun::LeaveEndedRun() {
    if (Modules::statusGame != StatusGame::over || !Modules::runGameOverEffect) return;
    // A RunEnded event means the game has already closed this run, so HandleGameOver must not do
    // it a second time. The flag keeps that known once the events are taken.
    if (!events_.Take<event::RunEnded>().empty()) runEnded_ = true;
    if (!runEnded_) Modules::HandleGameOver();
    ResetGame();
}

void HomeRun::StartMainGame() {
    if (Modules::statusGame != StatusGame::start) return;
    // Ends reported before this run are dropped here; left waiting, one would make the next crash
    // look already settled.
    events_.Take<event::RunEnded>();
    runEnded_ = false;
    Modules::SetStatusGame(StatusGame::play);
    for (const auto& member : homeCast)
        if (member) member->SetActive(false);
    if (HeroController* hero = HeroController::Main()) hero->ReStart();
}

void HomeRun::Update() {
    engine::Input& input = engine::Input::Current();
    if (Modules::statusGame == StatusGame::menu || Modules::statusGame == StatusGame::over) {
        for (const engine::Touch& touch : input.touchEvents())
            if (touch.phase == engine::TouchPhase::Ended) {
                Modules::statusGame == StatusGame::menu ? ClickPlayGame() : LeaveEndedRun();
                // One lifted finger per frame counts: after a crash, a second one would meet the
                // menu state and start a new run at once.
                return;
            }
        return;
    }
    if (Modules::statusGame != StatusGame::play) return;
    HeroController* hero = HeroController::Main();
    if (!hero) return;
    for (engine::SwipeDirection swipe : input.swipes()) {
        switch (swipe) {
            case engine::SwipeDirection::Left: hero->MoveLeft(true); break;
            case engine::SwipeDirection::Right: hero->MoveRight(true); break;
            case engine::SwipeDirection::Up: hero->MoveUp(true); break;
            case engine::SwipeDirection::Down: hero->MoveDown(true); break;
        }
    }
}
