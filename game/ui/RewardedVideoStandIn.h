#pragma once
#include "engine/core/Component.h"
#include "game/core/GameFlowParts.h"

// Stands in for the advertising controller's rewarded video until the game has one: every
// video asked for counts as watched at once, so the rewards it pays can be played and tested.
class RewardedVideoStandIn : public engine::Behaviour<RewardedVideoStandIn>, public IRewardedAds {
public:
    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool watched)> watched) override;
    unsigned HookMask() const override { return 0; }
};
