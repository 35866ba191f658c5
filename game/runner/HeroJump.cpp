// Jumps (and the rise of flights), rolls, falls, landing, the balloon flight and the runner's
// side of the bonus road.
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/core/Time.h"
#include "game/runner/RunnerPartners.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/core/GameEvents.h"
#include "game/runner/HeroController.h"
#include "game/track/BonusRoadDown.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/TrackPartners.h"

#include <algorithm>
#include <cmath>

namespace {

// Measured down from the probe point, not from the runner's feet.
constexpr float kNearGround = 5.5f;
constexpr float kCeilingMargin = 3.6f;  // a sneaker jump needs this much room above its height
constexpr float kPitchDownPerSecond = 70.0f;

}  // namespace

// The ray has no length limit, so callers compare the hit's height themselves. The hit may be read
// only after a true result; without physics the answer is false.
bool HeroController::RayFromProbe(const engine::Vector3& direction, engine::RaycastHit& hit) const {
    engine::PhysicsQueries* physics = engine::PhysicsQueries::Current();
    if (!physics) return false;
    return physics->Raycast(ProbePoint(), direction, engine::Mathf::Infinity, WorldMask(), hit);
}

// Everything but the runner's own layer: the probe sits inside the runner's collider.
unsigned HeroController::WorldMask() const {
    // An unknown layer gives a negative number, which can't be shifted, so the mask then keeps all
    // layers. For layer 8 the mask is every bit except bit 8.
    const int own = engine::Layers::NameToLayer("KVL-Hero");
    return own < 0 ? ~0u : ~(1u << own);
}

engine::Vector3 HeroController::ProbePoint() const {
    return pointCheckRay ? pointCheckRay->transform().position() : Position() + engine::Vector3(0.0f, 1.0f, 0.0f);
}

// --- jump --------------------------------------------------------------------------------------------

void HeroController::MoveUp(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // A swipe that comes too early isn't lost when checkMoreMove is set: it is noted in
    // addMoreMove, 3 for a jump here and 4 for a roll in MoveDown. JumpHero and MoveDown clear the
    // note once a move starts.
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    AdvanceGuide(2, AllLanguages::playSwipeDown, {0, 0, 90}, false);
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();

    struct JumpClips {
        TypeAniRun mode;
        const ClipList* plain;
        TypeAniRun plainKind;
        float plainSpeed;
        bool plainLoop;
        const ClipList* power;
        TypeAniRun powerKind;
        float powerSpeed;
        bool powerLoop;
    };
    const JumpClips table[] = {
        {TypeAniRun::runNormal, &aniJumpNormal, TypeAniRun::jumpNormal, 1.75f, false, &aniJumpPower,
         TypeAniRun::jumpPower, 2.0f, true},
        {TypeAniRun::runMagnet, &aniJumpMagnet, TypeAniRun::jumpMagnet, 1.75f, false, &aniJumpMagnetPower,
         TypeAniRun::jumpMagnetPower, 2.0f, true},
        {TypeAniRun::runSkis, &aniJumpSkis, TypeAniRun::jumpSkis, 1.75f, false, &aniJumpSkisPower,
         TypeAniRun::jumpSkisPower, 1.75f, false},
        {TypeAniRun::runSkisMagnet, &aniJumpSkisMagnet, TypeAniRun::jumpSkisMagnet, 1.75f, false,
         &aniJumpSkisMagnetPower, TypeAniRun::jumpSkisMagnetPower, 1.75f, false},
    };
    // Only the four running modes have a row. In another mode no clip is started, but the jump and
    // its status still go ahead.
    for (const JumpClips& row : table) {
        if (row.mode != typeAniRun) continue;
        if (Modules::usePower)
            CallAniNew(Pick(*row.power), row.powerKind, row.powerLoop, row.powerSpeed, 0.0f, -1.0f);
        else
            CallAniNew(Pick(*row.plain), row.plainKind, row.plainLoop, row.plainSpeed, 0.0f, -1.0f);
        break;
    }
    SetStatusHero(StatusHero::jump);
}

// Prepares a jump or flight without moving the runner; RunJumpHero then does the climbing. The
// first matching mode wins, in the order bonus road, jumper, rocket, cable, power, and a plain
// jump is what remains.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    // Ends a roll first, so the collider has its full height again; the two false arguments leave
    // out the downward push and the falling animation.
    ResetDown(false, false);
    checkFalling = false;
    const float y = Position().y;
    // The remembered point is renewed only when no sideways, jump or back move is under way, so a
    // jump in the middle of one keeps the earlier point.
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0.0f};

    SetKinematic(false);
    speedJump = numSpeedAct * speedJumpNormal;
    countTimeFallNormal = 0.0f;
    timeLerpJump = 1.0f;
    // Plain and power jumps are measured from the takeoff height, while the flights below replace
    // this with a fixed world height. From y = 2, a jumpNormalHeight of 4 peaks at 6.
    maxHeightJump = y + jumpNormalHeight;

    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        SetKinematic(true);
        timeLerpJump = 0.02f;
        maxHeightJump = jumpBonusHeight;
        // Cleared so that SetFallJumpHero holds the runner at the top until the flag is set again.
        Modules::startBonusRoad = false;
        if (Modules::panelBGEffectBonus) {
            Modules::panelBGEffectBonus->SetActive(true);
            SetTrigger(Modules::panelBGEffectBonus, "TriOpen");
        }
    } else if (Modules::useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        SetKinematic(true);
        timeLerpJump = 0.03f;
        maxHeightJump = jumpJumperHeight;
        countTimeFallJumper = 0.0f;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        SetKinematic(true);
        timeLerpJump = 0.02f;
        maxHeightJump = jumpRocketHeight;
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        SetKinematic(true);
        timeLerpJump = 0.02f;
        maxHeightJump = jumpCableHeight;
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        engine::RaycastHit hit;
        // With y = 1 and jumpPowerHeight = 8, a surface at 12.6 or lower counts as a ceiling. The
        // jump then keeps the plain speed and height set above, though it still gets the power
        // hang time.
        const bool ceiling = RayFromProbe({0, 1, 0}, hit) && hit.point.y <= y + jumpPowerHeight + kCeilingMargin;
        if (!ceiling) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
        countTimeFallPower = 0.0f;
    }

    doneJumpHero = false;
    // RunJumpHero moves the runner by position from here on, so gravity must not pull against it.
    SetGravity(false);
    SetInterpolation(false);
    addMoreMove = 0;
    mesStartJump = true;
    timeBeginJump = 1.0f;
    // In a flight the follow time grows with height: a factor of 0.02 gives 0.2 at y = 10.
    // RunJumpHero recomputes it as the runner climbs.
    if (CameraController* camera = FollowCamera())
        camera->timeFollow = FlightActive() ? timeLerpJump * y : timeLerpJump;
}

// One step of the climb, active while mesStartJump is set. At the top the flag stays set, so
// SetFallJumpHero is called again on each step until it decides to let the runner drop.
void HeroController::RunJumpHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The speed is divided by this value, which climbs from 1.0 to 1.5 in about 50 steps, so the
    // rise slows to two thirds: a speedJump of 15 ends at 10.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);  // per frame, as the feel was tuned
    const engine::Vector3 p = Position();
    // The current x is kept so that the climb doesn't undo a lane change, while z is drawn back to
    // 0.
    const engine::Vector3 target(p.x, maxHeightJump, 0.0f);
    MoveTowardsPoint(target, (speedJump / timeBeginJump) * engine::Time::deltaTime());
    const float y = Position().y;
    if (target.y - y <= 0.0f) {
        SetFallJumpHero();
        return;
    }
    // Plain and power jumps leave the camera's pitch and follow time alone; only the three flights
    // adjust them on the way up.
    const bool flightRise = (Modules::useJumper && y < jumpJumperHeight) || (Modules::useRocket && y < jumpRocketHeight) ||
                            (Modules::useCable && y < jumpCableHeight);
    if (flightRise) {
        if (CameraController* camera = FollowCamera()) {
            camera->timeFollow = timeLerpJump * y;
            camera->LowerPitch(kPitchDownPerSecond * engine::Time::deltaTime());
        }
    }
}

// Decides at the top of a jump whether to hang or drop. Each early return leaves mesStartJump set,
// so the runner stays up and is asked again on the next step; only the part after the hang timers
// starts the descent.
void HeroController::SetFallJumpHero() {
    const float dt = engine::Time::deltaTime();
    // The mark is cleared first, so this detour is taken once. doneBackHero is read after
    // GetCollWhenBack because that call may change it, and BackHero starts only if no back move is
    // running by then.
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    if (IRunnerPowerUps* powerUps = PowerUps(); powerUps && powerUps->FlightPanelOpen()) return;

    // bonusEffect with overBonusRoad false means the way up to the bonus road; SetDownBonusRoad
    // sets overBonusRoad for the way out. The runner waits here until startBonusRoad is set.
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        if (Modules::startBonusRoad) {
            Modules::SetStatusGame(StatusGame::play);
            Modules::startBonusRoad = false;
            mesStartMove = false;
            doneMoveLeftRight = true;
            mesStartBack = false;
            doneBackHero = true;
            hideMeshBonus = false;
            SetShadowVisible(true);
            SetChildrenActive(true);
            SetAniFalling();
            ResetCameraFollowTime();
            // Falls through to the normal hold below.
        } else {
            // hideMeshBonus lets this swap to the bonus scene happen once, when the panel's
            // animator has reached the named state. The runner is hidden and put in the middle
            // lane before the panel gets its closing trigger.
            if (!hideMeshBonus && InAnimatorState(Modules::panelBGEffectBonus, "BGEffectBonusRoadShow")) {
                hideMeshBonus = true;
                SetShadowVisible(false);
                SetChildrenActive(false);
                numberLaneNew = 0;
                SetLane(0);
                SetPosition({0.0f, Position().y, 0.0f});
                oldPointBefore = Position();
                if (auto* pursuer = engine::Engine::Current()->FindObjectOfType<IPursuerView>()) pursuer->HideMesh();
                if (auto* scenes = OnMainCamera<ITerrainScenes>()) scenes->SetBonusScene();
                if (CameraController* camera = FollowCamera())
                    camera->SetPointAngle({0.0f, 19.5f, -5.5f}, {25.0f, 0.0f, 0.0f}, Modules::timeShowChest, 1.0f);
                if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera"))
                    Modules::PlayAudioClipLoop(Modules::audioRoadBonus, camera);
                SetTrigger(Modules::panelBGEffectBonus, "TriClose");
            }
            // Pins the runner at the bonus height on each waiting step and returns before the hang
            // timers can start the drop.
            SetPosition({Position().x, jumpBonusHeight, 0.0f});
            return;
        }
    }

    // The jumper or power hang comes first and the normal one is added to it. With timeFallPower =
    // 0.5 and timeFallNormal = 0.1, a power jump hangs for about 0.6 seconds.
    if (Modules::useJumper) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules::usePower && countTimeFallPower < timeFallPower) {
        countTimeFallPower += dt;
        return;
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }

    // Stops RunJumpHero and starts the fall. doneJumpHero stays false, so MoveUp keeps refusing
    // until HandleOnTerrain or a roll sets it.
    mesStartJump = false;
    checkFalling = true;
    SetRigibodyNormal();
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), Position().y, 0.0f};
    AddForceHero(7.0f);
    IRunnerPowerUps* powerUps = PowerUps();
    bool endedFlight = true;
    if (Modules::useJumper) {
        if (powerUps) powerUps->RemoveJumperItem(true);
    } else if (Modules::useRocket) {
        if (powerUps) powerUps->RemoveRocketItem(true);
    } else if (Modules::useCable) {
        if (powerUps) powerUps->RemoveCableItem(true);
    } else {
        endedFlight = false;
    }
    // A flight scaled the camera's follow time by height, so it is reset as the drop begins; an
    // ordinary jump has it reset on landing by HandleOnTerrain.
    if (endedFlight) ResetCameraFollowTime();
}

// --- roll ----------------------------------------------------------------------------------------------

void HeroController::MoveDown(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // doneJumpHero is not tested, so a roll may start in mid-air and cut the jump short.
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    AdvanceGuide(3, AllLanguages::playUseHoverboard, {0, 0, 0}, true);
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    // Much stronger than the 7 used for ordinary falls, so a roll in the air brings the runner
    // down fast.
    AddForceHero(20.0f);
    switch (typeAniRun) {
        case TypeAniRun::runNormal: CallAniNew(Pick(aniDownNormal), TypeAniRun::downNormal, false, 1, 0, -1); break;
        case TypeAniRun::runMagnet: CallAniNew(Pick(aniDownMagnet), TypeAniRun::downMagnet, false, 1, 0, -1); break;
        case TypeAniRun::runSkis: CallAniNew(Pick(aniDownSkis), TypeAniRun::downSkis, false, 1, 0, -1); break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(Pick(aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false, 1, 0, -1);
            break;
        default: break;
    }
    ShrinkCollider(true);
    isDown = true;
    // Ends the climb and marks the jump as done, which lets a new jump break off the roll if the
    // animation allows it.
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    // Unlike SetFallJumpHero, this leaves the mark set; ResetDown clears it when the roll ends.
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1.0f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
    }
}

// Works from the stored original values, so repeated calls don't shrink it further. For a centred
// box one unit tall, scale 2 at height 1 spans 0 to 2, and halving both gives 0 to 1: the base
// stays on the ground.
void HeroController::ShrinkCollider(bool shrink) {
    if (!myCollider) return;
    engine::Transform& t = myCollider->transform();
    t.localScale.y = shrink ? originScaleY * 0.5f : originScaleY;
    t.localPosition.y = shrink ? originPointY * 0.5f : originPointY;
}

// Returns true only if the end of the roll turned into a fall with its animation; without a roll
// nothing changes.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // Must be cleared before SetFallingAfterAction, which starts no falling animation while isDown
    // is set.
    isDown = false;
    ShrinkCollider(false);
    return SetFallingAfterAction(addFore, checkDown);
}

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) return false;
    // Flights and unfinished jumps control the runner's height themselves, so they are left alone.
    if (FlightActive() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7.0f);
    if (checkDown && !CheckNearGround(kNearGround) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
    engine::RaycastHit hit;
    if (!RayFromProbe({0, -1, 0}, hit)) return true;  // nothing below counts as near ground
    // On a bonus road tile the distance doesn't count: the tile is near ground unless its trap
    // status is set.
    if (auto* tile = hit.object ? hit.object->GetComponent<BonusRoadDown>() : nullptr) return !tile->GetStatusTrap();
    // With the fallback probe one unit above the runner, a limit of 5.5 reaches 4.5 below the
    // runner's own position.
    return std::fabs(hit.point.y - ProbePoint().y) <= heightCheck;
}

void HeroController::SetAniFalling() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal: CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1); break;
        case TypeAniRun::runMagnet: CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1, 0, -1); break;
        case TypeAniRun::runSkis: CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1, 0, -1); break;
        case TypeAniRun::runSkisMagnet: CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1, 0, -1); break;
        default: break;
    }
    SetStatusHero(StatusHero::fall);
}

// Sets only the running mode and plays no clip. Skis with magnet must be tested first, since
// either single test would match that pair too. MoveUp, MoveDown and SetAniFalling choose their
// clips by this mode.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis && Modules::useMagnet)
        typeAniRun = TypeAniRun::runSkisMagnet;
    else if (Modules::useSkis)
        typeAniRun = TypeAniRun::runSkis;
    else if (Modules::useMagnet)
        typeAniRun = TypeAniRun::runMagnet;
    else
        typeAniRun = TypeAniRun::runNormal;
}

// Closes a jump or fall: doneJumpHero becomes true, so MoveUp can accept again, and the landing
// height goes into the remembered point.
void HeroController::HandleOnTerrain() {
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), Position().y, 0.0f};
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    ResetCameraFollowTime();
    SetStatusHero(StatusHero::run);
}

// Looks for lasting ground under the middle of the track, at x = 0 and z = 0, whatever lane the
// runner is in. A result of 0 can mean ground at that height or that none was found.
float HeroController::GetGroundNear() {
    engine::PhysicsQueries* physics = engine::PhysicsQueries::Current();
    if (!physics) return 0.0f;
    engine::Vector3 probe(0.0f, ProbePoint().y, 0.0f);
    const int terrain = engine::Layers::NameToLayer("KVL-Terrain");
    // Six tries bound the search through stacked objects. Terrain that isn't a barrier ends it,
    // and so does a barrier marked neverDestroy.
    for (int attempt = 0; attempt < 6; ++attempt) {
        engine::RaycastHit hit;
        if (!physics->Raycast(probe, {0, -1, 0}, engine::Mathf::Infinity, WorldMask(), hit) || !hit.object) return 0.0f;
        auto* barrier = hit.object->GetComponent<BarrierInformation>();
        if ((hit.object->layer == terrain && !barrier) || (barrier && barrier->neverDestroy)) return hit.point.y;
        // Restarts just under the rejected surface, so a hit at 3.0 continues from 2.9 and doesn't
        // find the same top again.
        probe = {0.0f, hit.point.y - 0.1f, 0.0f};
    }
    return 0.0f;
}

// --- balloon -----------------------------------------------------------------------------------------

void HeroController::FlyBalloon() {
    checkFalling = false;
    ResetCameraFollowTime();
    speedFlying = numSpeedAct * speedBalloonFly;
    SetKinematic(true);
    SetGravity(false);
    SetInterpolation(false);
    mesFlyBalloon = true;
    if (auto* fog = OnMainCamera<ChangeHeightFog>()) fog->SetEnabled(true);
    runTimeFlying = 0.0f;
}

void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 p = Position();
    MoveTowardsPoint({p.x, balloonHeight, 0.0f}, speedFlying * dt);
    // The climb doesn't use up flight time; runTimeFlying counts only once balloonHeight is
    // reached.
    if (Position().y < balloonHeight) {
        if (CameraController* camera = FollowCamera()) camera->LowerPitch(kPitchDownPerSecond * dt);
        return;
    }
    // isFlying makes the scene change happen once per flight, on the first step at full height.
    if (!isFlying) {
        if (auto* scenes = OnMainCamera<ITerrainScenes>()) scenes->SetNewScene(-1);
        isFlying = true;
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

// Clearing isFlying lets the next balloon change the scene again. The balloon copy isn't put away
// here; that is DestroyBalloon's part.
void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    checkFalling = true;
    isFlying = false;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* camera = FollowCamera()) camera->ResetDeltaPoint();
}

// The balloon's copy is kept, put away on the runner, for the next balloon.
void HeroController::DestroyBalloon() {
    engine::GameObject* balloon = myHotAirBalloon.get();
    if (!balloon) return;
    balloon->SetActive(false);
    balloon->transform().SetParent(&transform(), false);
}

// --- bonus road ----------------------------------------------------------------------------------------

void HeroController::SetDownBonusRoad(int typeAni) {
    // Already in the effect, so a second call must not restart the animation or add another chain
    // of delayed checks.
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::SetStatusGame(StatusGame::bonusEffect);
    if (typeAni == 1)
        CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
    else if (typeAni == 0)
        SetAniFalling();
    else
        CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    if (Modules::panelBGEffectBonus) {
        Modules::panelBGEffectBonus->SetActive(true);
        SetTrigger(Modules::panelBGEffectBonus, "TriOpen");
    }
    Invoke("CheckEffectBonusDone", 0.1f);
}

// Asks again every 0.1 seconds until the panel's animator reaches the named state, and only then
// moves the runner back to the track.
void HeroController::CheckEffectBonusDone() {
    if (!InAnimatorState(Modules::panelBGEffectBonus, "BGEffectBonusRoadShow")) {
        Invoke("CheckEffectBonusDone", 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    GameEvents::Post(event::PowerUpEnded{ToString(TypeItems::roadBonus)});
    Modules::SetAllowHoverbike(true);
    numberLaneNew = 0;
    SetLane(0);
    SetPosition({0.0f, jumpCableHeight, 0.0f});
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartJump = false;
    mesStartBack = false;
    doneBackHero = true;
    // The drop from jumpCableHeight counts as an unfinished jump, so MoveUp is refused until the
    // runner lands or rolls.
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7.0f);
    // The pursuer reappears only if it was close, and UpdateFarEnemy is then scheduled after
    // timeFarEnemy seconds.
    if (Modules::distanceEnemy <= 1) {
        if (auto* pursuer = engine::Engine::Current()->FindObjectOfType<IPursuerView>()) pursuer->ShowMesh();
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    ResetCameraFollowTime();
    if (auto* scenes = OnMainCamera<ITerrainScenes>()) scenes->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera"))
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, camera);
    SetTrigger(Modules::panelBGEffectBonus, "TriClose");
    // The state leaves bonusEffect before overBonusRoad is cleared, because the two in the other
    // order would briefly read as the way up to the bonus road.
    Modules::SetStatusGame(StatusGame::play);
    overBonusRoad = false;
}
