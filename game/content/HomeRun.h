#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/GameEvents.h"

#include <vector>

// The home screen's run cycle as the main page will drive it: the reset that lays the track
// under the runner and swings the camera to the menu view, the tap that starts a run (the
// camera swings round behind the runner, then the run begins), and the player's swipes during
// the run. One per main scene.
class HomeRun : public engine::Behaviour<HomeRun> {
public:
    float timeAniStart = 1.1f;  // the camera's swing into the run view
    // Who stands beside the runner on the home screen and steps away when the run starts.
    std::vector<engine::Ref<engine::GameObject>> homeCast;

    static HomeRun* Main();

    void Start() override;
    void Update() override;
    // Back to the home screen: state menu, the track restarted where the last run left it.
    void ResetGame();
    // The tap to play: only from the home screen.
    void ClickPlayGame();
    void StartMainGame();
    // After a crash, once the world has slid back: ends the run as a declined revive does
    // (unless the game has ended it already) and goes back home. Until the revive dialog and
    // the result pages exist, a tap does this.
    void LeaveEndedRun();

    ZV_METHODS(HomeRun, engine::Component, ZV_METHOD(StartMainGame))

private:
    GameEventReader events_{true};
    bool runEnded_ = false;  // the game has ended this run by itself (a fall out of the world)
};
