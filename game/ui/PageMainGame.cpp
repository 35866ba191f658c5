/*
 * Runs the home screen and the overlay of a run, with Modules::statusGame deciding what a tap, a
 * key or a timer may do. ResetGame lays out the home scene; ClickPlayGame then only sets the
 * camera animation going, and the status stays menu until StartMainGame moves it to start and
 * begins the start sequence. Update steps that sequence and, when it reports its end, calls
 * EndStartSequence, which sets the status to play and brings up the overlay. Awake copies the
 * widget references into Modules, so it has to run before other parts read them there.
 */
#include "game/ui/PageMainGame.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/chase/EnemyController.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/RemoteImage.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/runner/TimerPanels.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/HighItemsController.h"
#include "game/track/TerrainController.h"
#include "game/ui/DialogOpener.h"
#include "game/ui/DialogText.h"
#include "game/ui/EffectAddPoint.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The helpers here accept an empty reference and do nothing or answer false or null, so a widget
// that is not wired up costs its own display and leaves the rest of the screen working.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Asks for the whole hierarchy, so an object that is switched on under a hidden parent counts as
// hidden.
bool IsActive(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

using dialog::Row;

template <class T>
T* On(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, and a plain char can be negative for the bytes of a UTF-8 name. In the C locale
    // those bytes pass unchanged and just the ASCII letters are raised.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void PageMainGame::Awake() {
    // SetMinSwipeDist overwrites the min pair alone, while originSwipeDist() hands out this pair,
    // so later changes can be worked out from one fixed base. The copy must come before the first
    // such change, or an already changed distance would become the base.
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    touch_.SetMinSwipe({minSwipeDistX, minSwipeDistY});
    Modules::UpdateValueSensitivity();
    // The overlay parts other parts of the game reach through the shared state.
    Modules::textCoinPlay = textCoinPlay;
    Modules::textScorePlay = textScorePlay;
    Modules::textXPointPlay = textXPointPlay;
    Modules::textHighScore = textHighScore;
    Modules::containMesItems = containMesItems;
    Modules::containButtonBuy = containButtonBuy;
    Modules::containEffectAddPoint = containEffectAddPoint;
    Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
    Modules::panelShowEatItemsRight = panelShowEatItemsRight;
    Modules::panelEffectAddPoint = panelEffectAddPoint;
    Modules::panelHighScoreNow = panelHighScoreNow;
    Modules::panelViewEnemy = panelViewEnemy;
    Modules::panelGameGuide = panelGameGuide;
    Modules::panelMissions = panelMissions;
    Modules::panelChallenge = panelChallenge;
    Modules::panelBonus = panelBonus;
    Modules::panelCrackGlass = panelCrackGlass;
    Modules::panelBGEffectBonus = panelBGEffectBonus;
    Modules::panelTextEffectBonus = panelTextEffectBonus;
    Modules::panelTextEffectWinLose = panelTextEffectWinLose;
    Modules::parSpeedFly = parSpeedFly;
    Modules::parReborn = parReborn;
    Modules::parSkisCollider = parSkisCollider;
    Modules::itemShoeLeft = itemShoeLeft;
    Modules::itemShoeRight = itemShoeRight;
    Modules::itemMagnet = itemMagnet;
    Modules::itemRocket = itemRocket;
    Modules::itemCable = itemCable;
    Modules::resultOnlineBox = resultOnlineBox;
    Modules::parentResultOnline = parentResultOnline;
    // Sets texts and fonts before Start brings up the home screen; the references it needs are the
    // page's own, so it does not depend on the copies made above.
    ChangeAllLanguage();
}

void PageMainGame::Start() {
    // Polls every 2 seconds for as long as the page lives. It is not stopped for a run;
    // EffectAddSkisKeys returns at once when the status is not menu.
    InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
    ResetGame();
}

void PageMainGame::ResetGame() {
    // A start that is still pending or under way is dropped before anything is laid out, otherwise
    // it could carry the fresh home screen into a run.
    CancelInvoke("StartMainGame");
    start_.Stop();
    if (parSpeedFly) parSpeedFly->Stop();
    ButtonStopRecord();
    SetActive(Modules::pages.Root("rateBox"), false);
    SetActive(containUIMenu, true);
    SetActive(containUIPlay, false);
    if (textCoinPlay) textCoinPlay->text = "0";
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, &gameObject());
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
        animator->Play("CameraMenu");
    }
    Modules::pages.Show(page_name::kHome);
    // The goal controllers are told to stop showing messages only after the home page has been
    // shown, and the counters are written from the current totals after that.
    if (missionsController) missionsController->StartShowMessage(false);
    if (challengeController) challengeController->StartShowMessage(false);
    SetLabel(textTotalCoin, std::to_string(Modules::totalCoin));
    SetLabel(textTotalSkis, std::to_string(Modules::totalSkis));
    SetLabel(textTotalKeys, std::to_string(Modules::totalKey));
    // The pills show these totals now: only what changes on the home screen pops up as "+N".
    oldValueSkis = Modules::totalSkis;
    oldValueKeys = Modules::totalKey;
    Modules::ResetGame();
    TimerPanels::PutAway();  // kept for the next run
    Boosters().Prepare();
    EffectAddPoint::Prepare(containEffectAddPoint.get(), 2);  // the multiplier's "+N" and a booster's
    if (HighItemsController* trail = OnPoolOthers<HighItemsController>()) trail->ResetAllItems();
    if (TerrainController* terrain = OnMainCamera<TerrainController>()) terrain->ResetTerrain();
    if (auto* follow = gameObject().GetComponent<CameraController>()) {
        follow->mesStartFollow = false;  // the menu animation has the camera until the next tap
        follow->CallStart();
    }
    if (auto* fog = gameObject().GetComponent<ChangeHeightFog>()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    CreateCharacters();
    // Has to stay last: with autoTapPlay set it goes straight into ClickPlayGame, which hides the
    // menu shown above and triggers the animator that was just put back to CameraMenu.
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    // StartMainGame schedules the hiding 5 seconds ahead. If a run ends after 3 seconds, that call
    // would still fire 2 seconds later and take the car off the home screen.
    CancelInvoke("HideCarPolice");
    SetActive(carPolice, true);
    if (auto* enemy = On<EnemyController>(createEnemyLeft))
        enemy->StandForMenu(pointStartEnemyLeft + engine::Vector3(0.0f, Modules::pointHeroTerrain, 0.0f));
    if (HeroController* hero = OnMainCharacter<HeroController>()) {
        // The runner stands where the track it restarted on has its ground.
        const engine::Vector3 p = hero->transform().position();
        hero->transform().SetPosition({0.0f, Modules::pointHeroTerrain + 0.0f, p.z});
        hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
        hero->DressForHome();
    }
    // After the wearables and their magnets: a flight steps after the scan that starts it, as
    // one added in the run would.
    MoveToMagnet::ReadyEveryCoin(engine());
}

// Runs at the end of each reset and either starts the next run by itself or schedules the rating
// offer, not both.
void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before the click, so the request counts for one reset and the following return
        // to the home screen waits for a real tap.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // The offer starts with a totalUseGame of 3, and only while clickRate is still 0.
    if (Modules::totalUseGame > 2 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

// The conditions are tested when the delay is over, not when it was set: in that second the player
// may have tapped to play or opened another page or dialog, and the offer is then dropped until
// another reset schedules it.
void PageMainGame::ShowRateBox() {
    if (HomeScreenUp() && Modules::pages.Shown(page_name::kHome) && CheckNoMessageShow()) ButtonRateClick();
}

// The tap to play hides the home screen while the status is still the menu's: from then on
// the camera swings into the run, and nothing may open over it.
bool PageMainGame::HomeScreenUp() const { return Modules::statusGame == StatusGame::menu && IsActive(containUIMenu); }

void PageMainGame::ButtonPlayClick() { ClickPlayGame(true); }

void PageMainGame::ClickPlayGame(bool playAudio) {
    // The status alone cannot stop a second tap, because it is still menu while the camera swings.
    // The running sequence and the animator's state are therefore checked as well.
    if (Modules::statusGame != StatusGame::menu || start_.running()) return;
    if (auto* animator = gameObject().GetComponent<engine::Animator>(); animator && animator->IsInState("CameraMenuToRun"))
        return;  // already swinging into the run
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriPlay");
    // The rating dialog is closed by hand because it is a root of its own and would not disappear
    // with containUIMenu.
    SetActive(Modules::pages.Root("rateBox"), false);
    SetActive(containUIMenu, false);
}

// Registered by name so that it can be called from outside the code path of the tap. The status
// test makes it work once per home screen: the first call leaves menu, and a repeated one returns
// here.
void PageMainGame::StartMainGame() {
    if (Modules::statusGame != StatusGame::menu) return;
    Modules::SetStatusGame(StatusGame::start);
    HeroController* hero = OnMainCharacter<HeroController>();
    // Without a runner there is nothing for the sequence to move, so the run's overlay opens
    // immediately and the status goes from start to play within this call.
    if (!hero) {
        EndStartSequence();
        return;
    }
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    Modules::RemoveModelUseItem(&hero->gameObject(), "Skis");
    if (TerrainController* terrain = OnMainCamera<TerrainController>(); terrain && terrain->poolTerrains)
        terrain->poolTerrains->PrepareGoalItems();  // the day's goals are settled by the tap
    // From here on Update drives the sequence frame by frame; the pursuer is passed as null when
    // the object has no EnemyController.
    start_.Begin(*hero, On<EnemyController>(createEnemyLeft));
    Invoke("HideCarPolice", 5.0f);
}

// Hands over from the start sequence to the run. It is reached from Update when the last step is
// done, and directly from StartMainGame when there is no runner.
void PageMainGame::EndStartSequence() {
    start_.Stop();
    // The runner is set exactly on the sequence's final place, so the last frame's step length
    // does not decide where the run begins. The place is read after Stop(), so Stop() must leave
    // it intact.
    if (HeroController* hero = OnMainCharacter<HeroController>()) hero->transform().SetPosition(start_.heroPlace());
    Modules::SetStatusGame(StatusGame::play);
    SetActive(containUIPlay, true);
    if (auto* pause = On<engine::Selectable>(buttonPause)) {
        // An online race cannot be paused. ButtonPauseGameClick makes the same test for the back
        // key, which does not pass through this button.
        pause->interactable = !Modules::startViewOnline;
        pause->Refresh();
    }
    Boosters().Show();
    if (HeroController* hero = OnMainCharacter<HeroController>()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (auto* enemy = On<EnemyController>(createEnemyLeft)) enemy->ReStart(false);
    // First look for a score to beat, one second into the run; CheckAvatarEnemy repeats itself
    // from there.
    Invoke("CheckAvatarEnemy", 1.0f);
    // ShowMissionsChallenge only switches panels on. Without this, a banner left from the previous
    // run would stay up when its list of goals is now empty.
    SetActive(panelMissions, false);
    SetActive(panelChallenge, false);
    // The guide and the goal banners exclude each other at this point: a guided run shows no
    // banners here. In an online race the guide is marked as done without being shown, and that
    // race gets no banners here either.
    if (Modules::gameGuide == "YES") {
        if (Modules::startViewOnline) {
            Modules::gameGuide = "NO";
        } else {
            Modules::SetAllowHoverbike(false);
            SetActive(panelGameGuide, true);
            Modules::SetGuideText(AllLanguages::playSwipeLeft);
            Modules::distanceEnemy = 2;
        }
    } else {
        ShowMissionsChallenge();
    }
}

void PageMainGame::HideRunOverlay() { SetActive(containUIPlay, false); }

void PageMainGame::Update() {
    // While time stands still, held touches are dropped so that a finger resting across a pause
    // does not become a swipe on resuming. Page changes are still reported, since dialogs open and
    // close during a pause.
    if (engine::Engine::Current()->time().timeScale == 0.0f) {
        touch_.Forget();
        ShowPageChange();
        return;
    }
    engine::Input& input = engine::Input::Current();
    // Decided now, before the dialogs have seen the key, acted on in LateUpdate, after them:
    // a dialog opened here would otherwise close again on the same press.
    backOpens_ = nullptr;
    // In a run the key leads to the pause dialog and on the home screen to the settings. During
    // the camera swing and the start sequence neither test holds and nothing is opened.
    if (input.backPressed() && CheckNoMessageShow()) {
        if (Modules::statusGame == StatusGame::play) backOpens_ = &PageMainGame::ButtonPauseGameClick;
        else if (HomeScreenUp()) backOpens_ = &PageMainGame::ButtonSettingClick;
    }
    // Stepped before the key commands and the page report, so in the frame where the sequence ends
    // both already see the status play, and the page changes from "start" to "run" without a
    // frame's delay.
    if (start_.running() && start_.Step(OnMainCharacter<HeroController>(), createEnemyLeft.get(), engine::Time::deltaTime()))
        EndStartSequence();
    // Desktop shortcuts (arrow keys, space) stand for swipes and the double tap.
    if (Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::start) GiveKeyCommands(input);
    ShowPageChange();
}

void PageMainGame::LateUpdate() {
    if (!backOpens_) return;
    // Taken out and cleared before the call. Update returns ahead of its own clearing while time
    // is stopped, so a pointer left here would open its dialog again on each frozen frame.
    auto open = backOpens_;
    backOpens_ = nullptr;
    (this->*open)();
}

// Cheap enough for each frame: it compares names and posts an event only when the name differs.
// The name is kept as an owned string, because the view belongs to the page table or an object
// whose name could go away before the next comparison.
void PageMainGame::ShowPageChange() {
    const std::string_view page = ActivePageName();
    if (page == lastPage_) return;
    lastPage_ = page;
    GameEvents::Post(event::PageOpened{lastPage_});
}

// --- touch input ----------------------------------------------------------------------------

void PageMainGame::InputButtonDown() {
    const engine::PointerEvent& e = engine::EventTrigger::current();
    // After a crash the offer to continue and the pages that follow take the taps.
    if (Modules::statusGame == StatusGame::over) return;
    // Paused: Update forgets presses only from the next frame, too late for one that moves now.
    if (engine::Engine::Current()->time().timeScale == 0.0f) return;
    touch_.Press(e);
}

// Hold and release reach touch_ without the tests made in InputButtonDown, so it also receives
// these events for a finger whose press was turned away there.
void PageMainGame::InputButtonStay() { touch_.Hold(engine::EventTrigger::current()); }
void PageMainGame::InputButtonUp() { touch_.Release(engine::EventTrigger::current()); }

// --- the run's overlay -----------------------------------------------------------------------

BoosterRow PageMainGame::Boosters() const { return {containButtonBuy.get(), panelShowBuyItems.get()}; }

void PageMainGame::RebuildBoosterButtons() {
    // Before the run there is nothing to rebuild: EndStartSequence shows the row with the counts
    // of that moment.
    if (Modules::statusGame == StatusGame::menu || Modules::statusGame == StatusGame::start) return;
    const bool allowHeadStart = Modules::allowUseHoverbike;  // a rebuild does not lock the head start
    Boosters().ShowAgain();
    Modules::SetAllowHoverbike(allowHeadStart);
}

// Waits for the list of scores to beat. With maxTime at 5, the calls at seconds 1 to 5 raise
// Runtime to 1 to 5 and schedule another; the call at second 6 makes it 6 and goes on with an
// empty list. A filled list ends the wait at once.
void PageMainGame::CheckAvatarEnemy() {
    if (Modules::fbHighScore.empty()) {
        ++Runtime;
        if (Runtime <= maxTime) {
            Invoke("CheckAvatarEnemy", 1.0f);
            return;
        }
    }
    // Set back on both ways out, so the next run gets its full number of attempts.
    Runtime = 0;
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    if (Modules::startViewOnline) {
        SetActive(panelViewEnemy, true);
    } else {
        SetActive(panelHighScoreNow, true);
    }
    // The default target, in force when fbHighScore is empty; the last line of the method replaces
    // it when there is an entry.
    Modules::totalScoreNow = static_cast<float>(Modules::totalScore);
    engine::GameObject* panel = panelHighScoreNow.get();
    engine::Image* avatar = nullptr;
    engine::Text* label = nullptr;
    if (panel) {
        if (engine::GameObject* a = Modules::GetChildGameObject(panel, "Avatar")) avatar = a->GetComponent<engine::Image>();
        if (engine::GameObject* t = Modules::GetChildGameObject(panel, "TextHighScore")) label = t->GetComponent<engine::Text>();
    }
    // With no one to beat, the panel shows the player's own picture and name if a picture is
    // present, and otherwise a neutral icon with a general caption. The target set above stays.
    if (Modules::fbHighScore.empty()) {
        if (Modules::fbMyAvatar) {
            if (avatar) avatar->sprite = Modules::fbMyAvatar;
            if (label) label->text = Upper(Modules::fbName);
        } else {
            if (avatar) avatar->sprite = Modules::iconAvatarNull;
            if (label) label->text = Row(AllLanguages::playHighScore);
        }
        return;
    }
    // The last entries of the three lists belong together as one opponent. Picture and name are
    // tested separately, since either list may be empty while a score exists. The picture comes
    // through a routine; name and score are set right away.
    if (avatar && !Modules::fbAvatarEnemy.empty()) StartRoutine(remote_image::LoadImage(Modules::fbAvatarEnemy.back(), avatar));
    if (label && !Modules::fbNameEnemy.empty()) label->text = Upper(Modules::fbNameEnemy.back());
    Modules::totalScoreNow = Modules::fbHighScore.back();
}

void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        // The values are refreshed before the panel is switched on, so it does not appear with old
        // figures. An empty list leaves its panel as it is.
        Modules::UpdateValueMissions();
        SetActive(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        SetActive(panelChallenge, true);
        // Only the challenge banner is timed; no hiding of the missions panel is scheduled here.
        Invoke("AudoHideChallenge", 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() { SetActive(panelChallenge, false); }
void PageMainGame::HideCarPolice() { SetActive(carPolice, false); }

void PageMainGame::EffectAddSkisKeys() {
    // Gains made during a run are not announced afterwards, because ResetGame takes the new totals
    // as already shown.
    if (Modules::statusGame != StatusGame::menu) return;
    SetLabel(textTotalCoin, std::to_string(Modules::totalCoin));
    ShowCountChange(Modules::totalSkis, oldValueSkis, parentSkis, "UpdateNewTotalSkis");
    ShowCountChange(Modules::totalKey, oldValueKeys, parentKey, "UpdateNewTotalKey");
}

// A gain pops up as "+N" over its pill and the count follows; a loss only updates the count.
void PageMainGame::ShowCountChange(int total, int& shown, const ObjectRef& effectAnchor, const char* updateCount) {
    // With 3 shown and a total of 5, "+2" pops up and the count is written 0.3 seconds later; with
    // a total of 2 only the count is written.
    if (total == shown) return;
    if (effectAnchor && total > shown)
        Modules::ShowPanelEffectAddPoint(total - shown, engine::Vector3(0.0f), effectAnchor.get(), 0.3f);
    // The call goes by name, so updateCount must be one of the methods listed in ZV_METHODS.
    Invoke(updateCount, 0.3f);
    // Stored now rather than when the delayed update runs, so the next poll does not announce the
    // same gain again.
    shown = total;
}

// Both delayed updates read the total when they fire, so a change within the 0.3 seconds is
// already in the text.
void PageMainGame::UpdateNewTotalSkis() { SetLabel(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { SetLabel(textKey, std::to_string(Modules::totalKey)); }
void PageMainGame::UpdateKeys() { SetLabel(textTotalKeySave, std::to_string(Modules::totalKey)); }
void PageMainGame::UpdateNeedKeys(int total) {
    SetLabel(textNeedKeys, Row(AllLanguages::playKeyNeed) + " " + std::to_string(total));
}

// The online result box is tested by its own reference, apart from the dialogs the page table
// reports.
bool PageMainGame::CheckNoMessageShow() const { return !Modules::pages.ShownDialog() && !IsActive(resultOnlineBox); }

// Asked every frame: a view of a name the table or the page holds, no copy.
std::string_view PageMainGame::ActivePageName() const {
    // The dialog on top wins; the table lists them from the topmost.
    if (std::optional<std::string_view> dialog = Modules::pages.ShownDialog()) return *dialog;
    if (IsActive(resultOnlineBox)) return resultOnlineBox->name;
    // The home page is passed over here because it says too little: the status below decides
    // whether the player sees the menu, the start or the run.
    if (std::optional<std::string_view> page = Modules::pages.ShownPage(); page && *page != page_name::kHome) return *page;
    switch (Modules::statusGame) {
    // The menu is hidden on the tap while the status is still menu, so the camera's swing already
    // counts as "start".
    case StatusGame::menu: return IsActive(containUIMenu) ? "home" : "start";
    case StatusGame::start: return "start";
    case StatusGame::play:
    case StatusGame::pause:
    case StatusGame::flyScene:
    case StatusGame::bonusEffect: return "run";  // the balloon's flight and the bonus road are the run's
    case StatusGame::over:
    case StatusGame::stop: return "gameOver";
    }
    return "gameOver";
}

void PageMainGame::ChangeAllLanguage() {
    const std::string a = dialog::FontA(), b = dialog::FontB();
    dialog::Show(textTapToPlay, Row(AllLanguages::menuTapToPlay), a);
    dialog::Show(textButMission, Row(AllLanguages::menuMissions), a);
    dialog::Show(textButChallenge, Row(AllLanguages::menuChallenge), a);
    dialog::Show(textButUpVideo, Row(AllLanguages::menuUpVideo), a);
    dialog::Show(textButTopRun, Row(AllLanguages::menuTopRun), a);
    dialog::Show(textButHero, Row(AllLanguages::menuHero), a);
    dialog::Show(textButShop, Row(AllLanguages::menuShop), a);
    dialog::Show(textButOnline, Row(AllLanguages::menuOnline), a);
    dialog::Show(textButApply, Row(AllLanguages::menuApply), a);
    dialog::Show(textButCancel, Row(AllLanguages::menuCancel), a);
    dialog::Show(textFindOpponents, Row(AllLanguages::menuFindOpponents), a);
    dialog::Show(textTitleBonusFirst, Row(AllLanguages::playBonusTitle), a);
    dialog::Show(textContentBonusFirst, Row(AllLanguages::playBonusContent), b);
    dialog::Show(textButtonBonusFirst, Row(AllLanguages::playBonusButton), a);
    dialog::Show(textNoteGetFree, Row(AllLanguages::menuGetFree), b);
    // Only the font is set, since the text carries a number and is written by UpdateNeedKeys. The
    // guide's text below is likewise left alone and gets just its font.
    if (textNeedKeys) textNeedKeys->font = a;
    if (panelGameGuide)
        if (engine::GameObject* guide = Modules::GetChildGameObject(panelGameGuide.get(), "TextGuide"))
            if (auto* text = guide->GetComponent<engine::Text>()) text->font = a;
    const std::string figures = AllLanguages::FiguresFont();
    for (const TextRef* label : {&textTotalCoin, &textTotalSkis, &textTotalKeys, &textSkis, &textKey, &textCoinPlay,
                                 &textScorePlay, &textXPointPlay, &textHighScore, &textTotalKeySave})
        if (*label) {
            (*label)->font = figures;
            (*label)->WarmUp("0123456789x+");  // a run's counters never wait for a new digit
        }
    TimerPanels::UseFiguresFont(figures);
    // The label sits in the template of the booster buttons, so the font and the prepared digits
    // are set there instead of on each button.
    if (engine::GameObject* number = panelShowBuyItems ? Modules::GetChildGameObject(panelShowBuyItems.get(), "Number") : nullptr)
        if (auto* label = number->GetComponent<engine::Text>()) {
            label->font = figures;
            label->WarmUp("0123456789");
        }
    EffectAddPoint::WarmUp(containEffectAddPoint.get());
    if (engine::GameObject* amount = panelBonus ? Modules::GetChildGameObject(panelBonus.get(), "Amount") : nullptr)
        if (auto* label = amount->GetComponent<engine::Text>()) label->WarmUp("x0123456789");  // a reward's count
}

void PageMainGame::ButtonStopRecord() {
    statusRecord = 0;
    if (auto* icon = On<engine::Image>(imgRecordIcon)) icon->color = colorRecordStop;
}

// --- buttons ---------------------------------------------------------------------------------

void PageMainGame::ButtonPauseGameClick() {
    // A crashed run is not paused: its end is the offer to continue and what follows.
    if (Modules::startViewOnline || Modules::statusGame == StatusGame::over) return;
    // The back key comes here directly, past the disabled button, which is why the online race is
    // refused above as well.
    dialogs_.OpenPause();
}

void PageMainGame::ButtonSettingClick() { dialogs_.OpenSettings(); }
void PageMainGame::ButtonRankingClick() { dialogs_.OpenPage(page_name::kAchievement, "the results and leaderboards page"); }
void PageMainGame::ButtonHeroClick() { dialogs_.OpenPage(page_name::kConstructHero, "the characters page"); }
void PageMainGame::ButtonShopClick() { dialogs_.OpenPage(page_name::kShop, "the shop"); }
void PageMainGame::ButtonOnlineClick() { dialogs_.ShowDialog("findOpponentsBox", "the online race"); }
void PageMainGame::ButtonSkisMenuClick() { dialogs_.ShowDialog("getSkisBox", "the free hoverboard offer"); }
void PageMainGame::ButtonKeyMenuClick() { dialogs_.ShowDialog("getKeysBox", "the free keys offer"); }
void PageMainGame::ButtonMissionsClick() {
    dialogs_.OpenGoalDialog("missionsBox", missionsController.get(), "the missions dialog");
}
void PageMainGame::ButtonChallengeClick() {
    dialogs_.OpenGoalDialog("challengeBox", challengeController.get(), "the challenge dialog");
}
void PageMainGame::ButtonRateClick() { dialogs_.ShowDialog("rateBox", "the rating dialog"); }

void PageMainGame::ButtonShareFacebook() {
    // When CheckReceivedFB() answers true the dialog is skipped and sharing starts directly; the
    // button sound is then played here.
    if (Modules::CheckReceivedFB()) {
        DialogOpener::ButtonSound();
        Modules::ClickShareFB();
        return;
    }
    dialogs_.ShowDialog("shareFBBox", "the share dialog");
}

void PageMainGame::ButtonInviteFacebook() {
    // With no coins left to offer for invitations, the button still clicks but opens nothing.
    if (Modules::coinMaxInvite < 1) return DialogOpener::ButtonSound();
    dialogs_.ShowDialog("inviteFBBox", "the invite dialog");
}

void PageMainGame::ButtonRecord() {
    // The first press goes from 0 to 1, and further presses alternate between 2 and 1. Only
    // ButtonStopRecord returns to 0; the icon has the start colour in state 1 alone.
    statusRecord = statusRecord == 1 ? 2 : 1;
    if (auto* icon = On<engine::Image>(imgRecordIcon)) icon->color = statusRecord == 1 ? colorRecordStart : colorRecordStop;
}

void PageMainGame::ButtonUploadVideo() {
    if (auto* button = On<engine::Selectable>(butShareVideo)) {
        button->interactable = false;
        button->Refresh();
    }
}
