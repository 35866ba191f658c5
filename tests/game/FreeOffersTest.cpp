// The free offers of the home screen on the real main scene: the "+" of each counter opens its
// dialog, the bar fills over the wait since the last claim, a watched video pays through the
// ledger, and the clock set back restarts the wait without taking anything.
#include "ButtonPress.h"
#include "MainSceneRunFixture.h"
#include "ScriptedRewardedAds.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/core/GameEvents.h"
#include "game/core/StockLedger.h"
#include "game/content/ui/InterfaceResources.h"
#include "game/economy/CooldownReward.h"
#include "HouseAd.h"
#include "game/ads/ADSController.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LocalDateTime;
using engine::TouchPhase;
using engine::Vector2;

const LocalDateTime kFirstLaunch{2026, 12, 31, 23, 59, 50};

LocalDateTime Plus(LocalDateTime t, int seconds) {
    // Only what the cases need: seconds across a minute, an hour and a year.
    int total = t.second + seconds;
    t.second = ((total % 60) + 60) % 60;
    int carry = (total - t.second) / 60;
    total = t.minute + carry;
    t.minute = ((total % 60) + 60) % 60;
    carry = (total - t.minute) / 60;
    total = t.hour + carry;
    t.hour = ((total % 24) + 24) % 24;
    carry = (total - t.hour) / 24;
    if (carry > 0) t = {t.year + 1, 1, 1, t.hour, t.minute, t.second};
    if (carry < 0) t = {t.year - 1, 12, 31, t.hour, t.minute, t.second};
    return t;
}

struct OfferCase {
    const char* dialog;
    Vector2 plus;  // where the "+" is drawn on the 480x800 screen, y downwards
    Stock stock;
    int leastPaid, mostPaid;
};
const OfferCase kOffers[] = {
    {"getKeysBox", {305.0f, 40.0f}, Stock::keys, 1, 1},
    {"getSkisBox", {440.0f, 40.0f}, Stock::boards, 1, 2},
};

engine::ManualClock gClock{kFirstLaunch};

}  // namespace

class FreeOffersTest : public MainSceneRunTest {
protected:
    FreeOffersTest() : MainSceneRunTest([] { engine::Clock::Install(&gClock); }) {
        logged = engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
        house_ad::Configure();
        events.Take<event::StockChanged>();
    }
    ~FreeOffersTest() override {
        engine::Log::SetSink(std::move(logged));
        engine::Input::Current().Reset();
        engine::Clock::Install(nullptr);
        gClock.Set(kFirstLaunch);
    }

    static engine::GameObject* Root(std::string_view name) { return Modules::pages.Root(name); }
    static CooldownReward& Offer(std::string_view name) { return *Root(name)->GetComponent<CooldownReward>(); }
    static std::string Status(std::string_view name) { return Offer(name).textStatus->text; }
    static float Bar(std::string_view name) { return Offer(name).runProgress->fillAmount; }

    void Step(float seconds = 1.0f / 60.0f) {
        engine::Input::Current().NewFrame();
        Frame(seconds);
    }
    // A finger's tap as a phone delivers it: down in one frame, up a few frames later.
    void Tap(Vector2 at) {
        engine::Input& input = engine::Input::Current();
        input.InjectTouch(TouchPhase::Began, at.x, at.y, 0);
        for (int i = 0; i < 4; ++i) Step();
        input.InjectTouch(TouchPhase::Ended, at.x, at.y, 0);
        Step();
    }
    void Open(const OfferCase& offer) {
        Tap(offer.plus);
        ASSERT_TRUE(Modules::pages.Shown(offer.dialog)) << "the + at " << offer.plus.x << "," << offer.plus.y;
    }
    void PressView(std::string_view dialog) {
        engine::Button* view = BoundTo(Root(dialog), "ButtonViewAdsClick");
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->Click());
        Step();
    }
    // The clock at `seconds` after the first launch's stamp, then `frames` seconds of frames.
    void At(int seconds, float frames = 0.0f) {
        gClock.Set(Plus(kFirstLaunch, seconds));
        Step();
        for (; frames > 1e-4f; frames -= 0.05f) Step(0.05f);
    }
    int Paid(Stock kind) {
        int paid = 0;
        for (const auto& change : events.Take<event::StockChanged>())
            if (change.kind == kind && change.delta > 0) paid += change.delta;
        return paid;
    }
    ScriptedRewardedAds* ScriptTheAds() {
        engine::Destroy(FindPart<ADSController>());
        Frame();
        return engine.CreateGameObject("Ads")->AddComponent<ScriptedRewardedAds>();
    }

    GameEventReader events{true};
    std::vector<std::string> lines;
    engine::Log::Sink logged;
};

TEST(FreeOfferClock, SecondsBetweenDatesAcrossMonthsYearsAndLeapDays) {
    struct Case {
        LocalDateTime from, to;
        std::int64_t seconds;
    } cases[] = {
        {{2026, 12, 31, 23, 59, 50}, {2027, 1, 1, 0, 0, 5}, 15},
        {{2028, 2, 28, 12, 0, 0}, {2028, 3, 1, 12, 0, 0}, 2 * 86400},  // 2028 is a leap year
        {{2027, 2, 28, 12, 0, 0}, {2027, 3, 1, 12, 0, 0}, 86400},
        {{2027, 1, 1, 0, 1, 0}, {2027, 1, 1, 0, 0, 0}, -60},
        {{2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SecondsBetween(c.from, c.to), c.seconds) << c.to.ToString();
}

TEST_F(FreeOffersTest, EachPlusOpensItsOfferWhoseBarFillsOverFifteenSecondsAndAClaimPaysAndRestartsIt) {
    for (const OfferCase& offer : kOffers) {
        SCOPED_TRACE(offer.dialog);
        gClock.Set(kFirstLaunch);
        Modules::SaveNewDateTime(Offer(offer.dialog).offer->stampPrefix);
        const int before = StockLedger::Held(offer.stock);
        Open(offer);

        At(7, 0.5f);  // 7.5 s after the stamp
        EXPECT_NEAR(Bar(offer.dialog), 0.5f, 0.02f);
        EXPECT_EQ(Status(offer.dialog), "Please wait!");
        EXPECT_EQ(Offer(offer.dialog).viewBody->sprite, Offer(offer.dialog).waitingBody);  // grey
        PressView(offer.dialog);  // too early: only the sound
        EXPECT_EQ(Paid(offer.stock), 0);
        EXPECT_EQ(Modules::LoadOldDateTime(Offer(offer.dialog).offer->stampPrefix), kFirstLaunch);

        At(15);
        EXPECT_FLOAT_EQ(Bar(offer.dialog), 1.0f);
        EXPECT_EQ(Status(offer.dialog), "Click view");
        EXPECT_EQ(Offer(offer.dialog).viewBody->sprite, Offer(offer.dialog).readyBody);
        PressView(offer.dialog);
        EXPECT_EQ(Paid(offer.stock), 0) << "nothing before the video has ended";
        ASSERT_TRUE(house_ad::Watch(true, [this] { Step(); }));
        const int paid = Paid(offer.stock);
        EXPECT_GE(paid, offer.leastPaid);
        EXPECT_LE(paid, offer.mostPaid);
        EXPECT_EQ(StockLedger::Held(offer.stock), before + paid);
        // The home counter shows the new count, and the wait starts again from the claim.
        EXPECT_EQ(Offer(offer.dialog).textNumMenu->text, std::to_string(before + paid));
        EXPECT_EQ(Modules::LoadOldDateTime(Offer(offer.dialog).offer->stampPrefix), Plus(kFirstLaunch, 15));
        EXPECT_LT(Bar(offer.dialog), 0.1f);
        EXPECT_EQ(Status(offer.dialog), "Please wait!");
        PressView(offer.dialog);
        EXPECT_EQ(Paid(offer.stock), 0);

        engine::Input::Current().InjectBack();  // the back key closes it
        Step();
        Advance(0.5f);
        EXPECT_FALSE(Modules::pages.Shown(offer.dialog));
    }
}

TEST_F(FreeOffersTest, AClaimRestartsTheWaitEvenUnwatchedAndAVideoEndingAfterTheDialogClosedPaysNothing) {
    ScriptedRewardedAds* ads = ScriptTheAds();
    const OfferCase& keys = kOffers[0];
    Open(keys);
    At(20);
    PressView(keys.dialog);
    ASSERT_EQ(ads->pending.size(), 1u);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), Plus(kFirstLaunch, 20));
    ads->pending[0](false);  // skipped: nothing, and the wait has restarted all the same
    EXPECT_EQ(Paid(Stock::keys), 0);
    EXPECT_EQ(Status(keys.dialog), "Please wait!");

    At(40);
    PressView(keys.dialog);
    ASSERT_EQ(ads->pending.size(), 2u);
    Offer(keys.dialog).ButtonCloseClick();
    Advance(0.5f);
    ads->pending[1](true);  // watched, but the dialog is gone
    EXPECT_EQ(Paid(Stock::keys), 0);

    // Nor when the dialog was closed and opened again meanwhile.
    Open(keys);
    At(60);
    PressView(keys.dialog);
    ASSERT_EQ(ads->pending.size(), 3u);
    Offer(keys.dialog).ButtonCloseClick();
    Advance(0.5f);
    Open(keys);
    ads->pending[2](true);
    EXPECT_EQ(Paid(Stock::keys), 0);
}

TEST_F(FreeOffersTest, TheClockSetBackKeepsWhatThePlayerHasAndRestartsTheWaitFromNow) {
    StockLedger::Grant(Stock::keys, 7, "test");
    events.Take<event::StockChanged>();
    const OfferCase& keys = kOffers[0];
    At(30);
    Modules::SaveNewDateTime("GetKey");  // claimed at +30 s
    At(-30);                             // a minute behind the stamp
    Open(keys);
    EXPECT_EQ(StockLedger::Held(Stock::keys), 7);
    EXPECT_EQ(Saved("SaveKey"), "7");
    EXPECT_TRUE(events.Take<event::StockChanged>().empty());
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), Plus(kFirstLaunch, -30));
    EXPECT_EQ(Status(keys.dialog), "Please wait!");
    EXPECT_LT(Bar(keys.dialog), 0.1f);
    // The wait runs from the moment the clock was found behind: nothing is gained by turning it back.
    At(-30 + 14);
    PressView(keys.dialog);
    EXPECT_EQ(Paid(Stock::keys), 0);
    At(-30 + 15);
    PressView(keys.dialog);
    ASSERT_TRUE(house_ad::Watch(true, [this] { Step(); }));
    EXPECT_EQ(Paid(Stock::keys), 1);
    EXPECT_EQ(StockLedger::Held(Stock::keys), 8);
}

TEST_F(FreeOffersTest, AFreeRewardsVideoClosedBeforeItsEndPaysNothing) {
    for (const OfferCase& offer : kOffers) {
        SCOPED_TRACE(offer.dialog);
        gClock.Set(kFirstLaunch);
        Modules::SaveNewDateTime(Offer(offer.dialog).offer->stampPrefix);
        Open(offer);
        At(15);
        PressView(offer.dialog);
        ASSERT_TRUE(house_ad::Watch(false, [this] { Step(); }));
        Advance(1.0f);
        EXPECT_EQ(Paid(offer.stock), 0);
        engine::Input::Current().InjectBack();
        Step();
        Advance(0.5f);
    }
}

TEST_F(FreeOffersTest, TheStatusFitsItsBoxInEveryLanguage) {
    ASSERT_TRUE(InterfaceFontsLoaded());
    for (const OfferCase& offer : kOffers) {
        Open(offer);
        for (int waited : {0, 100}) {
            At(waited);
            for (int language = 0; language < static_cast<int>(AllLanguages::listLangShort.size()); ++language) {
                Modules::indexLanguage = language;
                Offer(offer.dialog).StartShowMessage();
                Step();
                for (engine::Text* label : {Offer(offer.dialog).textStatus.get(), Offer(offer.dialog).textTitle.get(),
                                            Offer(offer.dialog).textInfo.get()}) {
                    EXPECT_EQ(label->lastLayout().missingGlyphs, 0) << label->text;
                    EXPECT_FALSE(label->lastLayout().overflow) << label->text;
                }
            }
        }
        Modules::indexLanguage = 0;
        Offer(offer.dialog).ButtonCloseClick();
        Advance(0.5f);
    }
}

// A finger aimed at a "+" lands a little off it: on its counter, between the two counters, just
// above or below. Each opens that counter's offer; none starts a run.
TEST_F(FreeOffersTest, AFingerNearACountersPlusOpensItsOfferAndStartsNoRun) {
    const struct {
        Vector2 at;
        const char* opens;
    } cases[] = {
        {{305.0f, 40.0f}, "getKeysBox"},  {{250.0f, 40.0f}, "getKeysBox"},  {{331.0f, 40.0f}, "getKeysBox"},
        {{305.0f, 68.0f}, "getKeysBox"},  {{305.0f, 8.0f}, "getKeysBox"},   {{440.0f, 40.0f}, "getSkisBox"},
        {{336.0f, 40.0f}, "getSkisBox"},  {{470.0f, 40.0f}, "getSkisBox"},  {{440.0f, 70.0f}, "getSkisBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Tap(c.at);
        EXPECT_TRUE(Modules::pages.Shown(c.opens));
        ASSERT_TRUE(FindPart<PageMainGame>()->containUIMenu->activeInHierarchy());  // no tap to play
        Offer(c.opens).ButtonCloseClick();
        Advance(0.5f);
        ASSERT_FALSE(Modules::pages.Shown(c.opens));
    }
}
