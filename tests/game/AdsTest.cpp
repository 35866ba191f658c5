/*
 * Drives an ADSController against a scripted ad network, frame by frame, and checks what it
 * requests, shows, reloads and pays for. A typical test sets the network's behaviour, stores the
 * identifiers, stores the network name and runs a frame, and that frame creates the ads. Only then
 * does it ask for an ad. Results are read from the network's created list and its load and show
 * counts, from the controller's ready state, or from the recorded game events.
 */
#include "GameStateFixture.h"
#include "ScriptedAdNetwork.h"

#include "engine/core/GameObject.h"
#include "game/ads/ADSController.h"
#include "game/core/GameEvents.h"

#include <string>
#include <vector>

namespace {

class Ads : public GameStateTest {
protected:
    // The events are cleared first so that Happened reports this test alone. One network object
    // stands behind both names, so its counters hold whichever name a test picks.
    Ads() {
        GameEvents::Clear();
        controller = engine.CreateGameObject("Ads")->AddComponent<ADSController>();
        controller->networks = {{"google", network}, {"facebook", network}};
        Frame();
    }

    // Identifiers go in before the name, because the next frame requests the ads with whatever
    // identifiers are set by then. The "admob" pair serves the network named "google".
    void Configure(const std::string& name) {
        controller->StoreIdentifiers("admob", "g-inter", "g-reward");
        controller->StoreIdentifiers("facebook", "f-inter", "f-reward");
        controller->StoreNetwork(name);
        Frame();
    }

    // What happened to the ads of a kind since the test began.
    static std::vector<std::string> Happened(const std::string& kind) {
        std::vector<std::string> out;
        // A new reader starts from the oldest recorded event, so each call returns the whole
        // history and not just what is new.
        GameEventReader reader;
        for (const auto& e : reader.Take<event::AdHappened>())
            if (e.kind == kind) out.push_back(e.happened);
        return out;
    }

    // Initialised before the constructor body runs, which puts it into the controller's map.
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
    ADSController* controller = nullptr;
};

TEST_F(Ads, NothingIsRequestedUntilTheNetworkNameArrivesThenOnceOnItsFirstFrame) {
    controller->StoreIdentifiers("admob", "g-inter", "g-reward");
    Frame();
    EXPECT_TRUE(network->created.empty());
    EXPECT_EQ(ADSController::Instance, controller);
    controller->ShowInterstitial();  // nothing to show: ignored
    EXPECT_EQ(network->shows, 0);

    controller->StoreNetwork("google");
    EXPECT_TRUE(network->created.empty()) << "requested from the next frame";
    Frame();
    ASSERT_EQ(network->created.size(), 2u);
    EXPECT_EQ(network->created[0].identifier, "g-inter");
    EXPECT_EQ(network->created[1].identifier, "g-reward");
    // Further frames would raise the count above two if the request were repeated on every frame.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(network->created.size(), 2u) << "requested once";
    EXPECT_EQ(controller->temp, 1);
}

TEST_F(Ads, AnUnknownNetworkShowsNothing) {
    Configure("other");
    EXPECT_TRUE(network->created.empty());
    controller->ShowInterstitial();
    // Both flags start opposite to the expected result, so a callback that never runs cannot pass.
    bool heard = false, paid = true;
    controller->RequestRewardBasedVideo(true, [&](bool watched) { heard = true; paid = watched; });
    EXPECT_TRUE(heard);
    EXPECT_FALSE(paid);
}

TEST_F(Ads, TheNetworkNameBeforeTheIdentifiersRequestsWithTheIdentifiersSetThen) {
    controller->StoreIdentifiers("facebook", "f-inter", "");
    controller->StoreNetwork("facebook");
    Frame();
    // Comes a frame after the request, so the ads already created keep the old identifiers.
    controller->StoreIdentifiers("facebook", "late-inter", "late-reward");
    Frame();
    ASSERT_EQ(network->created.size(), 2u);
    EXPECT_EQ(network->created[0].identifier, "f-inter");
    EXPECT_EQ(network->created[1].identifier, "") << "the rewarded ad's identifier had not arrived";
    EXPECT_TRUE(controller->interstitial().Ready());
    EXPECT_FALSE(controller->rewarded().Ready());
}

TEST_F(Ads, GoogleWithEmptyIdentifiersFailsAndReloadsANewAdWithAGrowingCappedDelay) {
    controller->StoreNetwork("google");
    Frame();
    ASSERT_EQ(network->created.size(), 2u);
    EXPECT_EQ(network->loads, 2);
    // The retries of the interstitial, by the delay that passed before each new ad.
    std::vector<float> waits;
    float waited = 0.0f;
    std::size_t made = network->created.size();
    // The waited time restarts at each retry, so 1000 seconds limits a single gap and ends the
    // loop if retries stop coming.
    while (waits.size() < 8 && waited < 1000.0f) {
        Frame(0.1f);
        waited += 0.1f;
        if (network->created.size() > made) {
            for (std::size_t i = made; i < network->created.size(); ++i) EXPECT_EQ(network->created[i].identifier, "");
            // Both ads fail on the same clock: count a step once per pair.
            waits.push_back(waited);
            waited = 0.0f;
            made = network->created.size();
        }
    }
    // The delay doubles from 2 seconds; after 32 it would be 64, which the cap holds at 60.
    const std::vector<float> expected = {2, 4, 8, 16, 32, 60, 60, 60};
    ASSERT_EQ(waits.size(), expected.size());
    // Time moves in steps of 0.1 seconds, so a wait is only known to about one step.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 0.25f) << "retry " << i;
    EXPECT_FALSE(controller->interstitial().Ready());
    controller->ShowInterstitial();
    EXPECT_EQ(network->shows, 0);
}

TEST_F(Ads, AFailedLoadThatThenSucceedsStartsTheDelayAgain) {
    // The first two loads fail on configuring and the next two after 2 seconds; the pair made 4
    // seconds later succeeds, about 6 seconds in.
    network->failuresLeft = 4;  // both ads fail twice
    Configure("google");
    Advance(2.05f);
    EXPECT_FALSE(controller->interstitial().Ready());
    Advance(4.05f);
    EXPECT_TRUE(controller->interstitial().Ready());
    EXPECT_TRUE(controller->rewarded().Ready());
    EXPECT_EQ(controller->interstitial().retry().failures(), 0u);
}

TEST_F(Ads, OnFacebookTwoInterstitialRequestsInARowShowOneAndItIsLoadedAgainAfterClosing) {
    Configure("facebook");
    ASSERT_TRUE(controller->interstitial().Ready());
    controller->ShowInterstitial();
    Frame();
    controller->ShowInterstitial();
    Frame();
    EXPECT_EQ(network->shows, 1) << "the second is ignored";
    ScriptedAdNetwork::Unit* shown = network->Showing();
    ASSERT_TRUE(shown);
    // Taken before closing, so the difference counts only the reload.
    const int loads = network->loads;
    shown->Close(true);
    Frame();
    EXPECT_EQ(network->loads, loads + 1) << "loaded again";
    // Closing loads the existing ad again, whereas a failed load on google is retried with a new
    // one.
    EXPECT_EQ(network->created.size(), 2u) << "the same ad";
    EXPECT_TRUE(controller->interstitial().Ready());
    const std::vector<std::string> happened = Happened("interstitial");
    EXPECT_EQ(happened, (std::vector<std::string>{"requested", "loaded", "shown", "ignored", "closed", "requested", "loaded"}));
}

TEST_F(Ads, AnAdThatLoadsLateIsShownOnlyOnceLoaded) {
    network->loadFrames = 30;
    Configure("google");
    controller->ShowInterstitial();
    EXPECT_EQ(network->shows, 0);
    Frame();
    // Steps the network alone, without running game frames, until the load is done.
    for (int i = 0; i < 30; ++i) network->AdvanceAll();
    EXPECT_TRUE(controller->interstitial().Ready());
    controller->ShowInterstitial();
    Frame();
    EXPECT_EQ(network->shows, 1);
}

TEST_F(Ads, AnAdThatNeverLoadsIsNeverShownAndNotAskedAgain) {
    network->neverLoads = true;
    Configure("facebook");
    Advance(120.0f);
    // A load that neither succeeds nor fails starts no retry, so the count stays at one per ad
    // even after two minutes.
    EXPECT_EQ(network->loads, 2);
    controller->ShowInterstitial();
    controller->ShowRewardBasedVideo();
    EXPECT_EQ(network->shows, 0);
}

TEST_F(Ads, TheInterstitialNeverCoversARun) {
    Configure("google");
    for (StatusGame status : {StatusGame::start, StatusGame::play, StatusGame::flyScene, StatusGame::bonusEffect}) {
        Modules::statusGame = status;
        controller->ShowInterstitial();
        Frame();
    }
    // Asked for at the run's end, and the next run began in the same frame.
    Modules::statusGame = StatusGame::over;
    controller->ShowInterstitial();
    // The status counts when the frame ends, not just when the ad is asked for, so this change
    // stops the request made a line earlier.
    Modules::statusGame = StatusGame::play;
    Frame();
    EXPECT_EQ(network->shows, 0);
    Modules::statusGame = StatusGame::over;
    controller->ShowInterstitial();
    EXPECT_EQ(network->shows, 0) << "shown at the end of the frame";
    Frame();
    EXPECT_EQ(network->shows, 1);
}

TEST_F(Ads, TheInterstitialWaitsForTheDialogItWasAskedFromToCloseButNeverCoversOneThatTakesInput) {
    Configure("facebook");
    engine::GameObject* dialog = engine.CreateGameObject("mesSomething");
    // Registered with the pages so that its active state counts as an open dialog.
    Modules::pages.AddDialog("mesSomething", *dialog);
    // A dialog that closes a moment after the button asked for the ad.
    controller->ShowInterstitial();
    Advance(0.5f);
    EXPECT_EQ(network->shows, 0);
    dialog->SetActive(false);
    Frame();
    EXPECT_EQ(network->shows, 1);
    // Closed and given a frame to reload; otherwise the checks below could pass merely because no
    // ad was ready.
    network->Showing()->Close(false);
    Frame();
    // A dialog's button that leaves it open: the dialog waits for the player.
    dialog->SetActive(true);
    controller->ShowInterstitial();
    // Three seconds outlasts the wait: the request lapses, and closing the dialog afterwards shows
    // nothing.
    Advance(3.0f);
    dialog->SetActive(false);
    Advance(1.0f);
    EXPECT_EQ(network->shows, 1);
    // A button that opens a dialog.
    controller->ShowInterstitial();
    // Opening a dialog after the request drops it. It stays open for only 0.2 seconds, less than
    // the 0.5 waited through above, so elapsed time is not the cause.
    dialog->SetActive(true);
    Advance(0.2f);
    dialog->SetActive(false);
    Advance(1.0f);
    EXPECT_EQ(network->shows, 1);
}

TEST_F(Ads, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* network;
        bool toEnd;
    };
    for (const Case c : {Case{"google", true}, Case{"google", false}, Case{"facebook", true}, Case{"facebook", false}}) {
        SCOPED_TRACE(std::string(c.network) + (c.toEnd ? " to the end" : " closed early"));
        // Each case gets its own network and controller, so no ad or count carries over.
        auto fresh = std::make_shared<ScriptedAdNetwork>();
        auto* ads = engine.CreateGameObject("MoreAds")->AddComponent<ADSController>();
        ads->networks = {{c.network, fresh}};
        ads->StoreIdentifiers("admob", "g-inter", "g-reward");
        ads->StoreIdentifiers("facebook", "f-inter", "f-reward");
        ads->StoreNetwork(c.network);
        Frame();
        std::vector<bool> heard;
        ads->RequestRewardBasedVideo(true, [&](bool watched) { heard.push_back(watched); });
        EXPECT_TRUE(heard.empty()) << "not before it closes";
        // The video is up at once, with no frame in between, unlike the interstitial, which waits
        // for the end of the frame.
        ASSERT_TRUE(fresh->Showing());
        fresh->Showing()->Close(c.toEnd);
        // The callback runs within Close, exactly once, and carries whether the video was watched
        // to its end.
        EXPECT_EQ(heard, std::vector<bool>{c.toEnd});
        Frame();
        EXPECT_TRUE(ads->rewarded().Ready()) << "loaded again";
        engine::Destroy(&ads->gameObject());
        Frame();
    }
}

}  // namespace
