/*
 * Copies the scene's resources into the static fields of AllLanguages and Modules. Code that reads
 * those fields, such as the language list with its flags and fonts, needs this to have run first.
 */
#include "game/ui/ListResourcesGame.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"

void ListResourcesGame::Awake() {
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;
    // From here on an empty field keeps what the shared state already holds, while the language
    // lists above are replaced even by empty ones.
    if (!listIconItem.empty()) Modules::listIconItem = listIconItem;
    if (!listIconBonus.empty()) Modules::listIconBonus = listIconBonus;
    if (iconHeadStart) Modules::iconHeadStart = iconHeadStart;
    if (iconScoreBooster) Modules::iconScoreBooster = iconScoreBooster;
    if (iconAvatarNull) Modules::iconAvatarNull = iconAvatarNull;
    if (!listMissions.empty()) Modules::listMissions = listMissions;
    if (!listChallenge.empty()) Modules::listChallenge = listChallenge;
    engine::Engine::Current()->time().targetFrameRate = 60;
}
