/*
 * Adds the controller to an object, gives it its network adapters, and then either fills in
 * identifiers and network name at once or starts the remote read.
 */
#include "game/ads/AdsInstaller.h"

#include "game/ads/ADSController.h"
#include "game/ads/HouseAdPanel.h"
#include "game/core/Modules.h"
#include "game/online/ServerRequest.h"

#if defined(__ANDROID__)
#include "game/ads/AndroidAdNetwork.h"
#endif

ADSController* InstallAds(engine::GameObject& holder, HouseAdPanel* panel, const std::string& desktopNetwork) {
    auto* ads = holder.AddComponent<ADSController>();
#if defined(__ANDROID__)
    (void)panel;
    ads->networks = {{"google", MakeAndroidAdNetwork("google")}, {"facebook", MakeAndroidAdNetwork("facebook")}};
#else
    // One network serves both names, so they share a single panel.
    const auto house = std::make_shared<HouseAdNetwork>(panel);
    ads->networks = {{"google", house}, {"facebook", house}};
#endif
    if (!desktopNetwork.empty()) {
        // Both nodes are filled, so either name works: "google" requests
        // "admob-house-interstitial".
        for (const char* node : {"admob", "facebook"})
            ads->StoreIdentifiers(node, std::string(node) + "-house-interstitial", std::string(node) + "-house-rewarded");
        ads->StoreNetwork(desktopNetwork);
    } else {
        ads->ReadRemoteConfiguration(GameHttp(), Modules::linkConfig);
    }
    return ads;
}
