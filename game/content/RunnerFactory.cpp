/*
 * Dresses the runner in a character model with its clips and lays blob shadows under characters.
 * BuildRunner has the runner subsystem create the rules object first, then DressRunner hangs the
 * model on it. Dressing again adds another model without removing the one worn, so a caller
 * changing characters must take the old rig off first; the shadow stays as it was.
 */
#include "game/content/RunnerFactory.h"

#include "engine/animation/Animation.h"
#include "engine/core/Layers.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/models/City.h"
#include "game/runner/HeroController.h"
#include "game/track/ShadowFixed.h"

void DressRunner(HeroController& hero, const std::string& code) {
    engine::GameObject* character = model::BuildCharacter(code, &hero.gameObject());
    // A code that yields no model falls back to character 001; the clip player needs an object to
    // sit on.
    if (!character) character = model::BuildCharacter("001", &hero.gameObject());
    const model::CharacterClips& clips = model::RunnerClips();
    hero.aniHero = model::AddClipPlayer(character, clips.All(), "");  // the runner picks its clips
#define ZV_ASSIGN_CLIP(name) hero.name = clips.name;
    ZV_HERO_CLIPS(ZV_ASSIGN_CLIP)
    ZV_HERO_CLIP_LISTS(ZV_ASSIGN_CLIP)
#undef ZV_ASSIGN_CLIP
    if (!hero.GetComponent<ShadowFixed>()) AddBlobShadow(hero.gameObject(), hero.pointCheckRay.get());
}

RunnerParts BuildRunner(engine::Engine& engine, const std::string& code, bool withModel) {
    RunnerParts runner = CreateRunner(engine, code);
    if (withModel) DressRunner(*runner.hero, code);
    return runner;
}

void AddBlobShadow(engine::GameObject& character, engine::GameObject* probe) {
    // One template for every shadow, kept inactive.
    static engine::Ref<engine::GameObject> shadowTemplate;
    // Later calls share this template instead of building another.
    if (!shadowTemplate) {
        shadowTemplate = model::BlobShadow(nullptr);
        shadowTemplate->SetActive(false);
    }
    auto* shadow = character.AddComponent<ShadowFixed>();
    shadow->fakeShadow = shadowTemplate;
    shadow->pointRaycast = probe ? probe : &character;
    shadow->colliderAllow = engine::Layers::GetMask({"KVL-Terrain", "KVL-Barrier"});
}
