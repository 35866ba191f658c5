#pragma once
// What the remote configuration tells the ad controller. A read that arrives hands over only
// the fields it carried; a field left empty here keeps the controller's value, so a failed,
// slow or refused read changes nothing.
#include <functional>
#include <optional>
#include <string>

struct AdConfiguration {
    std::optional<std::string> adnetwork;
    std::optional<std::string> googleinterid, googlerewardid;
    std::optional<std::string> facebookinterid, facebookrewardid;
};

// Called on the main thread once for each read that delivered something.
using AdConfigurationArrived = std::function<void(const AdConfiguration& arrived)>;
