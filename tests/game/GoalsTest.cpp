// The day's mission and challenge: the records the score server sends, the dialogs that accept,
// cancel and offer them, the run's banners, and completion when the real runner takes the items
// of the real main scene. The server is a scripted one on 127.0.0.1.
#include "MainSceneRunFixture.h"
#include "engine/core/Transform.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/TrackSegments.h"
#include "game/content/models/Letters.h"
#include "game/content/models/Pickups.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneLookup.h"
#include "game/goals/ChallengeController.h"
#include "game/goals/GoalRecords.h"
#include "game/goals/MissionsController.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/ServerLinks.h"
#include "game/online/ServerRequest.h"
#include "game/runner/HeroController.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "tests/FakeHttpServer.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

using engine::GameObject;
using engine::Vector3;

namespace {

// Item kind 2 (a gem), five of them, for 500 coins.
const std::string kMission = "41;2026-12-24;2;5;0;500";
// Item kind 1, two of them, paying 3 of reward kind 1. Every field after the date differs from
// kMission, so a mix-up of the two records shows.
const std::string kOtherMission = "42;2026-12-24;1;2;1;3";
// CAT for 10 to 19 keys.
const std::string kChallenge = "17;2026-12-24;CAT;1;10,20";
// The upper end of a range is not drawn, so 1,2 can only give 1.
const std::string kOtherChallenge = "18;2026-12-24;DOG;2;1,2";

}  // namespace

// ---- the records ------------------------------------------------------------------------------

TEST(GoalRecords, OnlyRecordsEveryFieldOfWhichTheGameCanPlayAreRecords) {
    // The flag picks the parser, so both record formats share one table and one loop.
    struct Case {
        const char* record;
        bool mission;  // else a challenge
        bool playable;
    };
    // The second field is a plain "x" in the playable rows too: the parsers do not check the date.
    // Most other rows change a single thing in a playable record, so a wrong result points at one
    // rule.
    const Case cases[] = {
        {"41;x;3;5;0;500", true, true},
        {"41;x;7;1;4;1", true, true},       // the last item kind and the last reward kind
        {"41;x;3;5;0", true, false},        // 5 fields
        {"41;x;3;5;0;500;9", true, false},  // 7 fields
        {"41;x;8;5;0;500", true, false},    // no such item kind
        {"41;x;3;5;5;500", true, false},    // no such reward kind
        {"41;x;3;0;0;500", true, false},    // nothing to collect: it could never complete
        {"41;x;3;five;0;500", true, false},
        {"41;x;-3;5;0;500", true, false},
        {"41;x;3;5;0;+500", true, false},
        {"41;x;3; 5;0;500", true, false},
        {"41;x;3;5;0;99999999999", true, false},  // beyond an int
        {"null", true, false},
        {"", true, false},
        {"17;x;CAT;1;10,20", false, true},
        {"17;x;AA;4;7,7", false, true},        // a fixed amount
        {"17;x;CAT;1", false, false},          // 4 fields
        {"17;x;CAT;1;10,20;x", false, false},  // 6 fields
        {"17;x;;1;10,20", false, false},       // no word
        {"17;x;CAT;5;10,20", false, false},
        {"17;x;CAT;1;100", false, false},  // a range needs two ends
        {"17;x;CAT;1;10,20,30", false, false},
        {"17;x;CAT;1;a,20", false, false},
        {"17;x;CAT;1;20,10", false, false},
        {"17;x;CAT;1;,20", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The 8 is the number of item kinds the parser may accept, so kind 7 passes and kind 8 is
        // refused.
        const bool parsed =
            c.mission ? goals::ParseMission(c.record, 8).has_value() : goals::ParseChallenge(c.record).has_value();
        EXPECT_EQ(parsed, c.playable);
    }
    // Each field has a different value here, so two fields read in the wrong order could not go
    // unnoticed.
    const goals::MissionRecord mission = *goals::ParseMission("41;x;3;5;2;500", 8);
    EXPECT_EQ(mission.itemKind, 3);
    EXPECT_EQ(mission.count, 5);
    EXPECT_EQ(mission.rewardKind, 2);
    EXPECT_EQ(mission.amount, 500);
    const goals::ChallengeRecord challenge = *goals::ParseChallenge("17;x;CAT;1;10,20");
    EXPECT_EQ(challenge.word, "CAT");
    EXPECT_EQ(challenge.rewardKind, 1);
    EXPECT_EQ(challenge.minAmount, 10);
    EXPECT_EQ(challenge.maxAmount, 20);
}

// ---- the main scene against a scripted server -------------------------------------------------

// The server closes each connection after its answer: the game's client (shared by every test)
// keeps no connection open that would hold the server up when a test ends.
zvtest::FakeAnswer Answer(int status, std::string body) {
    return zvtest::FakeAnswer::Text(status, std::move(body)).With("Connection", "close");
}

// The server and the event reader exist before the scene wakes (its reset fetches at once).
class GoalServer {
protected:
    // The answers are in place before the scene's first reset asks for them. A test that wants
    // another answer calls On again for the same path before it triggers the next fetch.
    GoalServer() {
        server.On("/GetMissions.php", Answer(200, kMission));
        server.On("/GetChallenge.php", Answer(200, kChallenge));
        // The score post and the opponents of every reset, answered so no connection lingers.
        server.On("/PostScoreZorbavel.php", Answer(200, "Done"));
        server.On("/GetScoreCountryZorbavel.php", Answer(200, "null"));
    }
    zvtest::FakeHttpServer server;
    // Starts at the end of the queue, so events left by earlier tests are not counted, yet early
    // enough to catch what the first reset reports.
    GameEventReader goalEvents{true};
};

// GoalServer has to stay the first base. Bases are built in the order listed and destroyed in
// reverse, so the server is running when the scene's setup asks for its address and outlives the
// scene that talks to it.
class GoalsTest : public GoalServer, public MainSceneRunTest {
protected:
    // The setup first points the game at the scripted server and then runs the derived fixture's
    // earlierLaunch, which may therefore write saves or replace the links. The default is an empty
    // function, which must not be called, hence the check.
    explicit GoalsTest(const std::function<void()>& earlierLaunch = {})
        : MainSceneRunTest([this, earlierLaunch] {
              ComposeServerLinks(server.Url("/"));
              if (earlierLaunch) earlierLaunch();
          }) {}

    // The two goals, told apart where their fields, texts and pick-ups differ.
    struct Goal {
        const char* name;
        const char* path;
        const char* table;
        std::string record, other;
        // A reference to the game's own variable, not a copy: a Goal made before an accept or a
        // cancel shows the value after it. The same holds for old.
        std::string& use;
        std::string& old;
        bool& newToday;
        const char* saveKey;
        const char* saveOldKey;
        DailyGoalDialog* dialog;
        engine::GameObject* banner;
    };
    // The dialog and the banner are looked up at the time of the call, so the scene must already
    // be up, and the result is good only as long as that scene.
    Goal Missions() {
        return {"missions",
                "/GetMissions.php",
                "MissionsTarnix",
                kMission,
                kOtherMission,
                Modules::dataMissionsUse,
                Modules::dataMissionsOld,
                Modules::newMissions,
                "SaveDataMissions",
                "SaveDataMissionsOld",
                FindPart<PageMainGame>()->missionsController.get(),
                Modules::panelMissions.get()};
    }
    Goal Challenge() {
        return {"challenge",
                "/GetChallenge.php",
                "ChallengeTarnix",
                kChallenge,
                kOtherChallenge,
                Modules::dataChallengeUse,
                Modules::dataChallengeOld,
                Modules::newChallenge,
                "SaveDataChallenge",
                "SaveDataChallengeOld",
                FindPart<PageMainGame>()->challengeController.get(),
                Modules::panelChallenge.get()};
    }

    // What the goal's fetches reported since the last look (frames go by until one has).
    std::vector<std::string> Fetched(const std::string& goal) {
        // Frames run until this goal reports "none", "offered" or "accepted". States such as
        // "completed" and "cancelled" do not end the wait but are returned in order with the rest.
        // After ten seconds the list is returned as it stands, which may be empty.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto reported = [&] {
            // Take empties the reader for both goals at once, so the events are kept in pending.
            // Otherwise asking for the missions would lose what the challenge has reported.
            for (const event::DailyGoal& e : goalEvents.Take<event::DailyGoal>()) pending.push_back(e);
            return std::any_of(pending.begin(), pending.end(), [&](const event::DailyGoal& e) {
                return e.goal == goal && (e.state == "none" || e.state == "offered" || e.state == "accepted");
            });
        };
        while (!reported() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            // The exchange with the server takes real time while frames are simulated. The pause
            // keeps the loop from racing through frames before an answer can arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<std::string> states;
        for (const event::DailyGoal& e : pending)
            if (e.goal == goal) states.push_back(e.state);
        // Only this goal's events are removed; the other goal's wait for its own call.
        std::erase_if(pending, [&](const event::DailyGoal& e) { return e.goal == goal; });
        return states;
    }
    // Counts from the start of the test, so a case that looks for a new request compares with a
    // count taken earlier.
    int Requests(const char* path) const {
        int n = 0;
        for (const zvtest::FakeRequest& r : server.Requests()) n += r.path == path;
        return n;
    }

    // Back home from a run (or from home again): the reset before every run.
    void BackHome() {
        // The reset clears the progress of the last run, draws the challenge's reward again and,
        // for a goal with no accepted record, asks the server.
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
    // Hides the StartRun of the base fixture, so a plain call in these tests gets the halted
    // world. A failed ASSERT in here leaves only this helper; the calling test goes on.
    void StartRun() {
        MainSceneRunTest::StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Modules::speedGame = 0.0f;  // the world stands still: only what a case puts there comes by
    }

    static HeroController& Hero() { return *OnMainCharacter<HeroController>(); }
    // The segment handed to the model builders for the items a case places. The track must be
    // showing at least one, since front() needs a list that is not empty.
    static GameObject* FirstSegment() { return &OnMainCamera<TerrainController>()->listShowTerrain.front()->gameObject(); }

    // An item as the track builds it, set up for what is being collected now, `ahead` of the
    // runner in its lane (0: where the runner's body takes it at the next step).
    static ItemInformation* PlaceItem(TypeItems kind, float ahead = 0.0f) {
        const Vector3 at = Modules::mainCharacter->transform().position();
        // The star and the letter A are only something to start from. CallStart below puts in the
        // model the goal asks for and, for a challenge, the letter and index whose turn it is.
        GameObject* root = kind == TypeItems::missions
                               ? model::BuildMissionItem(model::MissionItem::Star, FirstSegment())
                               : model::BuildLetter('A', FirstSegment());
        root->transform().SetPosition({at.x, at.y + 1.5f, at.z + ahead});
        auto* item = root->AddComponent<ItemInformation>();
        // The kind, the mesh and the trigger are set before CallStart, which sets the item up
        // according to its kind.
        item->typeItem = kind;
        item->meshShow = Modules::GetChildGameObject(root, "Show");
        AddPickupTrigger(*root, kind);
        // With no goal of this kind to collect for, the item comes out inactive. Tests read that
        // from activeSelf.
        item->CallStart();
        return item;
    }
    // Moves the item without calling CallStart again, so it keeps the letter and index it was
    // given when placed. That is how a case gets an item set up for an earlier state of the goal.
    static void MoveToRunner(ItemInformation& item) {
        const Vector3 at = Modules::mainCharacter->transform().position();
        item.transform().SetPosition({at.x, at.y + 1.5f, at.z});
    }
    // The runner takes what a goal asks for, as many as it asks.
    void Complete(const Goal& goal) {
        // Wrapped in a string to compare the text; two const char pointers would compare
        // addresses.
        if (std::string(goal.name) == "missions") {
            // Starts from what is already taken, so a half-done mission gets only the missing
            // items. The hero's handler is called directly, with no item on the track and no
            // frames in between.
            for (int i = Modules::runItemMissions; i < Modules::totalItemMissions; ++i)
                Hero().RunFunctionItem(TypeItems::missions, 0.0f, false);
            return;
        }
        // The handler reads the index and the letter from the hero, so both are set before each
        // call. For CAT with nothing collected the calls are 0 with C, 1 with A and 2 with T.
        for (std::size_t i = Modules::listTextColect.size(); i < Modules::listTextRequire.size(); ++i) {
            Hero().indexChallenge = static_cast<int>(i);
            Hero().valueChallenge = Modules::listTextRequire[i];
            Hero().RunFunctionItem(TypeItems::challenge, 0.0f, false);
        }
    }

    static std::string ButtonText(const DailyGoalDialog& dialog) { return dialog.textApplyCancel->text; }
    // Not simply the opposite of ShowsNoContent: each checks both objects, so a dialog showing the
    // record and the "no content" text together, or neither, fails both.
    static bool ShowsRecord(const DailyGoalDialog& dialog) {
        return dialog.parentContent->activeSelf() && !dialog.textNoContent->gameObject().activeSelf();
    }
    static bool ShowsNoContent(const DailyGoalDialog& dialog) {
        return !dialog.parentContent->activeSelf() && dialog.textNoContent->gameObject().activeSelf();
    }
    // One button does both jobs: it cancels an accepted record and accepts an offered one, so two
    // calls with a fetch between them cancel and take again. Cases open the message box before
    // using it.
    static void ClickApplyCancel(const DailyGoalDialog& dialog) {
        GameObject* button = Modules::GetChildGameObject(dialog.messageBox.get(), "ButtonApplyCancel");
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
    }
    static const std::string& Cancel() { return AllLanguages::Now(AllLanguages::menuCancel); }
    static const std::string& Apply() { return AllLanguages::Now(AllLanguages::menuApply); }

    // The banner's letters in the order of the word. Inactive children of Content are left out, as
    // they are not part of the word on show.
    static std::vector<engine::Text*> Letters() {
        std::vector<engine::Text*> letters;
        GameObject* content = Modules::GetChildGameObject(Modules::panelChallenge.get(), "Content");
        for (engine::Transform* child : content->transform().children())
            if (child->gameObject().activeSelf()) letters.push_back(child->gameObject().GetComponent<engine::Text>());
        return letters;
    }

    // Events taken from the queue that Fetched has not yet returned, for either goal.
    std::vector<event::DailyGoal> pending;
};

TEST_F(GoalsTest, OnAFreshInstallTheFirstRunAlreadyHasTheDaysMissionAndChallenge) {
    // What a record may ask for: every mission item kind with its own picture and model, and
    // a model for every letter.
    ASSERT_EQ(Modules::listMissions.size(), model::MissionItemCatalogue().size());
    // A set keeps one entry per picture, so two kinds sharing an icon would make it smaller than
    // the list.
    std::set<const void*> icons;
    for (const ListMissionsClass& kind : Modules::listMissions) {
        ASSERT_TRUE(kind.icon);
        ASSERT_TRUE(kind.model);
        icons.insert(kind.icon.get());
    }
    EXPECT_EQ(icons.size(), Modules::listMissions.size());
    // Letters without a model are skipped, so the comparison fails on a missing model, a letter
    // listed twice or a wrong order.
    std::string alphabet;
    for (const ListChallengeClass& letter : Modules::listChallenge)
        if (letter.model) alphabet += letter.value;
    EXPECT_EQ(alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    for (Goal goal : {Missions(), Challenge()}) {
        SCOPED_TRACE(goal.name);
        // The first record offered after a launch is accepted without the player, so both states
        // arrive from one fetch.
        EXPECT_EQ(Fetched(goal.name), (std::vector<std::string>{"offered", "accepted"}));
        const std::vector<zvtest::FakeRequest> requests = server.Requests();
        auto asked = std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.path == goal.path; });
        ASSERT_NE(asked, requests.end());
        EXPECT_EQ(asked->method, "POST");
        // Compares the whole form, so a further field in the request would fail as well.
        EXPECT_EQ(asked->form, (zvtest::FakeFields{{"table", goal.table}}));
        EXPECT_EQ(goal.use, goal.record);
        EXPECT_EQ(Saved(goal.saveKey), goal.record);
        // The dialog holds it: the record, and the cancel button in its colour.
        EXPECT_TRUE(ShowsRecord(*goal.dialog));
        EXPECT_EQ(ButtonText(*goal.dialog), Cancel());
        EXPECT_EQ(goal.dialog->imageButApplyCancel->color, goal.dialog->colorCancel);
    }
    auto& missions = *FindPart<PageMainGame>()->missionsController;
    // kMission traced through the dialog: item kind 2 gives the third icon of listMissions, count
    // 5 gives "x5", reward kind 0 the first bonus icon and amount 500 "x500".
    EXPECT_EQ(missions.iconRequire->sprite, Modules::listMissions[2].icon);
    EXPECT_EQ(missions.numRequire->text, "x5");
    EXPECT_EQ(missions.iconResult->sprite, Modules::listIconBonus[0]);
    EXPECT_EQ(missions.numResult->text, "x500");
    EXPECT_EQ(FindPart<PageMainGame>()->challengeController->textValueText->text, "CAT");

    StartRun();
    ASSERT_TRUE(Modules::panelMissions->activeSelf());
    // The name occurs twice, one object inside the other. The text with the count sits on the
    // inner one, so the lookup is done in two steps.
    GameObject* count = Modules::GetChildGameObject(
        Modules::GetChildGameObject(Modules::panelMissions.get(), "TextMissions"), "TextMissions");
    EXPECT_EQ(count->GetComponent<engine::Text>()->text, "0/5");
    EXPECT_EQ(Modules::GetChildGameObject(Modules::panelMissions.get(), "IconMissions")
                  ->GetComponent<engine::Image>()
                  ->sprite,
              Modules::listMissions[2].icon);
    ASSERT_TRUE(Modules::panelChallenge->activeSelf());
    std::string word;
    for (engine::Text* letter : Letters()) word += letter->text;
    EXPECT_EQ(word, "CAT");
    Advance(2.1f);
    EXPECT_FALSE(Modules::panelChallenge->activeSelf());  // the word shows for a moment
    EXPECT_TRUE(Modules::panelMissions->activeSelf());    // the count stays
}

TEST_F(GoalsTest, TheRunnerCompletesTheMissionWithExactlyItsCountOfItemsAndOnce) {
    ASSERT_EQ(Fetched("missions").back(), "accepted");
    StartRun();
    const int coins = Modules::totalCoin;
    // A reader of its own, because Fetched empties goalEvents. It starts here, so it counts just
    // the completions of this run.
    GameEventReader completions{true};
    // With the world at a standstill, an item 40 ahead stays out of reach until MoveToRunner
    // brings it in.
    ItemInformation* setUpBefore = PlaceItem(TypeItems::missions, 40.0f);  // on the track as the fifth is taken
    ASSERT_TRUE(setUpBefore->gameObject().activeSelf());
    GameObject* count = Modules::GetChildGameObject(
        Modules::GetChildGameObject(Modules::panelMissions.get(), "TextMissions"), "TextMissions");
    for (int taken = 1; taken <= 5; ++taken) {
        SCOPED_TRACE(taken);
        ItemInformation* item = PlaceItem(TypeItems::missions);
        ASSERT_TRUE(item->gameObject().activeSelf());
        // It wears the mission's item, not the stand-in it was built with.
        ASSERT_TRUE(item->meshShow);
        EXPECT_EQ(item->meshShow->name, Modules::listMissions[2].model->name);
        // Long enough for the physics to let the runner's body take the item, so this goes through
        // the real pick-up and not through a direct call.
        Advance(0.3f);
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_EQ(Modules::runItemMissions, taken);
        // The fifth item is left out: taking it completes the mission in the same step, which
        // hides the banner, pays the coins and clears the save. Those results are checked after
        // the loop.
        if (taken < 5) {
            EXPECT_EQ(count->GetComponent<engine::Text>()->text, std::to_string(taken) + "/5");
            EXPECT_TRUE(Modules::panelMissions->activeSelf());
            EXPECT_EQ(Modules::totalCoin, coins);
            EXPECT_EQ(Saved("SaveDataMissions"), kMission);
        }
    }
    EXPECT_EQ(Modules::totalCoin, coins + 500);
    EXPECT_EQ(Saved("SaveCoin"), std::to_string(coins + 500));
    // Completion moves the record from the accepted save to the old one. The old one is what later
    // marks the same record as done.
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    EXPECT_EQ(Saved("SaveDataMissionsOld"), kMission);
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
    EXPECT_TRUE(Modules::panelBonus->activeSelf());  // the reward pops up

    // One more, set up while the mission was on: nothing. A new one no longer shows.
    MoveToRunner(*setUpBefore);
    // The late item is still picked up and disappears, but with the mission over it must neither
    // pay again nor change the saves.
    Advance(0.3f);
    EXPECT_FALSE(setUpBefore->gameObject().activeSelf());
    EXPECT_EQ(Modules::totalCoin, coins + 500);
    EXPECT_EQ(Saved("SaveDataMissionsOld"), kMission);
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
    EXPECT_FALSE(PlaceItem(TypeItems::missions, 40.0f)->gameObject().activeSelf());
    int completed = 0;
    for (const event::DailyGoal& e : completions.Take<event::DailyGoal>()) completed += e.state == "completed";
    EXPECT_EQ(completed, 1);
}

TEST_F(GoalsTest, ProgressNeverCarriesOverToTheNextRun) {
    ASSERT_EQ(Fetched("missions").back(), "accepted");
    ASSERT_EQ(Fetched("challenge").back(), "accepted");
    StartRun();
    // Four of five, and below one letter of three: both goals have progress that could carry over,
    // and neither is complete.
    for (int i = 0; i < 4; ++i) Hero().RunFunctionItem(TypeItems::missions, 0.0f, false);
    Hero().indexChallenge = 0;
    Hero().valueChallenge = "C";
    Hero().RunFunctionItem(TypeItems::challenge, 0.0f, false);
    ASSERT_EQ(Modules::runItemMissions, 4);
    ASSERT_EQ(Modules::listTextColect.size(), 1u);
    BackHome();
    StartRun();
    EXPECT_EQ(Modules::runItemMissions, 0);
    EXPECT_TRUE(Modules::listTextColect.empty());
    GameObject* count = Modules::GetChildGameObject(
        Modules::GetChildGameObject(Modules::panelMissions.get(), "TextMissions"), "TextMissions");
    EXPECT_EQ(count->GetComponent<engine::Text>()->text, "0/5");
    EXPECT_EQ(Modules::dataMissionsUse, kMission);  // still accepted, still the same
    EXPECT_EQ(Requests("/GetMissions.php"), 1);     // an accepted record needs no server
}

TEST_F(GoalsTest, OnceCompletedTheSameRecordIsDoneForTheDayAndAnotherIsOfferedNotTaken) {
    ASSERT_EQ(Fetched("missions").back(), "accepted");
    ASSERT_EQ(Fetched("challenge").back(), "accepted");
    StartRun();
    // Leaves a "completed" event for each goal unread. The first case below collects it together
    // with its own result.
    for (Goal goal : {Missions(), Challenge()}) Complete(goal);
    struct Case {
        const char* what;
        bool sameRecord;
        std::vector<std::string> reported;  // since the last case
    };
    // The order of the two cases matters. The same record comes first and finds the "completed"
    // events still waiting; the new record then reports "offered" alone.
    for (const Case& c :
         {Case{"the same record again", true, {"completed", "none"}}, Case{"a new record", false, {"offered"}}}) {
        for (Goal goal : {Missions(), Challenge()}) {
            SCOPED_TRACE(std::string(c.what) + ", " + goal.name);
            ASSERT_EQ(Saved(goal.saveOldKey), goal.record);
            // Set for both goals before BackHome, because the reset sends the requests at once.
            server.On(goal.path, Answer(200, c.sameRecord ? goal.record : goal.other));
        }
        BackHome();
        for (Goal goal : {Missions(), Challenge()}) {
            SCOPED_TRACE(std::string(c.what) + ", " + goal.name);
            EXPECT_EQ(Fetched(goal.name), c.reported);
            EXPECT_TRUE(goal.use.empty());  // offered, not accepted: the launch's first accept is done
            EXPECT_EQ(c.sameRecord ? ShowsNoContent(*goal.dialog) : ShowsRecord(*goal.dialog), true);
            EXPECT_EQ(ButtonText(*goal.dialog), Apply());
            EXPECT_EQ(goal.dialog->imageButApplyCancel->color, goal.dialog->colorApply);
        }
    }
    // The player takes the new one.
    FindPart<PageMainGame>()->ButtonMissionsClick();
    ASSERT_TRUE(Modules::pages.Root("missionsBox")->activeSelf());
    ClickApplyCancel(*Missions().dialog);
    EXPECT_EQ(Modules::dataMissionsUse, kOtherMission);
    EXPECT_EQ(Saved("SaveDataMissions"), kOtherMission);
    EXPECT_EQ(ButtonText(*Missions().dialog), Cancel());
    // kOtherMission asks for two items, so accepting it sets up the target without another reset.
    EXPECT_EQ(Modules::totalItemMissions, 2);
}

TEST_F(GoalsTest, CancelDropsTheRecordAndTheNextFetchOffersItWithTheApplyButton) {
    for (Goal goal : {Missions(), Challenge()}) {
        SCOPED_TRACE(goal.name);
        ASSERT_EQ(Fetched(goal.name).back(), "accepted");
        // Taken before the cancel, which sends a request of its own.
        const int asked = Requests(goal.path);
        goal.dialog->UpdateLanguage();
        goal.dialog->messageBox->SetActive(true);
        ClickApplyCancel(*goal.dialog);
        EXPECT_TRUE(goal.use.empty());
        EXPECT_EQ(Saved(goal.saveKey), "");
        EXPECT_EQ(ButtonText(*goal.dialog), Apply());
        // This fetch stops at "offered": the accept without the player happens once per launch and
        // has been used up by the first fetch.
        EXPECT_EQ(Fetched(goal.name), (std::vector<std::string>{"cancelled", "offered"}));
        EXPECT_EQ(Requests(goal.path), asked + 1);
        EXPECT_TRUE(ShowsRecord(*goal.dialog));
        EXPECT_TRUE(goal.use.empty());
        EXPECT_EQ(ButtonText(*goal.dialog), Apply());
        EXPECT_EQ(goal.dialog->imageButApplyCancel->color, goal.dialog->colorApply);
        // Apply takes it again; close keeps it.
        ClickApplyCancel(*goal.dialog);
        EXPECT_EQ(goal.use, goal.record);
        EXPECT_EQ(Saved(goal.saveKey), goal.record);
        EXPECT_EQ(ButtonText(*goal.dialog), Cancel());
        goal.dialog->ButtonCloseClick();
        Advance(1.0f);
        EXPECT_FALSE(goal.dialog->messageBox->activeSelf());
        EXPECT_EQ(goal.use, goal.record);
    }
}

TEST_F(GoalsTest, RecordsTheGameCannotPlayAndFailedFetchesAreNoGoal) {
    ASSERT_EQ(Fetched("missions").back(), "accepted");
    ASSERT_EQ(Fetched("challenge").back(), "accepted");
    struct Case {
        const char* what;
        zvtest::FakeAnswer missions, challenge;
    };
    // Each row feeds both goals at once. In the server error row the bodies are good records, so
    // the status code alone must turn them down. "Nothing today" may arrive as "null" or as an
    // empty body.
    const Case cases[] = {
        {"5 and 4 fields", Answer(200, "41;x;3;5;0"), Answer(200, "17;x;CAT;1")},
        {"7 and 6 fields", Answer(200, "41;x;3;5;0;500;1"), Answer(200, "17;x;CAT;1;10,20;1")},
        {"kinds outside the tables", Answer(200, "41;x;8;5;0;500"), Answer(200, "17;x;CAT;7;10,20")},
        {"a range that is no range", Answer(200, "41;x;3;5;0;lots"), Answer(200, "17;x;CAT;1;10")},
        {"nothing today", Answer(200, "null"), Answer(200, "")},
        {"a server error", Answer(500, kMission), Answer(503, kChallenge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.On("/GetMissions.php", c.missions);
        server.On("/GetChallenge.php", c.challenge);
        // Both goals hold an accepted record at the top of each case, so this click is a cancel.
        // The end of the loop restores that state for the next row.
        for (Goal goal : {Missions(), Challenge()}) {
            goal.dialog->messageBox->SetActive(true);
            ClickApplyCancel(*goal.dialog);  // cancel: fetch again
        }
        for (Goal goal : {Missions(), Challenge()}) {
            SCOPED_TRACE(goal.name);
            EXPECT_EQ(Fetched(goal.name), (std::vector<std::string>{"cancelled", "none"}));
            EXPECT_TRUE(ShowsNoContent(*goal.dialog));
            EXPECT_EQ(ButtonText(*goal.dialog), Apply());
            EXPECT_TRUE(goal.use.empty());
            // Apply on nothing only closes the dialog.
            ClickApplyCancel(*goal.dialog);
            EXPECT_TRUE(goal.use.empty());
            Advance(1.0f);
            EXPECT_FALSE(goal.dialog->messageBox->activeSelf());
        }
        // A run without goals shows neither banner, and items of both kinds come out inactive.
        StartRun();
        EXPECT_FALSE(Modules::panelMissions->activeSelf());
        EXPECT_FALSE(Modules::panelChallenge->activeSelf());
        EXPECT_FALSE(PlaceItem(TypeItems::missions, 40.0f)->gameObject().activeSelf());
        EXPECT_FALSE(PlaceItem(TypeItems::challenge, 40.0f)->gameObject().activeSelf());
        // Back to a good record for the next case, accepted by hand.
        server.On("/GetMissions.php", Answer(200, kMission));
        server.On("/GetChallenge.php", Answer(200, kChallenge));
        // With nothing accepted the reset asks again and gets the good records, which are only
        // offered at this point.
        BackHome();
        for (Goal goal : {Missions(), Challenge()}) {
            ASSERT_EQ(Fetched(goal.name).back(), "offered");
            goal.dialog->messageBox->SetActive(true);
            ClickApplyCancel(*goal.dialog);
            ASSERT_EQ(goal.use, goal.record);
            ASSERT_EQ(Fetched(goal.name), std::vector<std::string>{"accepted"});
        }
    }
}

TEST_F(GoalsTest, EachLetterCountsOnlyInItsTurnAndTheBannerColoursThoseCollected) {
    ASSERT_EQ(Fetched("challenge").back(), "accepted");
    // A word with a letter twice: each A counts in its own turn.
    server.On("/GetChallenge.php", Answer(200, "19;x;ABA;0;100,101"));
    // Cancel drops CAT and fetches the new word, which is then offered; the second click accepts
    // it.
    Challenge().dialog->messageBox->SetActive(true);
    ClickApplyCancel(*Challenge().dialog);
    ASSERT_EQ(Fetched("challenge").back(), "offered");
    ClickApplyCancel(*Challenge().dialog);
    ASSERT_EQ(Modules::dataChallengeUse, "19;x;ABA;0;100,101");
    StartRun();
    const int coins = Modules::totalCoin;
    // Yellow for a letter already collected, blue for one still to come.
    const engine::Color yellow{1.0f, 0.92f, 0.016f, 1.0f}, blue{0.0f, 0.156863f, 0.27451f, 1.0f};
    ItemInformation* staleA = PlaceItem(TypeItems::challenge, 40.0f);  // set up for the first A
    ASSERT_EQ(staleA->valueText, "A");
    ASSERT_EQ(staleA->indexText, 0);
    struct Step {
        const char* what;
        bool stale;  // the item set up for the first letter, taken later
        std::size_t collected;
    };
    // The stale copy is taken while B is due. It carries index 0, which is already collected, so
    // the count stays at 1.
    const Step steps[] = {
        {"first A", false, 1},
        {"the first A's second copy", true, 1},
        {"B", false, 2},
    };
    // A fresh item is placed in each turn, so it is given the letter due at that moment; the stale
    // one is only moved.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ItemInformation* item = s.stale ? staleA : PlaceItem(TypeItems::challenge);
        if (s.stale) MoveToRunner(*item);
        Advance(0.3f);
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_EQ(Modules::listTextColect.size(), s.collected);
        const std::vector<engine::Text*> letters = Letters();
        ASSERT_EQ(letters.size(), 3u);
        // The banner keeps the whole word, and only the first s.collected letters change colour.
        // After the first A the colours are yellow, blue, blue, although the last letter is an A
        // too.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(letters[i]->text, std::string(1, "ABA"[i]));
            EXPECT_EQ(letters[i]->color, i < s.collected ? yellow : blue) << i;
        }
    }
    EXPECT_EQ(Modules::listTextColect, (StringList{"A", "B"}));
    // With A and B collected, the next letter is the second A. Its index 2 tells it from the first
    // one, which had index 0.
    ItemInformation* lastA = PlaceItem(TypeItems::challenge);
    EXPECT_EQ(lastA->indexText, 2);
    Advance(0.3f);
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
    EXPECT_EQ(Saved("SaveDataChallenge"), "");
    EXPECT_EQ(Saved("SaveDataChallengeOld"), "19;x;ABA;0;100,101");
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_FALSE(Modules::panelChallenge->activeSelf());
    // Reward kind 0 pays coins, and the range 100,101 leaves 100 as the only amount.
    EXPECT_EQ(Modules::totalCoin, coins + 100);
}

TEST_F(GoalsTest, TheChallengeRewardIsDrawnAnewFromItsRangeBeforeEveryRun) {
    ASSERT_EQ(Fetched("challenge").back(), "accepted");
    // A wide range, so that repeated draws are very unlikely to agree by chance.
    server.On("/GetChallenge.php", Answer(200, "20;x;CAT;1;100,200"));
    Challenge().dialog->messageBox->SetActive(true);
    ClickApplyCancel(*Challenge().dialog);
    ASSERT_EQ(Fetched("challenge").back(), "offered");
    ClickApplyCancel(*Challenge().dialog);
    std::set<int> drawn;
    for (int run = 0; run < 30; ++run) {
        // The record stays accepted through these resets, so a changed amount comes from a new
        // draw and not from a new answer.
        BackHome();
        EXPECT_GE(Modules::totalBonusChallenge, 100);
        EXPECT_LT(Modules::totalBonusChallenge, 200);
        drawn.insert(Modules::totalBonusChallenge);
    }
    // One fixed amount would leave a single entry in the set. Thirty draws from a hundred values
    // give far more than five in practice.
    EXPECT_GT(drawn.size(), 5u);
    // What completion pays is this run's draw.
    StartRun();
    // Read after the run has started, so it is the amount this run will pay. Reward kind 1 pays
    // keys.
    const int keys = Modules::totalKey, amount = Modules::totalBonusChallenge;
    Complete(Challenge());
    EXPECT_EQ(Modules::totalKey, keys + amount);
}

TEST_F(GoalsTest, TheHomeScreenButtonsOpenTheDialogsInTheCurrentLanguageAndBackClosesThem) {
    ASSERT_EQ(Fetched("missions").back(), "accepted");
    ASSERT_EQ(Fetched("challenge").back(), "accepted");
    PageMainGame& page = *FindPart<PageMainGame>();
    // The member pointer lets one loop press both home screen buttons. The title is the whole
    // language row, indexed by the language under test.
    struct Case {
        const char* dialog;
        void (PageMainGame::*open)();
        const LangRow& title;
    };
    const Case cases[] = {{"missionsBox", &PageMainGame::ButtonMissionsClick, AllLanguages::menuMissions},
                          {"challengeBox", &PageMainGame::ButtonChallengeClick, AllLanguages::menuChallenge}};
    // Set before the dialogs open, since opening is what has to bring their texts into the current
    // language.
    Modules::indexLanguage = 2;  // French
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        (page.*c.open)();
        Frame();
        EXPECT_EQ(page.ActivePageName(), c.dialog);
        // The two controllers have different types, so one side is cast to the common base for the
        // conditional to have a single type.
        const DailyGoalDialog& dialog = std::string(c.dialog) == "missionsBox"
                                            ? static_cast<const DailyGoalDialog&>(*page.missionsController)
                                            : *page.challengeController;
        EXPECT_EQ(dialog.textTitle->text, c.title[2]);
        EXPECT_EQ(ButtonText(dialog), AllLanguages::menuCancel[2]);
        // The injected key needs NewFrame before the page can see it as pressed in the next Frame.
        engine::Input::Current().InjectBack();
        engine::Input::Current().NewFrame();
        Frame();
        engine::Input::Current().NewFrame();  // the press is over
        // Time for the dialog to close; only then is the home page the active one again.
        Advance(1.0f);
        EXPECT_EQ(page.ActivePageName(), "home");
    }
}

// An earlier launch accepted both; today the server cannot be reached.
class GoalsOfflineTest : public GoalsTest {
protected:
    GoalsOfflineTest()
        : GoalsTest([this] {
              // Runs after GoalsTest has set the scripted server's links and replaces them, so the
              // requests of this launch do not reach that server.
              ComposeServerLinks(down.Url("/"));
              // The save functions write what Modules holds at that moment, so each assignment
              // comes before its save.
              Modules::dataMissionsUse = kMission;
              Modules::SaveDataMissions();
              Modules::dataChallengeUse = kChallenge;
              Modules::SaveDataChallenge();
          }) {}
    zvtest::DownAddress down;
};

TEST_F(GoalsOfflineTest, AnAcceptedMissionAndChallengePlayWithoutTheServer) {
    Advance(0.5f);
    for (Goal goal : {Missions(), Challenge()}) {
        SCOPED_TRACE(goal.name);
        EXPECT_EQ(goal.use, goal.record);
        EXPECT_TRUE(ShowsRecord(*goal.dialog));
        EXPECT_EQ(ButtonText(*goal.dialog), Cancel());
    }
    StartRun();
    EXPECT_TRUE(Modules::panelMissions->activeSelf());
    EXPECT_TRUE(Modules::panelChallenge->activeSelf());
    const int coins = Modules::totalCoin, keys = Modules::totalKey;
    // The items are placed one at a time, each taken before the next is built, so every pick-up
    // counts towards the goal as it stands then.
    for (int i = 0; i < 5; ++i) {
        PlaceItem(TypeItems::missions);
        Advance(0.3f);
    }
    // Same for the letters: each item is set up for the letter then due, so three of them spell C,
    // A, T.
    for (int i = 0; i < 3; ++i) {
        PlaceItem(TypeItems::challenge);
        Advance(0.3f);
    }
    EXPECT_EQ(Modules::totalCoin, coins + 500);
    // The range 10,20 pays from 10 to 19 keys, so 20 more would already be wrong.
    EXPECT_GE(Modules::totalKey, keys + 10);
    EXPECT_LT(Modules::totalKey, keys + 20);
    EXPECT_EQ(Saved("SaveDataMissionsOld"), kMission);
    EXPECT_EQ(Saved("SaveDataChallengeOld"), kChallenge);
    // Nothing accepted now, and the server still away: the dialogs say so.
    BackHome();
    for (Goal goal : {Missions(), Challenge()}) {
        SCOPED_TRACE(goal.name);
        // "completed" is from the run just played. "none" is the failed fetch, which the reset
        // makes because no record is accepted any more.
        EXPECT_EQ(Fetched(goal.name), (std::vector<std::string>{"completed", "none"}));
        EXPECT_TRUE(ShowsNoContent(*goal.dialog));
    }
}

// An earlier version of the game left an accepted mission with an item kind this one lacks.
class GoalsUnplayableSaveTest : public GoalsTest {
protected:
    GoalsUnplayableSaveTest()
        : GoalsTest([] {
              // Well formed in every field, but item kind 99 is not in the game's table, so only
              // the check against the table can refuse it.
              Modules::dataMissionsUse = "40;2026-12-23;99;5;0;500";
              Modules::SaveDataMissions();
          }) {}
};

TEST_F(GoalsUnplayableSaveTest, AnAcceptedRecordTheGameCannotPlayIsDroppedForTodaysOne) {
    // The dropped record is not reported as "cancelled". The launch goes on as on a fresh install
    // and takes the server's record without the player.
    EXPECT_EQ(Fetched("missions"), (std::vector<std::string>{"offered", "accepted"}));
    EXPECT_EQ(Modules::dataMissionsUse, kMission);
    EXPECT_EQ(Saved("SaveDataMissions"), kMission);
}

// An earlier launch completed today's records; this launch is on that same day or a later one.
class GoalsAfterACompletionTest : public GoalsTest, public ::testing::WithParamInterface<bool> {
protected:
    GoalsAfterACompletionTest()
        : GoalsTest([] {
              // The game's own clock, so that "today" here is the same day the launch sees.
              const engine::LocalDateTime now = engine::Clock::Current().Now();
              const std::string today =
                  std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year);
              // With true the saved day is long past and the launch counts as a new day; with
              // false it is today's. GetParam is static, so the lambda can call it without
              // capturing the fixture.
              SaveLoadData::SaveData("SaveOldDay", GetParam() ? "23;12;2000" : today, true);
              // The same records the scripted server sends, so whether they are offered again
              // depends on the saved day alone.
              Modules::dataMissionsOld = kMission;
              Modules::SaveDataMissionsOld();
              Modules::dataChallengeOld = kChallenge;
              Modules::SaveDataChallengeOld();
          }) {}
};

TEST_P(GoalsAfterACompletionTest, ACompletedRecordComesBackOnlyOnANewDay) {
    const bool newDay = GetParam();
    for (Goal goal : {Missions(), Challenge()}) {
        SCOPED_TRACE(goal.name);
        // On a new day the old records no longer count as done: they are offered, and as the
        // launch's first they are also accepted. On the same day the fetch ends in "none".
        EXPECT_EQ(Fetched(goal.name), newDay ? (std::vector<std::string>{"offered", "accepted"})
                                             : (std::vector<std::string>{"none"}));
        EXPECT_EQ(goal.use, newDay ? goal.record : "");
        EXPECT_EQ(newDay ? ShowsRecord(*goal.dialog) : ShowsNoContent(*goal.dialog), true);
    }
}

// Bool() runs the test once with false and once with true; the function names those runs SameDay
// and NextDay in the test output.
INSTANTIATE_TEST_SUITE_P(Days, GoalsAfterACompletionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NextDay" : "SameDay"; });
