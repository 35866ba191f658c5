#pragma once
// A rewarded video that ends when the test says so: each request waits in `pending`.
#include "engine/core/Component.h"
#include "game/core/GameFlowParts.h"

#include <functional>
#include <vector>

class ScriptedRewardedAds : public engine::Behaviour<ScriptedRewardedAds>, public IRewardedAds {
public:
    std::vector<std::function<void(bool)>> pending;
    void RequestRewardBasedVideo(bool, std::function<void(bool)> watched) override {
        pending.push_back(std::move(watched));
    }
    unsigned HookMask() const override { return 0; }
};
