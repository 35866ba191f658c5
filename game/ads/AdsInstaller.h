#pragma once
#include "engine/core/GameObject.h"

#include <string>

class ADSController;
class HouseAdPanel;

// The ad controller on `holder`, with each network name served by the platform's adapter: the
// networks' SDKs on a phone, the house ad on `panel` elsewhere. `desktopNetwork`, when not
// empty, names the network at once with the house ad's identifiers, as the remote
// configuration would (a desktop run that wants ads without a configuration server);
// otherwise the network and identifiers are read from the remote configuration.
ADSController* InstallAds(engine::GameObject& holder, HouseAdPanel* panel, const std::string& desktopNetwork);
