#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/GameFlowParts.h"
#include "game/runner/HeroTypes.h"
#include "game/runner/RunnerPartners.h"

#include "game/chase/StepQueue.h"

namespace engine {
class Animation;
}
class HeroController;

// The pursuer behind the runner. It records the runner's position and state every physics
// step and plays them back timeDelayFollow steps late, so it seems to run the same path; its
// own z is the near or far point, chosen by Modules::distanceEnemy, which it only reacts to.
class EnemyController : public engine::Behaviour<EnemyController>, public IPursuerView, public IPursuer {
public:
    using Clip = engine::AnimationClipPtr;

    engine::Ref<engine::Animation> aniEnemy;
    Clip aniRun, aniJump, aniFall, aniStun, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f;

    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    engine::Vector3 detalPoint{0.0f};  // runner minus pursuer, taken at restart
    int timeDelayFollow = 10;          // physics steps
    bool playAudio = true;
    StepQueue<engine::Vector3> stepHero;
    StepQueue<StatusHero> aniHero;

    int speedMoveNearFar = 15;  // near/far speed per unit of game speed
    float pointZNear = -7.0f;
    float pointZFar = -32.0f;  // behind the near point
    float pointX = -1.2f;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    engine::Ref<HeroController> myHero;
    engine::Vector3 pointNewEnemy{0.0f};  // x and y target
    float speedMove = 1.0f;
    float pointFinalMove = 1.0f;  // z target of the move
    int sightCheckMove = 1;       // 1 towards near, -1 towards far

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // IPursuer: a run's start and a revive both pass false.
    void ReStart(bool firstStart) override;
    // IPursuerView
    void SetNearFarPoint(bool newPointX) override;
    void ShowMesh() override;  // not while the bonus road runs
    void HideMesh() override;

    void CallAniNew(const Clip& clip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    // For the home screen and the start sequence; the clip's length at that speed.
    float CallAniMenu(const Clip& clip, float speedAni);
    // Back on the home screen: stands at `point` in the idle pose, shown, following nothing.
    void StandForMenu(const engine::Vector3& point);

    bool meshShown() const;

private:
    void PlayAnimation(StatusHero state);
    void StartMoveNearFar();
    void RunMoveNearFar();
    void SetMeshActive(bool active);
    bool ClipPlaying() const;
    HeroController* Hero() const;
    bool Paused() const;
};
