#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/GameFlowParts.h"

#include <vector>

class ItemInformation;

// While the runner flies, the ground is out of reach, so a trail of coins is laid high in the
// air ahead: a stretch in one lane, then a coin halfway to a neighbouring lane and on from
// there, with the odd power-up beside it. Everything comes from pools and rides on the last
// track segment, so it travels with the track. It also owns the small pick-up effects.
// Lives on the persistent pool object; lanes are at x = lane x 5.
class HighItemsController : public engine::Behaviour<HighItemsController>, public IHighItems {
public:
    float heighItems = 21.2f;
    float farMaxItems = 50.0f;
    engine::Vector2 rangeChange{15.0f, 30.0f};  // coins per lane stretch
    int percentItems = 5;                       // power-ups at a stretch's midpoint
    std::vector<engine::Ref<engine::GameObject>> listCoins;
    std::vector<engine::Ref<engine::GameObject>> listItems;
    std::vector<engine::Ref<engine::GameObject>> listParCoins;
    std::vector<engine::Ref<engine::GameObject>> listParEatCoins;
    std::vector<engine::Ref<engine::GameObject>> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5.0f;

    void Awake() override;
    void ResetAllItems() override;
    void FixedUpdate() override;
    void PlayEffectCoin(engine::GameObject& parent);
    void PlayEffectEatCoins(const engine::Vector3& point);
    void PlayEffectEatItems(const engine::Vector3& point);

private:
    void StartStretch();
    void MakeRoomOnSegments();
    void PlaceOnTrack(engine::GameObject& object, float x);
    void PlacePowerUps();
    static void PlayFirstIdle(const std::vector<engine::Ref<engine::GameObject>>& pool, engine::GameObject* parent,
                              const engine::Vector3* point);
    std::vector<int> candidates_;  // the free power-ups of one placement
    bool roomMade_ = false;
};
