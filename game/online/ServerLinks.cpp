/*
 * Joins the base address with fixed paths and stores the links in Modules, adding the slash when
 * the base lacks one; an empty base overwrites every link with "", which Fetch and PostScore
 * report as "failed".
 */
#include "game/online/ServerLinks.h"

#include "game/core/Modules.h"

#include <string>

void ComposeServerLinks(std::string_view serverUrl) {
    std::string base(serverUrl);
    if (!base.empty() && base.back() != '/') base += '/';
    auto link = [&](const char* path) { return base.empty() ? std::string() : base + path; };
    Modules::linkPost = link("PostScoreZorbavel.php");
    Modules::linkGet = link("GetScoreZorbavel.php");
    Modules::linkGetCountry = link("GetScoreCountryZorbavel.php");
    Modules::linkGetDataMultiplayer = link("GetDataMultiplayerZorbavel.php");
    Modules::linkGetMissions = link("GetMissions.php");
    Modules::linkGetChallenge = link("GetChallenge.php");
    Modules::linkConfig = link("config/");
}
