#pragma once
// The desktop's house ads in a main-scene test: the scene's controller told its network as the
// remote configuration would, and the ad on screen watched as a player watches it.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/ads/ADSController.h"
#include "game/ads/HouseAdPanel.h"
#include "game/core/SceneLookup.h"

#include <string>

namespace house_ad {

// The scene's controller, told the network and the house identifiers; its ads are requested
// in the next frame.
inline ADSController* Configure(const std::string& network = "facebook") {
    ADSController* ads = FindPart<ADSController>();
    if (!ads) return nullptr;
    ads->StoreIdentifiers("admob", "house-interstitial", "house-rewarded");
    ads->StoreIdentifiers("facebook", "house-interstitial", "house-rewarded");
    ads->StoreNetwork(network);
    return ads;
}

inline HouseAdPanel* Shown() {
    HouseAdPanel* panel = FindPart<HouseAdPanel>();  // only an open panel is active
    return panel && panel->open() ? panel : nullptr;
}

// Watches the ad on screen to its end (frames of `step` seconds until its countdown has run
// out) or not, then presses its close button. False when no ad was showing.
template <class Step>
bool Watch(bool toEnd, Step&& step) {
    HouseAdPanel* panel = Shown();
    if (!panel) return false;
    for (int frame = 0; toEnd && panel->secondsLeft() > 0.0f && frame < 1000; ++frame) step();
    step();
    auto* close = panel->buttonClose ? panel->buttonClose->GetComponent<engine::Button>() : nullptr;
    if (!close || !close->Click()) return false;
    step();
    return true;
}

}  // namespace house_ad
