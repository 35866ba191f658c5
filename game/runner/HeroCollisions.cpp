// What a contact means for the runner: landing, stumbles with a bounce back, wall rides on the
// hoverboard, crashes, leaving a surface; the ceiling probe and the revive offer.
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/runner/RunnerPartners.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"

#include <cmath>

namespace {

constexpr float kBounceSearchRadius = 15.0f;
// At the default lane spacing of 5, a limit of 1.5 takes in objects standing a little off a lane's
// middle, but none centred in the next lane.
constexpr float kSameLane = 1.5f;


}  // namespace

// Compares with oldPointBefore, the lane being left or last reached, not with where the runner is
// now. In a move from x = 0 to x = 5, an object at x = 0 is in the same lane and one at x = 5 is
// not.
bool HeroController::SameLaneAsOldPoint(const engine::GameObject& other) const {
    return std::fabs(other.transform().position().x - oldPointBefore.x) < kSameLane;
}

// The last contact point, taken into the collider's own space, gives a first answer by height and
// then by side; the barrier's own settings may override it. With no contact points the answer
// starts as front.
TypeCollider HeroController::Classify(const engine::Collision& collision, const BarrierInformation* b) const {
    TypeCollider type = TypeCollider::front;
    const engine::GameObject& other = *collision.gameObject;
    if (!collision.contacts.empty()) {
        const engine::Vector3 c = collision.contacts.back().point;
        const engine::Transform& frame = myCollider ? myCollider->transform() : transform();
        const engine::Vector3 l = frame.InverseTransformPoint(c);
        // A roll raises the limit, so contacts higher up the collider already count as underfoot.
        const float floor = isDown ? -0.1f : -0.4f;
        const engine::Vector3 otherPos = other.transform().position();
        if (l.y < floor) {
            type = TypeCollider::bottom;
            const float top = other.transform().localScale.y * 0.5f + otherPos.y;
            // The contact must lie within 1.5 of the barrier's top to count as landing on it. With
            // a y scale of 4 and a centre at y = 2 the top is 4: a contact at y = 3 stays bottom,
            // one at y = 2 becomes front. Barriers of type neverFall and objects without barrier
            // data skip this test.
            if (b && b->typeBarrier != TypeBarrier::neverFall && c.y < top - 1.5f) type = TypeCollider::front;
        } else if (l.x < -0.05f) {
            // Touching the side of something in the runner's old lane is a head-on hit, not a
            // brush with a neighbouring lane.
            type = SameLaneAsOldPoint(other) ? TypeCollider::front : TypeCollider::left;
        } else if (l.x > 0.05f) {
            type = SameLaneAsOldPoint(other) ? TypeCollider::front : TypeCollider::right;
        } else {
            type = TypeCollider::front;
            // The contact is neither low nor to a side, so positions decide: an object whose
            // centre is already behind the runner is taken as underfoot.
            if (otherPos.z < Position().z)
                type = TypeCollider::bottom;
            else if (b && b->typeBarrier == TypeBarrier::neverFall && SameLaneAsOldPoint(other))
                type = TypeCollider::bottom;
        }
    }
    // The order matters: slowSpeed settles the answer at once, alwaysFall forces front, and the
    // wall flags come last, so an alwaysFall barrier marked isWallLeft still ends as left.
    if (b) {
        if (b->typeBarrier == TypeBarrier::slowSpeed) return TypeCollider::slower;
        if (b->typeBarrier == TypeBarrier::alwaysFall) type = TypeCollider::front;
        if (type == TypeCollider::front || type == TypeCollider::bottom) {
            if (b->isWallLeft)
                type = TypeCollider::left;
            else if (b->isWallRight)
                type = TypeCollider::right;
        }
    }
    return type;
}

void HeroController::OnCollisionEnter(const engine::Collision& collision) {
    if (onlyShowMenu > 0 || !collision.gameObject) return;
    const engine::ObjectId id = collision.gameObject->id();
    // Outside play and the balloon scene a contact is just remembered as the surface, so that a
    // later exit during play can be matched to it.
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::flyScene) {
        checkEnterExitCol = id;
        return;
    }
    // Set before the type is known, so a side or front hit ends the jump too, and MoveSideways may
    // play its side clips again.
    doneJumpHero = true;
    lastContact = collision.gameObject->name;
    // The clip kind is kept in the balloon scene, because the landing case below looks for
    // balloonDriver, and during a wall ride.
    if (Modules::statusGame != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    const BarrierInformation* b = collision.gameObject->GetComponent<BarrierInformation>();
    typeCollider = Classify(collision, b);
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = id;
    // In a flight the contact has updated the fields above, but it causes no landing, stumble or
    // crash.
    if (FlightActive()) return;

    switch (typeCollider) {
        case TypeCollider::bottom:
            // With no fall under way, stepping from one surface to the next needs no landing work.
            if (!checkFalling) break;
            if (Modules::statusGame != StatusGame::flyScene) {
                HandleOnTerrain();
                // A roll goes on after the landing; SetReturnRunBasic would first try to end it
                // through ResetDown.
                if (!isDown) SetReturnRunBasic(false);
            } else if (mesAniRunNow == TypeAniRun::balloonDriver) {
                LandBalloon(*collision.gameObject);
            }
            AutoControlLast();
            break;
        case TypeCollider::left:
        case TypeCollider::right:
            // A second side hit before the bounce is over costs the board, or is a crash without
            // one.
            if (!doneBackHero) {
                if (Modules::useSkis)
                    RebornSkis();
                else
                    ColliderWithBarrier(TypeFalling::backScene);
            } else if (handleJumpSkisWall != 0) {
                // already riding the wall
            } else if (b && b->supportSkis && Modules::useSkis) {
                StartWallRide(typeCollider == TypeCollider::left);
            } else {
                ColliderObjectSlowSpeed();
                // Taken before the bounce starts: RunBackHero tests this list at each step instead
                // of asking the physics world again.
                GetCollWhenBack();
                // The stumble above can turn into a crash, and ColliderWithBarrier then starts a
                // bounce of its own. In that case doneBackHero is already false and a second start
                // is skipped.
                if (doneBackHero) {
                    BackHero(1.0f);
                    doneMoveLeftRight = stopMoveLeftRight = true;
                }
            }
            break;
        case TypeCollider::front:
            // The board takes the crash whatever the object is. Without a board, an object that
            // has no BarrierInformation has no effect here.
            if (Modules::useSkis) {
                RebornSkis();
            } else if (b) {
                Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
                ColliderWithBarrier(b->typeFalling);
            }
            break;
        case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
        case TypeCollider::top: break;
    }
}

// While handleJumpSkisWall is set, MoveHero refuses a swipe into the wall: on a left wall reached
// from lane 0, a left swipe does nothing and a right swipe heads for lane 1. A finished move or
// bounce sets it back to 0. JumpHero comes first, so the wall clip is the last one asked for.
void HeroController::StartWallRide(bool left) {
    JumpHero();
    handleJumpSkisWall = left ? 1 : 2;
    if (left)
        CallAniNew(Modules::useMagnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
                   Modules::useMagnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false, 1, 0, -1);
    else
        CallAniNew(Modules::useMagnet ? aniRightSkisWallMagnet : aniRightSkisWall,
                   Modules::useMagnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false, 1, 0, -1);
    if (IRunnerPowerUps* powerUps = PowerUps()) powerUps->PlaySparksSkis(left);
    // RunMoveHero waits on stopMoveLeftRight, so the unfinished sideways move halts at the wall,
    // while doneMoveLeftRight lets the next swipe through.
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::OnCollisionExit(const engine::Collision& collision) {
    if (onlyShowMenu > 0 || !collision.gameObject) return;
    if (Modules::statusGame != StatusGame::play) return;
    // Leaving a wall or an earlier surface is ignored; what counts is the surface last recorded in
    // OnCollisionEnter.
    if (collision.gameObject->id() != checkEnterExitCol) return;
    // These moves restore the body at their own end; SetDoneMoveLeftRight, for one, runs the fall
    // check itself.
    if (mesStartMove || mesStartJump || mesStartBack) return;
    SetRigibodyNormal();
    AddForceHero(7.0f);
    // Small drops keep the run clip: a fall starts when CheckNearGround finds no ground for 5.5,
    // and not during a roll.
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        ResetCameraFollowTime();
    }
}

// --- bounce --------------------------------------------------------------------------------------------

void HeroController::GetCollWhenBack() {
    // Cleared before the physics check, so that without a physics world the bounce tests an empty
    // list and not that of an earlier bounce.
    listCollCheck.clear();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(*engine::Engine::Current());
    if (!physics) return;
    bounceHits_.clear();
    physics->OverlapSphere(Position(), kBounceSearchRadius, engine::Layers::GetMask({"KVL-Barrier"}), bounceHits_,
                           engine::QueryTriggers::Collide);
    // Kept as references and not as raw pointers, because the bounce reads them over later frames,
    // when a collider may be gone.
    for (engine::Collider* hit : bounceHits_) listCollCheck.emplace_back(hit);
}

// Sets up the way back to oldPointBefore; RunBackHero does the moving on each Update until
// SetDoneBackHero. Gravity is off meanwhile, and doneBackHero stays false, which makes
// MoveSideways hold back new swipes.
void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    numberLaneNew = numberLaneOld;
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    // The direction of travel, from which RunBackHero tells arrival: from x = 1.8 back to x = 0 it
    // is -1.
    sightCheckBack = oldPointBefore.x < Position().x ? -1 : 1;
    doneBackHero = false;
    SetKinematic(false);
    SetGravity(false);
    SetInterpolation(true);
    mesStartBack = true;
    mesStartMove = false;
}

void HeroController::HandleBackHero(float timeMore) {
    // A bounce already running keeps its speed and direction; a repeated request is ignored.
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const engine::Vector3 p = Position();
    for (const auto& near : listCollCheck) {
        // A collider switched off since the bounce began (cleared, or back in its pool) is gone.
        if (!near || !near->isActiveAndEnabled() || !near->bounds().Contains(p)) continue;
        // The board is spent but the bounce itself goes on below.
        if (Modules::useSkis) {
            RebornSkis();
            break;
        }
        // Crashed on the way back: the bounce ends here, not inside what the runner went back into.
        ColliderWithBarrier(TypeFalling::backScene);
        mesStartBack = false;
        return;
    }
    const engine::Vector3 target(oldPointBefore.x, p.y, 0.0f);
    MoveTowardsPoint(target, speedBack * engine::Time::deltaTime());
    // Zero or less means the old lane is reached or passed. Going back to x = 0 with sign -1, x =
    // 0.4 gives 0.4 and goes on; x = 0 gives 0 and x = -0.1 gives -0.1, and both end the bounce.
    if ((target.x - Position().x) * static_cast<float>(sightCheckBack) <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    mesStartBack = false;
    handleJumpSkisWall = 0;
    doneBackHero = true;
    // The flags are cleared in every case, but in these scenes and in a flight the position and
    // the body settings are left alone.
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect || FlightActive())
        return;
    SetPosition({oldPointBefore.x, Position().y, 0.0f});
    SetRigibodyNormal();
    // The glance to one side belongs to the plain run; in the other run modes the current clip
    // goes on.
    if (Modules::statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        if (engine::Random::Range(0, 2) == 0)
            CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
        else
            CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1, 0, -1);
    }
    AddForceHero(7.0f);
}

// --- stumbles and the pursuer's distance ---------------------------------------------------------------

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    // From 2, a first stumble leaves 1, slows the runner and starts a timer that gives the step
    // back. A second one before that reaches 0, which costs the board or, without one, ends in
    // policeCatch.
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy == 0) {
        if (Modules::useSkis) {
            if (IRunnerPowerUps* powerUps = PowerUps()) powerUps->RemoveHoverboardPanels();
            Modules::distanceEnemy = 2;
            SetStatusHero(StatusHero::run);
        } else {
            ColliderWithBarrier(TypeFalling::policeCatch);
        }
    } else if (!FlightActive()) {
        Modules::speedAddMoreUse = Modules::speedSlowCollider;
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::RemoveSpeedSlow() {
    // Lifts a slow-down; a factor of 1 or more stays as it is.
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

void HeroController::UpdateFarEnemy() { Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2); }

// --- crash ------------------------------------------------------------------------------------------------

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    // On the bonus road a crash does not end the run: the runner leaves the road through
    // SetDownBonusRoad instead.
    if (Modules::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    // Update goes on moving the runner once the status is over, so a bounce started here still
    // carries it back to its old lane.
    if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = stopMoveLeftRight = true;
    } else {
        // Crashed during a bounce: it ends here. Going on would carry the runner into whatever
        // stands in its old lane by now (a train it would then lie inside, out of every view).
        mesStartBack = false;
        doneBackHero = true;
        SetRigibodyNormal();
    }
    // Drops the distance timer, the ceiling probe and an earlier revive offer. It has to come
    // before the Invoke at the end, or the new offer would be dropped with them.
    CancelInvoke();
    GameEvents::Post(event::RunnerCrashed{typeDie, lastContact});
    float offerAfter = 3.0f;
    switch (typeDie) {
        case TypeFalling::backScene:
            // With the status over, fallB is also what ReturnRunBasic looks for before it shows
            // the cracked glass at the end of the clip.
            SetStatusHero(StatusHero::fallB);
            CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1, 0, -1);
            if (CameraController* camera = FollowCamera()) camera->timeFollow = 0.01f;
            offerAfter = 2.0f;
            break;
        case TypeFalling::back:
            SetStatusHero(StatusHero::fallA);
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
            offerAfter = 1.0f;
            break;
        case TypeFalling::front:
            SetStatusHero(StatusHero::fallA);
            CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1, 0, -1);
            offerAfter = 1.0f;
            break;
        case TypeFalling::policeCatch:
        default:
            SetStatusHero(StatusHero::fallC);
            CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1, 0, -1);
            Modules::distanceEnemy = 0;
            if (auto* pursuer = engine::Engine::Current()->FindObjectOfType<IPursuerView>()) pursuer->SetNearFarPoint(false);
            offerAfter = 3.0f;
            break;
    }
    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
    Modules::SetStatusGame(StatusGame::over);
    Invoke("ShowBoxSaveMe", offerAfter);
}

void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop) return;
    if (auto* record = OnMainCamera<IRecordButton>()) record->ButtonStopRecord();
    // The status may have changed during the delay, so the offer is made only if the game is still
    // over. The recording has been stopped by then in either case.
    if (Modules::startViewOnline || Modules::statusGame != StatusGame::over) return;
    engine::GameObject* box = Modules::pages.OpenDialog(page_name::kSaveMe);
    if (!box) return;
    if (auto* offer = box->GetComponent<IMessageBox>()) offer->StartShowMessage();
}

void HeroController::ShowPanelCrack() {
    // ReturnRunBasic calls this on every frame after the crash clip; the activeSelf test leaves
    // the panel alone once it is on.
    if (Modules::panelCrackGlass && !Modules::panelCrackGlass->activeSelf()) Modules::panelCrackGlass->SetActive(true);
}

void HeroController::RebornSkis() {
    if (Modules::parSkisCollider) Modules::parSkisCollider->Play();
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    // The range grows with the game speed, so a faster runner gets more free track ahead of its
    // next decision.
    if (Modules::mainCharacter)
        Modules::ClearTrackAround(Modules::mainCharacter->transform().position(), Modules::rangeReborn * Modules::speedGame);
    if (IRunnerPowerUps* powerUps = PowerUps()) powerUps->RemoveHoverboardPanels();
    Modules::distanceEnemy = 2;
    SetStatusHero(StatusHero::run);
}

// --- ceiling probe, camera, online stop ------------------------------------------------------------------

void HeroController::CheckCeintBlock() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES" || Modules::useBonus) return;
    engine::RaycastHit hit;
    // ReStart has this run every half second. Nothing overhead allows the hoverbike, a hit on the
    // Default layer leaves the last answer standing, and a hit on another layer refuses it.
    if (!RayFromProbe({0, 1, 0}, hit)) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    if (hit.object && hit.object->layer == engine::Layers::NameToLayer("Default")) return;
    Modules::SetAllowHoverbike(false);
}

void HeroController::SetBackObjectFollow() {
    ResetCameraFollowTime();
    if (CameraController* camera = FollowCamera()) camera->objectFollow = Modules::mainCharacter;
    if (itemCamera) engine::Destroy(itemCamera.get());
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    SetStatusHero(StatusHero::fallB);
    Modules::SetStatusGame(StatusGame::stop);
    if (auto* record = OnMainCamera<IRecordButton>()) record->ButtonStopRecord();
    // At status stop, Update and ColliderWithBarrier already return at once; this ends the ceiling
    // probe and a pending revive offer as well.
    CancelInvoke();
}
