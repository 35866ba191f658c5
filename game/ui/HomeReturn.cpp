/*
 * Hides the home screen's buttons under a page and brings the player back, by a page opening after
 * a finished run or by showing the home page as it stands.
 */
#include "game/ui/HomeReturn.h"

#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/ui/PageMainGame.h"

namespace home_return {

void CoverHome() {
    PageMainGame* home = OnMainCamera<PageMainGame>();
    if (!home) return;
    for (engine::GameObject* buttons : {home->containUIMenu.get(), home->containUIPlay.get()})
        if (buttons) buttons->SetActive(false);
}

void GoHome() {
    if (Modules::statusGame == StatusGame::over) {
        Modules::pages.Open(page_name::kHome);  // the home page opens as a reset of the home screen
        return;
    }
    Modules::pages.Show(page_name::kHome);
    if (PageMainGame* home = OnMainCamera<PageMainGame>(); home && home->containUIMenu)
        home->containUIMenu->SetActive(true);
}

void GoHomeAndPlay() {
    if (auto* ads = FindPart<IInterstitialAds>()) ads->ShowInterstitial();
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Set before GoHome, so it already holds while the home page opens.
    Modules::autoTapPlay = true;
    // Read before GoHome, since opening the home page may change the status.
    const bool reset = Modules::statusGame == StatusGame::over;
    GoHome();
    if (!reset)
        if (auto* home = OnMainCamera<PageMainGame>()) home->CheckTapNow();
}

}  // namespace home_return
