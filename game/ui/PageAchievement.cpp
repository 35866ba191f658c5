/*
 * Shows the score page, with the figures of the run just ended or the overall totals, and its four
 * ranking tabs. CallStart is the entry: it draws the local values, starts posting the score and
 * lets PostScoreWorld wait for statusPost before the three server lists are fetched. FetchList
 * fills each list as its answer arrives and applies the chosen tab again. The double-coin offer
 * runs beside this, with offerOpen_, runCoins_ and opening_ deciding whether a finished video
 * still pays. OnDisable stops the timers and brings the runner's look back.
 */
#include "game/ui/PageAchievement.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/online/RemoteImage.h"
#include "game/runner/HeroController.h"
#include "game/online/ScoreAnswers.h"
#include "game/online/ScoreService.h"
#include "game/startup/TextLoading.h"
#include "game/ui/DialogOpener.h"
#include "game/ui/DialogText.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/HomeReturn.h"
#include "game/ui/PageMainGame.h"

#include <cmath>

namespace {

// Rounds to the nearest whole number; under the default rounding mode halves go to the even one,
// so 2.5 gives "2" and 3.5 gives "4".
std::string Rounded(float value) { return std::to_string(std::llrint(static_cast<double>(value))); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Asks the page registry, not the object itself. Delayed work calls this to learn whether the page
// is still open.
bool PageAchievement::Shown() const { return Modules::pages.Shown(page_name::kAchievement); }

// --- opening -----------------------------------------------------------------------------------

void PageAchievement::CallStart() {
    ChangeAllLanguage();
    // A blink still pending from an earlier opening would go on beside the new one, and the two
    // would toggle against each other.
    CancelInvoke("BlinkDoubleCoin");
    // Numbers this opening. A video requested during opening 4 carries 4, and CallReward refuses
    // it once the page has been opened a fifth time.
    ++opening_;
    home_return::CoverHome();

    // Read once here and cleared further down, so the run's figures appear for one opening and the
    // next shows the totals, without the double-coin offer.
    const bool afterRun = Modules::showScorePlay;
    const float score = afterRun ? Modules::scorePlayer : Modules::totalScore;
    // Kept in a member because it is also the amount CallReward grants, even if
    // Modules::coinPlayer has changed by then.
    runCoins_ = afterRun ? Modules::coinPlayer : Modules::totalCoin;
    offerOpen_ = afterRun;
    if (doubleCoin) {
        doubleCoin->interactable = afterRun;
        doubleCoin->Refresh();
    }
    // Starts from the resting colours, so the first BlinkDoubleCoin always switches to the blink
    // colours.
    SetDoubleCoinColours(false);
    if (afterRun) BlinkDoubleCoin();

    if (textKey) textKey->text = std::to_string(Modules::totalKey);
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    CountUp(textHighScore, score);
    CountUp(textHighCoin, static_cast<float>(runCoins_));
    if (fbScore) fbScore->text = Rounded(Modules::totalScore);

    ShowHero(afterRun);
    Modules::showScorePlay = false;

    for (ScoreListView* view : {&listCountry, &listWorld, &listMultiplayer}) ShowLoadingUntilLoaded(*view);
    // No social network: the friends tab holds the player alone, and its note says why.
    SetActive(panelFBLogin, true);
    SetActive(panelLoadingA, false);
    PostScoreFacebook();
    GetBoardScoreFacebook();
    // The tab chosen last time is kept across openings.
    ShowTab(tab_);

    if (gameObject().activeInHierarchy()) {
        // The previous post is stopped first, so two of them do not run side by side on
        // statusPost.
        StopRoutine(post_);
        post_ = StartRoutine(score::PostScore(statusPost));
        PostScoreWorld();
    }
}

void PageAchievement::ChangeAllLanguage() {
    const std::string a = dialog::FontA(), b = dialog::FontB();
    dialog::Show(textPlay, dialog::Row(AllLanguages::menuPlay), a);
    dialog::Show(textScore, dialog::Row(AllLanguages::topScore), a);
    dialog::Show(textDoubleCoin, dialog::Row(AllLanguages::topDoubleCoin), a);
    dialog::Show(textTopFriend, dialog::Row(AllLanguages::topTopFriend), a);
    dialog::Show(textTopCountry, dialog::Row(AllLanguages::topTopCountry), a);
    dialog::Show(textTopWorld, dialog::Row(AllLanguages::topTopWorld), a);
    dialog::Show(textTopMultiplayer, dialog::Row(AllLanguages::topTopMultiplayer), a);
    dialog::Show(textLoginFB, dialog::Row(AllLanguages::topNoSocialNetwork), b);
    for (const TextRef* loading : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD}) {
        dialog::Show(*loading, dialog::Row(AllLanguages::topLoading), b);
        // TextLoading keeps its own base text, so that is replaced too; otherwise it would go on
        // from the old language.
        if (auto* dots = *loading ? (*loading)->GetComponent<TextLoading>() : nullptr)
            dots->originText = dialog::Row(AllLanguages::topLoading);
    }
    const std::string figures = AllLanguages::FiguresFont();
    for (const TextRef* label : {&textKey, &textCoin, &textHighScore, &textHighCoin, &fbScore, &fbIndex})
        if (*label) (*label)->font = figures;
    if (fbName) fbName->font = b;
}

// A label with an EffectUpScore counts up to the value; one without shows it straight away,
// rounded.
void PageAchievement::CountUp(const TextRef& label, float value) {
    if (!label) return;
    if (auto* effect = label->GetComponent<EffectUpScore>()) {
        effect->StartEffect(value);
    } else {
        label->text = Rounded(value);
    }
}

void PageAchievement::ShowHero(bool afterRun) {
    // The old hero goes before the checks below, so none is left over when there is no stage or
    // factory to make another.
    if (mainCharacter) engine::Destroy(mainCharacter.get());
    mainCharacter = nullptr;
    if (!stageHero || !makeShowHero) return;
    // The stage stands where the camera looks now: at the crash, or on the home screen.
    if (auto* camera = engine::GameObject::FindWithTag("MainCamera")) {
        stageHero->transform().SetPositionAndRotation(camera->transform().position(), camera->transform().rotation());
    }
    engine::GameObject* hero = makeShowHero(Modules::codeHeroUse, afterRun, stageHero.get());
    if (!hero) return;
    hero->transform().localPosition = pointShowHero;
    hero->transform().localScale = scaleShowHero;
    hero->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
    mainCharacter = hero;
    // Hidden only once the new hero exists: an early return above leaves the runner visible.
    // OnDisable undoes this.
    if (auto* runner = OnMainCharacter<HeroController>()) runner->HideLook(true);  // one character on screen
}

void PageAchievement::ShowLoadingUntilLoaded(ScoreListView& view) {
    if (!view.panelLoading) return;
    // A list built earlier stays on show while a new one is fetched; the loading panel is only for
    // a view that has none yet.
    const bool loading = !view.panelTop;
    view.panelLoading->SetActive(loading);
    if (!loading) return;
    if (auto* dots = view.panelLoading->GetComponent<TextLoading>()) dots->CallStart();
}

// --- friends -------------------------------------------------------------------------------------

void PageAchievement::PostScoreFacebook() {
    if (fbAvatar && Modules::fbMyAvatar) fbAvatar->sprite = Modules::fbMyAvatar;
    const std::string name = score::DisplayName(Modules::fbName);
    // The literal name "Null" is treated like an empty one, and both give the translated "no name"
    // text.
    if (fbName) fbName->text = name.empty() || name == "Null" ? dialog::Row(AllLanguages::topNoName) : name;
    if (fbScore) fbScore->text = Rounded(Modules::totalScore);
    if (fbIndex) fbIndex->text = "1";
}

void PageAchievement::GetBoardScoreFacebook() { SetActive(panelLoadingA, false); }

// --- the score server's lists ------------------------------------------------------------------

void PageAchievement::PostScoreWorld() {
    // Looks again every second until the post has reported, so the lists are asked for after the
    // player's own score was sent. OnDisable ends the wait.
    if (!statusPost) {
        Invoke("PostScoreWorld", 1.0f);
        return;
    }
    // The page may have closed during the wait, and then nothing is fetched.
    if (!Shown()) return;
    // The three requests run at the same time, so each needs its own view and its own answer
    // string.
    StartRoutine(FetchList(Modules::linkGetCountry, score::CountryListForm(), listCountry, answerCountry_));
    StartRoutine(FetchList(Modules::linkGet, score::ListForm(), listWorld, answerWorld_));
    StartRoutine(FetchList(Modules::linkGetDataMultiplayer, score::ListForm(), listMultiplayer, answerMultiplayer_));
}

// The link and the fields are taken by value because the routine goes on after its caller has
// returned. The view and the answer are references and must outlive it, which is why members are
// passed.
engine::Routine PageAchievement::FetchList(std::string link, engine::FormFields fields, ScoreListView& view,
                                           std::string& answer) {
    co_await score::Fetch(std::move(link), std::move(fields), answer);
    BuildScoreList(view, answer, [this, &view](const std::string& url, int slot, engine::Image* avatar) {
        // Rows are built even if the page has closed meanwhile, but avatars are only loaded while
        // it is shown.
        if (Shown() && avatar)
            StartRoutine(remote_image::LoadImage(url, engine::Ref<engine::Image>(avatar), &view.listAvatar, slot));
    });
    std::string().swap(answer);  // an answer may be large; the rows keep what they show
    ShowTab(tab_);                // a new panel starts shown: only the chosen tab stays so
}

// --- tabs ------------------------------------------------------------------------------------------

void PageAchievement::ButtonTopFacebookClick() { ChooseTab(Tab::friends); }
void PageAchievement::ButtonTopCountryClick() { ChooseTab(Tab::country); }
void PageAchievement::ButtonTopWorldClick() { ChooseTab(Tab::world); }
void PageAchievement::ButtonTopMultiplayerClick() { ChooseTab(Tab::multiplayer); }

void PageAchievement::ChooseTab(Tab tab) {
    // The server's tabs may show an interstitial first; the friends tab has none to wait for.
    if (tab == Tab::friends) {
        dialog::ButtonSound();
    } else {
        DialogOpener::ButtonSound();
    }
    ShowTab(tab);
}

void PageAchievement::ShowTab(Tab tab) {
    tab_ = tab;
    SetActive(parentListFriend, tab == Tab::friends);
    SetActive(listCountry.parentList, tab == Tab::country);
    SetActive(listWorld.parentList, tab == Tab::world);
    SetActive(listMultiplayer.parentList, tab == Tab::multiplayer);
    // The button's index is compared with the Tab value, so tabButtons must follow the order of
    // that enum.
    for (int i = 0; i < 4; ++i) {
        engine::Button* button = tabButtons[i].get();
        if (!button) continue;
        const bool on = i == static_cast<int>(tab);
        if (auto* image = button->GetComponent<engine::Image>()) image->color = on ? colorTabOn : colorTabOff;
        // The button's own normal colour is set along with the image, so that Refresh does not
        // bring back the old one.
        button->normalColor = on ? colorTabOn : colorTabOff;
        button->Refresh();
        if (engine::Text* caption = OnObject<engine::Text>(Modules::GetChildGameObject(&button->gameObject(), "Text")))
            caption->color = on ? colorTabTextOn : colorTabTextOff;
    }
}

// --- double coins ----------------------------------------------------------------------------------

void PageAchievement::DoubleCoins() {
    if (!offerOpen_) return;
    Modules::itemBonusViewAds = "DoubleCoins";
    auto* ads = FindPart<IRewardedAds>();
    if (!ads) return;
    // The video may outlast the page, so the callback tests this reference before using it and
    // carries the opening number by value.
    engine::Ref<PageAchievement> self(this);
    const std::uint64_t opening = opening_;
    ads->RequestRewardBasedVideo(true, [self, opening](bool watched) {
        if (self) self->CallReward(watched, opening);
    });
}

void PageAchievement::CallReward(bool obj, std::uint64_t opening) {
    // A video that ends after the page has closed, or was reopened, pays nothing; nor does a second one.
    if (!obj || !Shown() || opening != opening_ || !offerOpen_) return;
    // Closed before paying, so a second callback for the same opening stops at the check above.
    offerOpen_ = false;
    // Adds the run's coins once more: with runCoins_ at 120, another 120 are granted and the label
    // below counts up to 240.
    StockLedger::Grant(Stock::coins, runCoins_, "doubleCoins");
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    CountUp(textHighCoin, static_cast<float>(runCoins_ * 2));
    // BlinkDoubleCoin renews itself, so without this the spent button would go on blinking.
    CancelInvoke("BlinkDoubleCoin");
    SetDoubleCoinColours(false);
    if (doubleCoin) {
        doubleCoin->interactable = false;
        doubleCoin->Refresh();
    }
}

// Also records the blink state: BlinkDoubleCoin reads normalColor to tell which of the two looks
// is showing.
void PageAchievement::SetDoubleCoinColours(bool blinkOn) {
    if (!doubleCoin) return;
    const engine::Color body = blinkOn ? colorBlinkCoinB : colorBlinkCoinA;
    if (auto* image = doubleCoin->GetComponent<engine::Image>()) image->color = body;
    doubleCoin->normalColor = body;
    doubleCoin->Refresh();
    if (textDoubleCoin) textDoubleCoin->color = blinkOn ? colorBlinkTextB : colorBlinkTextA;
}

// Swaps the two looks and calls itself again after half a second, so a full cycle takes one
// second. It has no end of its own; CallStart, CallReward and OnDisable cancel it.
void PageAchievement::BlinkDoubleCoin() {
    SetDoubleCoinColours(!(doubleCoin && doubleCoin->normalColor == colorBlinkCoinB));
    Invoke("BlinkDoubleCoin", 0.5f);
}

// --- leaving ---------------------------------------------------------------------------------------

void PageAchievement::ButtonPlayClick() { home_return::GoHomeAndPlay(); }

void PageAchievement::ButtonGoHomeClick() {
    DialogOpener::ButtonSound();
    home_return::GoHome();
}

void PageAchievement::ButtonShopClick() {
    dialog::ButtonSound();
    Modules::pages.Open(page_name::kShop);
}

// After the home page has decided what the key does this frame (nothing, while this page covers it).
void PageAchievement::LateUpdate() {
    if (Shown() && engine::Input::Current().TakeBack()) ButtonGoHomeClick();
}

void PageAchievement::OnDisable() {
    // Without a name this drops every pending call, both the blink and the repeated
    // PostScoreWorld.
    CancelInvoke();
    if (auto* runner = OnMainCharacter<HeroController>()) runner->HideLook(false);
}
