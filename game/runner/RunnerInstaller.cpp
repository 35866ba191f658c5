#include "game/runner/RunnerInstaller.h"

#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"

namespace {

constexpr float kRunnerHeight = 3.6f;  // the characters' height
constexpr float kColliderWidth = 1.6f;
constexpr float kColliderDepth = 1.2f;

engine::GameObject* Child(const char* name, engine::GameObject* parent, const engine::Vector3& at, int layer) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent->transform(), false);
    child->transform().localPosition = at;
    child->layer = layer;
    return child;
}

}  // namespace

RunnerParts CreateRunner(engine::Engine& engine, const std::string& code) {
    const int heroLayer = engine::Layers::NameToLayer("KVL-Hero");
    engine::GameObject* root = engine.CreateGameObject("Hero");
    root->SetActive(false);  // wired before it wakes
    root->tag = "Player";
    root->layer = heroLayer;

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionZ);

    // The collider's scale carries its size so that a roll can halve it. A capsule, so that side
    // contacts land on its flank and only the round bottom touches the ground.
    engine::GameObject* collider = Child("ColliderHero", root, {0.0f, kRunnerHeight * 0.5f, 0.0f}, heroLayer);
    collider->transform().localScale = {kColliderWidth, kRunnerHeight, kColliderDepth};
    auto* capsule = collider->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 1.0f;

    engine::GameObject* probe = Child("PointCheckRay", root, {0.0f, 1.0f, 0.0f}, 0);

    auto* hero = root->AddComponent<HeroController>();
    hero->idHero = code;
    hero->myCollider = collider;
    hero->pointCheckRay = probe;
    // Tuned values: a lane in about a fifth of a second, a jump peak in about a third.
    hero->speedMoveLeftRight = 12.0f;
    hero->speedMoveBack = 8.0f;
    hero->speedJumpNormal = 8.0f;
    hero->speedJumpPower = 9.0f;
    hero->speedJumpRocket = 6.0f;
    hero->speedJumpJumper = 9.0f;
    hero->speedJumpCable = 6.0f;
    hero->speedJumpBonus = 6.0f;
    hero->speedBalloonFly = 12.0f;
    root->SetActive(true);
    return {root, hero};
}

InstalledRunner InstallRunner(engine::Engine& engine, engine::GameObject& camera, const RunnerInstall& setup) {
    InstalledRunner installed;
    installed.runner = CreateRunner(engine, setup.code);
    Modules::mainCharacter = installed.runner.root;

    const bool wasActive = camera.activeSelf();
    camera.SetActive(false);  // wired before it wakes
    auto* follow = camera.AddComponent<CameraController>();
    follow->originPoint = setup.runPoint;
    follow->originAngle = setup.runAngle;
    if (setup.followNow) {
        follow->ResetPointAngle();
        follow->objectFollow = installed.runner.root;
        follow->mesStartFollow = true;
        follow->deltaPoint = follow->originDeltaPoint = follow->originPoint;
        follow->deltaAngle = follow->originAngle;
    }
    camera.SetActive(wasActive);
    installed.follow = follow;
    return installed;
}
