#include "game/track/HighItemsController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

#include <array>

namespace {

constexpr float kLaneX = 5.0f;

// Counts useJumper as flight, which the function of the same name in ItemInformation.cpp does not.
bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

}  // namespace

void HighItemsController::Awake() { engine().DontDestroyOnLoad(&gameObject()); }

void HighItemsController::ResetAllItems() {
    candidates_.reserve(listItems.size());  // a placement in a flight allocates nothing
    MakeRoomOnSegments();
    for (auto* pool : {&listCoins, &listItems})
        for (const auto& object : *pool)
            if (object) object->SetActive(false);
}

namespace {

void MakeRoom(engine::Transform& carrier, std::size_t more) {
    carrier.ReserveChildren(static_cast<std::size_t>(carrier.childCount()) + more);
}

// The balloon the runner lands with is left on the ground it landed on: every solid part has
// room for it.
void MakeRoomOnGround(engine::Transform& part) {
    for (engine::Transform* child : part.children()) {
        if (const auto* collider = child->gameObject().GetComponent<engine::Collider>(); collider && !collider->isTrigger)
            MakeRoom(*child, 1);
        MakeRoomOnGround(*child);
    }
}

}  // namespace

// What a flight lays rides on the last segment: every segment has room for all of it, so that
// carrying it allocates nothing. Made once, at the first home screen of a complete pool, before
// any segment carries anything.
void HighItemsController::MakeRoomOnSegments() {
    auto* pool = OnPoolTerrains<CreatePoolTerrains>();
    if (roomMade_ || !pool || !pool->complete()) return;
    roomMade_ = true;
    const std::size_t carried = listCoins.size() + listItems.size();
    for (const ListUseTerrain& scene : pool->listUseTerrain)
        for (engine::GameObject* segment : scene.listTerrain)
            if (segment) {
                MakeRoom(segment->transform(), carried);
                MakeRoomOnGround(segment->transform());
            }
}

// Both callers have just laid a coin, so the count begins at 1: a total of 15 means 14 more
// placements before the lane changes.
void HighItemsController::StartStretch() {
    runCoinLane = 1;
    totalCoinLane = engine::Random::Range(engine::Mathf::RoundToInt(rangeChange.x), engine::Mathf::RoundToInt(rangeChange.y));
}

void HighItemsController::PlaceOnTrack(engine::GameObject& object, float x) {
    object.SetActive(true);
    TerrainController* terrain = OnMainCamera<TerrainController>();
    TerrainInformation* last = terrain ? terrain->lastActiveSegment() : nullptr;
    // Placed in the world first, then carried by the segment without moving.
    object.transform().SetParent(last ? &last->transform() : nullptr, false);
    const engine::Vector3 carrier = last ? last->transform().position() : engine::Vector3(0.0f);
    object.transform().localPosition = engine::Vector3(x, heighItems, farMaxItems) - carrier;
    if (auto* item = object.GetComponent<ItemInformation>()) item->CallStart();
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Flying()) {
        // The lock limits the clean-up to the first step after a flight.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    // Keeps the remembered index valid even if the pool has shrunk since it was stored.
    oldIndexCoins = engine::Mathf::Clamp(oldIndexCoins, 0, static_cast<int>(listCoins.size()) - 1);
    engine::GameObject* last = listCoins[oldIndexCoins].get();
    if (!last) return;
    if (!last->activeInHierarchy()) {  // collected, passed, or gone with its segment
        PlaceOnTrack(*last, static_cast<float>(indexLane) * kLaneX);
        StartStretch();
        return;
    }
    // With the defaults, the next coin waits until the last one has come to z 45 or nearer.
    if (last->transform().position().z > farMaxItems - distance) return;
    int free = -1;
    for (std::size_t i = 0; i < listCoins.size(); ++i) {
        if (listCoins[i] && !listCoins[i]->activeInHierarchy()) {
            free = static_cast<int>(i);
            break;
        }
    }
    // With the whole pool in use nothing changes, and the next step tries again.
    if (free < 0) return;
    float x = static_cast<float>(indexLane) * kLaneX;
    // Going from lane 0 to 1 gives x 2.5, and from -1 back to 0 gives -2.5. Updating oldLane then
    // puts the following coins in the lane itself.
    if (oldLane != indexLane) {
        // The coin between the lanes; one of the two lanes is always the middle.
        x = 0.5f * kLaneX * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    PlaceOnTrack(*listCoins[free], x);
    oldIndexCoins = free;
    ++runCoinLane;
    // Measured from the shortest stretch rather than the drawn total, and tested for equality, so
    // it comes up at one coin per stretch. The jumper skips the percentage roll.
    if (runCoinLane == engine::Mathf::RoundToInt(rangeChange.x * 0.5f) &&
        (engine::Random::Range(0, 100) < percentItems || Modules::useJumper))
        PlacePowerUps();
    if (runCoinLane < totalCoinLane) return;
    // Remembering the lane being left is what makes the next placement a halfway coin. A side lane
    // leads back to the middle, and the middle leads to either side.
    oldLane = indexLane;
    indexLane = indexLane == 0 ? (engine::Random::Range(0, 2) == 0 ? -1 : 1) : 0;
    StartStretch();
}

void HighItemsController::PlacePowerUps() {
    const bool trampoline = Modules::useJumper;
    std::vector<int>& candidates = candidates_;
    candidates.clear();
    for (std::size_t i = 0; i < listItems.size(); ++i) {
        engine::GameObject* item = listItems[i].get();
        if (!item || item->activeInHierarchy()) continue;
        if (!trampoline) {
            // A flight never offers another flight.
            const auto* info = item->GetComponent<ItemInformation>();
            if (info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike)) continue;
        }
        candidates.push_back(static_cast<int>(i));
    }
    const int count = trampoline ? 2 : engine::Random::Range(1, 3);
    std::array<int, 2> lanes{};
    if (count == 2) {
        if (candidates.size() < 2) return;
        lanes = indexLane == -1 ? std::array{0, 1} : indexLane == 1 ? std::array{0, -1} : std::array{-1, 1};
    } else {
        if (candidates.empty()) return;
        lanes[0] = indexLane == 0 ? (engine::Random::Range(0, 2) == 0 ? -1 : 1) : 0;
    }
    for (int n = 0; n < count; ++n) {
        const int lane = lanes[static_cast<std::size_t>(n)];
        const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        PlaceOnTrack(*listItems[candidates[pick]], static_cast<float>(lane) * kLaneX);
        candidates.erase(candidates.begin() + pick);
    }
}

// Callers give either parent or point; point is read only when parent is null. If each effect is
// already playing, the request is dropped.
void HighItemsController::PlayFirstIdle(const std::vector<engine::Ref<engine::GameObject>>& pool,
                                        engine::GameObject* parent, const engine::Vector3* point) {
    for (const auto& effect : pool) {
        auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
        if (!particles || particles->isPlaying()) continue;
        // The effects burst once and their particles live in the world, so standing at the
        // item's origin as it starts is being attached to it; re-parenting would cost the
        // item's child list an allocation every time.
        effect->transform().SetPosition(parent ? parent->transform().position() : *point);
        effect->SetActive(true);
        particles->Play();
        return;
    }
}

void HighItemsController::PlayEffectCoin(engine::GameObject& parent) { PlayFirstIdle(listParCoins, &parent, nullptr); }
void HighItemsController::PlayEffectEatCoins(const engine::Vector3& point) { PlayFirstIdle(listParEatCoins, nullptr, &point); }
void HighItemsController::PlayEffectEatItems(const engine::Vector3& point) { PlayFirstIdle(listParEatItems, nullptr, &point); }
