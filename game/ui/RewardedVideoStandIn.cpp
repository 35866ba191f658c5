/*
 * Reports each requested video as watched before the request returns; an empty callback is
 * skipped.
 */
#include "game/ui/RewardedVideoStandIn.h"

#include "engine/core/Log.h"

void RewardedVideoStandIn::RequestRewardBasedVideo(bool, std::function<void(bool watched)> watched) {
    engine::Log::Write("ads: no advertising network yet; the rewarded video counts as watched");
    if (watched) watched(true);
}
