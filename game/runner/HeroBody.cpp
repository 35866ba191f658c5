// The runner's body, clip player and the scene parts it drives (camera, shadow, overlays).
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/RunnerPartners.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/ShadowFixed.h"

// Null once SetupShowMenu has destroyed the body of a display copy, so callers check the result
// before using it.
engine::Rigidbody* HeroController::Body() const { return GetComponent<engine::Rigidbody>(); }

engine::Vector3 HeroController::Position() const { return transform().position(); }

// A dynamic body follows a moved transform (it is teleported, keeping its velocity).
void HeroController::SetPosition(const engine::Vector3& position) { transform().SetPosition(position); }

// Moves by at most maxStep and stops on the target rather than passing it. The move goes through
// SetPosition, so it is a teleport and not a push.
void HeroController::MoveTowardsPoint(const engine::Vector3& target, float maxStep) {
    SetPosition(engine::Vec3::MoveTowards(Position(), target, maxStep));
}

void HeroController::SetKinematic(bool kinematic) {
    if (engine::Rigidbody* body = Body()) body->SetKinematic(kinematic);
}

void HeroController::SetGravity(bool gravity) {
    if (engine::Rigidbody* body = Body()) body->SetUseGravity(gravity);
}

void HeroController::SetInterpolation(bool interpolate) {
    if (engine::Rigidbody* body = Body())
        body->SetInterpolation(interpolate ? engine::RigidbodyInterpolation::Interpolate
                                           : engine::RigidbodyInterpolation::None);
}

void HeroController::WakeBodyIfSleeping() {
    if (engine::Rigidbody* body = Body(); body && body->IsSleeping()) body->WakeUp();
}

// Undoes a kinematic, weightless or uninterpolated state in one call, handing the runner back to
// the physics simulation.
void HeroController::SetRigibodyNormal() {
    SetKinematic(false);
    SetGravity(true);
    SetInterpolation(true);
}

// Stops linear and angular motion. With sleep the body also rests until something wakes it, as
// WakeBodyIfSleeping and AddForceHero do.
void HeroController::RemoveForceHero(bool sleep) {
    engine::Rigidbody* body = Body();
    if (!body) return;
    body->SetVelocity(engine::Vector3(0.0f));
    body->SetAngularVelocity(engine::Vector3(0.0f));
    if (sleep) body->Sleep();
}

// A positive value drives the runner down, a negative one up. Old motion is cleared first and
// VelocityChange ignores mass, so the speed is exactly the product: value 2, speedGame 1.5 and
// numSpeedAct 1 give 3 downwards. Sideways and forward velocity are lost as well.
void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    engine::Rigidbody* body = Body();
    if (!body) return;
    body->AddForce(engine::Vector3(0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f),
                   engine::ForceMode::VelocityChange);
    body->WakeUp();
}

// --- clips ---------------------------------------------------------------------------------------------

engine::Animation* HeroController::ClipPlayer() const { return aniHero.get(); }

void HeroController::PlayClip(const Clip& clip, float speed, bool loop, bool rewind) {
    engine::Animation* player = ClipPlayer();
    if (!player || !clip) return;
    // States are found by clip name, so two different clips sharing a name would play the one
    // added first.
    engine::AnimationState* state = player->GetState(clip->name);
    if (!state) state = &player->AddClip(clip, clip->name);
    // Speed and wrap mode stay on the state between plays, so both are set on every call;
    // otherwise a clip would keep the values of its previous use.
    state->speed = speed;
    state->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
    if (rewind)
        player->PlayFromStart(clip->name);
    else
        player->Play(clip->name);
}

bool HeroController::AnyClipPlaying() const {
    const engine::Animation* player = aniHero.get();
    return player && player->isPlaying();
}

// --- display copies -----------------------------------------------------------------------------------

void HeroController::SetupShowMenu(int indexValue) {
    // Zero or less leaves a full runner. At 1 the body and collider go, so physics no longer acts
    // on the copy; above 1 the shadow goes too.
    onlyShowMenu = indexValue;
    if (indexValue <= 0) return;
    if (engine::Rigidbody* body = Body()) engine::Destroy(body);
    if (myCollider) engine::Destroy(myCollider.get());
    if (indexValue > 1) {
        if (auto* shadow = GetComponent<ShadowFixed>()) {
            // The shadow is removed while the component that refers to it still exists; destroying
            // the component comes second.
            shadow->RemoveShadow();
            engine::Destroy(shadow);
        }
    }
}

// Hiding records just the renderers it switches off, and showing restores just those: with six
// renderers, one already off, five are recorded and five come back. A second hide finds the first
// ones disabled and does not record them twice. Showing without an earlier hide changes nothing.
void HeroController::HideLook(bool hidden) {
    if (!hidden) {
        // A renderer may have been destroyed while hidden, hence the check on each reference.
        for (const engine::Ref<engine::MeshRenderer>& look : hiddenLook_)
            if (look) look->SetEnabled(true);
        hiddenLook_.clear();
        if (shadowHidden_) SetShadowVisible(true);
        shadowHidden_ = false;
        return;
    }
    std::vector<engine::MeshRenderer*> looks;
    gameObject().GetComponentsInChildren(looks);
    for (engine::MeshRenderer* look : looks) {
        if (!look->enabled()) continue;
        look->SetEnabled(false);
        hiddenLook_.emplace_back(look);
    }
    auto* shadow = GetComponent<ShadowFixed>();
    // Only a shadow that is showing now is hidden and noted, so one that was already off is not
    // switched on later.
    if (shadow && shadow->shadowShow && shadow->shadowShow->activeSelf()) {
        SetShadowVisible(false);
        shadowHidden_ = true;
    }
}

// --- partners --------------------------------------------------------------------------------------------

CameraController* HeroController::FollowCamera() const { return OnMainCamera<CameraController>(); }

// Ends the follow time that SetPointAngle put in place, without touching the camera's offset or
// its hold.
void HeroController::ResetCameraFollowTime() {
    if (CameraController* camera = FollowCamera()) camera->ResetTimeFollow();
}

IRunnerPowerUps* HeroController::PowerUps() const { return GetComponent<IRunnerPowerUps>(); }

void HeroController::SetShadowVisible(bool visible) {
    if (auto* shadow = GetComponent<ShadowFixed>()) shadow->SetActiveShadow(visible);
}

void HeroController::SetChildrenActive(bool active) {
    // Only the direct children are switched; the runner's own object stays active, and its
    // components with it.
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(active);
}

void HeroController::SetTrigger(const engine::Ref<engine::GameObject>& object, const char* trigger) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

bool HeroController::InAnimatorState(const engine::Ref<engine::GameObject>& object, const char* state) const {
    // A missing object or animator reads as not being in the state, so a caller waiting for the
    // state must not count on it arriving.
    if (!object) return false;
    auto* animator = object->GetComponent<engine::Animator>();
    return animator && animator->IsInState(state);
}

// --- balloon landing ------------------------------------------------------------------------------------

void HeroController::LandBalloon(engine::GameObject& ground) {
    HandleOnTerrain();
    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
    // The balloon passes to the ground, keeping its world position, so it stays behind when the
    // runner moves on. It is destroyed three seconds later.
    if (myHotAirBalloon) myHotAirBalloon->transform().SetParent(&ground.transform(), true);
    Invoke("DestroyBalloon", 3.0f);
    if (auto* fog = OnMainCamera<ChangeHeightFog>()) {
        // The values are reset before the component is switched off, so it is not left disabled
        // with changed ones.
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}
