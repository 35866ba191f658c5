/*
 * Fills the streamed track's two pools, one with track segments and one with airborne pick-ups and
 * their particle effects, and puts the terrain stream on the camera. The pool objects are held in
 * Modules and survive scene loads, so a later InstallStreamedTrack finds them filled and reuses
 * them. ShowTrackScene then asks the camera's TerrainController for its chosen scene when the game
 * enters the menu or a run.
 */
#include "game/content/TrackContent.h"

#include "engine/render/ParticleSystem.h"
#include "game/content/TrackSegments.h"
#include "game/content/models/Pickups.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TrackInstaller.h"

namespace {

constexpr int kAirborneCoins = 40;  // more than a trail ever shows between here and the fog
constexpr int kAirborneEach = 2;    // of each power-up

// The kind picks the model, while the type goes to the item data and the trigger. The two are not
// checked against each other, so the caller must pair them correctly.
engine::GameObject* AirbornePickup(model::Pickup kind, TypeItems type) {
    engine::GameObject* object = model::BuildPickup(kind, nullptr, true);
    auto* item = object->AddComponent<ItemInformation>();
    item->typeItem = type;
    item->heightItem = true;
    item->meshShow = Modules::GetChildGameObject(object, "Show");
    AddPickupTrigger(*object, type);
    return object;
}

engine::GameObject* Effect(const char* name, const engine::Color& color, int burst, float speed, float size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->duration = 0.4f;
    // With no steady rate, the particles come from the burst alone, and the maximum equals the
    // burst so that it fits whole. They shrink to a fifth of their size, 0.35 to 0.07 for a
    // sparkle, while fading out.
    particles->rateOverTime = 0.0f;
    particles->burstCount = burst;
    particles->maxParticles = burst;
    particles->startLifetime = 0.45f;
    particles->startSpeed = speed;
    particles->coneAngle = 180.0f;
    particles->shapeRadius = 0.3f;
    particles->startSize = size;
    particles->endSize = size * 0.2f;
    particles->startColor = color;
    particles->endColor = {color.r, color.g, color.b, 0.0f};
    return object;
}

HighItemPools AirbornePools() {
    HighItemPools pools;
    for (int i = 0; i < kAirborneCoins; ++i) pools.coins.push_back(AirbornePickup(model::Pickup::Coin, TypeItems::coin));
    const std::pair<model::Pickup, TypeItems> powerUps[] = {
        {model::Pickup::Sneakers, TypeItems::sneaker},   {model::Pickup::Magnet, TypeItems::magnet},
        {model::Pickup::Jetpack, TypeItems::jetpack},    {model::Pickup::Multiplier, TypeItems::xpoint},
        {model::Pickup::Hoverbike, TypeItems::hoverbike}, {model::Pickup::MysteryBox, TypeItems::mysteryBox},
    };
    // Going round by round mixes the kinds in the list: six different items, then the same six
    // again, 12 in all.
    for (int n = 0; n < kAirborneEach; ++n)
        for (auto [kind, type] : powerUps) pools.items.push_back(AirbornePickup(kind, type));
    const engine::Color gold{1.0f, 0.85f, 0.25f, 1.0f};
    for (int i = 0; i < 8; ++i) pools.sparkles.push_back(Effect("CoinSparkle", gold, 6, 1.5f, 0.35f));
    for (int i = 0; i < 6; ++i) pools.eatCoins.push_back(Effect("EatCoin", gold, 10, 4.0f, 0.3f));
    for (int i = 0; i < 4; ++i) pools.eatItems.push_back(Effect("EatItem", {0.55f, 0.9f, 1.0f, 1.0f}, 16, 5.0f, 0.45f));
    return pools;
}

engine::GameObject* Persistent(engine::Engine& engine, engine::Ref<engine::GameObject>& slot, const char* name) {
    // The slot is a reference to the caller's own, so the new object is remembered there and the
    // next call returns it.
    if (!slot) {
        slot = engine.CreateGameObject(name);
        engine.DontDestroyOnLoad(slot.get());
    }
    return slot.get();
}

}  // namespace

void InstallTrackPools(engine::GameObject& poolTerrains, engine::GameObject& poolOthers) {
    // A controller already present marks a pool as filled. The check also keeps AirbornePools from
    // building its objects when they would not be used.
    if (!poolTerrains.GetComponent<CreatePoolTerrains>())
        InstallTerrainPool(poolTerrains, TerrainCatalogue::Current(), BuildTrackSegment);
    if (!poolOthers.GetComponent<HighItemsController>()) InstallHighItems(poolOthers, AirbornePools());
}

TerrainController* InstallStreamedTrack(engine::Engine& engine, engine::GameObject& camera) {
    engine::GameObject* poolTerrains = Persistent(engine, Modules::poolTerrains, "PoolTerrains");
    engine::GameObject* poolOthers = Persistent(engine, Modules::poolOthers, "PoolOthers");
    InstallTrackPools(*poolTerrains, *poolOthers);
    // Unlike the pools, the stream is installed on every call, since it belongs to the camera
    // passed in.
    return InstallTerrainStream(camera);
}

void ShowTrackScene::Update() {
    TerrainController* terrain = OnMainCamera<TerrainController>();
    // Without a terrain the flags stay untouched, so the request is tried again on the next frame.
    if (!terrain) return;
    // Each flag is cleared by the other state, so the scene is shown once per change: menu, play,
    // menu asks three times, but play, over, play without a menu between asks once.
    if (Modules::statusGame == StatusGame::menu && !shownInMenu_) {
        terrain->ShowScene(indexScene);
        shownInMenu_ = true;
        shownInRun_ = false;
    } else if (Modules::statusGame == StatusGame::play && !shownInRun_) {
        terrain->ShowScene(indexScene);
        shownInRun_ = true;
        shownInMenu_ = false;
    }
}
