#include "game/content/RunnerFactory.h"

#include "engine/animation/Animation.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/models/ModelKit.h"
#include "game/content/models/City.h"
#include "game/runner/HeroController.h"
#include "game/track/ShadowFixed.h"

namespace {

constexpr float kColliderWidth = 1.6f;
constexpr float kColliderDepth = 1.2f;

// The character model with its clip player and every clip in the runner's fields.
void Dress(HeroController& hero, const std::string& code) {
    engine::GameObject* character = model::BuildCharacter(code, &hero.gameObject());
    if (!character) character = model::BuildCharacter("001", &hero.gameObject());
    const model::CharacterClips& clips = model::RunnerClips();
    hero.aniHero = model::AddClipPlayer(character, clips.All(), "");  // the runner picks its clips
#define ZV_ASSIGN_CLIP(name) hero.name = clips.name;
    ZV_HERO_CLIPS(ZV_ASSIGN_CLIP)
    ZV_HERO_CLIP_LISTS(ZV_ASSIGN_CLIP)
#undef ZV_ASSIGN_CLIP
}

}  // namespace

RunnerParts BuildRunner(engine::Engine& engine, const std::string& code, bool withModel) {
    const int heroLayer = engine::Layers::NameToLayer("KVL-Hero");
    engine::GameObject* root = engine.CreateGameObject("Hero");
    root->SetActive(false);  // wired before it wakes
    root->tag = "Player";
    root->layer = heroLayer;

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionZ);

    // The collider's scale carries its size so that a roll can halve it. A capsule, so that side
    // contacts land on its flank and only the round bottom touches the ground.
    engine::GameObject* collider = model::Node("ColliderHero", root, {0.0f, model::kRunnerHeight * 0.5f, 0.0f});
    collider->layer = heroLayer;
    collider->transform().localScale = {kColliderWidth, model::kRunnerHeight, kColliderDepth};
    auto* capsule = collider->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 1.0f;

    engine::GameObject* probe = model::Node("PointCheckRay", root, {0.0f, 1.0f, 0.0f});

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
    if (withModel) {
        Dress(*hero, code);
        AddBlobShadow(*root, probe);
    }
    root->SetActive(true);
    return {root, hero};
}

void AddBlobShadow(engine::GameObject& character, engine::GameObject* probe) {
    // One template for every shadow, kept inactive.
    static engine::Ref<engine::GameObject> shadowTemplate;
    if (!shadowTemplate) {
        shadowTemplate = model::BlobShadow(nullptr);
        shadowTemplate->SetActive(false);
    }
    auto* shadow = character.AddComponent<ShadowFixed>();
    shadow->fakeShadow = shadowTemplate;
    shadow->pointRaycast = probe ? probe : &character;
    shadow->colliderAllow = engine::Layers::GetMask({"KVL-Terrain", "KVL-Barrier"});
}
