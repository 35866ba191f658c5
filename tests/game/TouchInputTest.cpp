// Fingers on the real main scene: through the interface to the page's swipes, the double tap,
// the back key and the home screen's buttons.
#include "GameStateFixture.h"

#include "engine/core/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTypes.h"
#include "game/track/TerrainCatalogue.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"

#include <string>
#include <vector>

using engine::TouchPhase;
using engine::Vector2;

class TouchInputTest : public GameStateTest {
protected:
    TouchInputTest() {
        engine::Input::Current().Reset();
        auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
        EXPECT_TRUE(load.catalogue) << load.error;
        if (load.catalogue) TerrainCatalogue::Current() = std::move(*load.catalogue);
        Modules::gameGuide = "NO";  // a returning player: no guide holding the lanes
        Modules::SaveGameGuide();
        RegisterGameScenes(engine);
        engine.LoadScene(kMainGameScene);
        Step();
        Step();
        // The middle of the sensitivity slider: the page's own 50 px thresholds.
        Modules::valueSensitivity = 50;
        Modules::UpdateValueSensitivity();
    }
    ~TouchInputTest() override {
        engine::Input::Current().Reset();
        TerrainCatalogue::Current() = saved;
    }

    engine::Input& input() { return engine::Input::Current(); }
    PageMainGame& page() { return *FindPart<PageMainGame>(); }
    HeroController& hero() { return *OnMainCharacter<HeroController>(); }

    // One frame with whatever was injected before it.
    void Step(float seconds = 1.0f / 60.0f) {
        input().NewFrame();
        Frame(seconds);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    void Touch(TouchPhase phase, Vector2 at, int finger = 0) { input().InjectTouch(phase, at.x, at.y, finger); }
    void Tap(Vector2 at) {
        Touch(TouchPhase::Began, at);
        Step();
        Touch(TouchPhase::Ended, at);
        Step();
    }
    // Press, one frame of holding, move, release: each its own frame as a phone delivers them.
    void Drag(Vector2 from, Vector2 to) {
        Touch(TouchPhase::Began, from);
        Step();
        Step();
        Touch(TouchPhase::Moved, to);
        Step();
        Touch(TouchPhase::Ended, to);
        Step();
    }
    void Back() {
        input().InjectBack();
        Step();
    }

    // The middle of a named box, in reference coordinates (y down).
    Vector2 CentreOf(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        EXPECT_TRUE(object && object->activeInHierarchy()) << name;
        if (!object) return {-1.0f, -1.0f};
        const engine::Rect r = object->GetComponent<engine::RectTransform>()->canvasRect();
        return ui.WindowFromCanvas((r.min + r.max) * 0.5f);
    }

    void StartRun() {
        page().ClickPlayGame(true);
        for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Step();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Steps(30);  // the runner settles into its stride
        events.Take<event::RunnerCommanded>();
    }

    // From wherever the last case left the game: home, then a fresh run.
    void NewRun() {
        if (Modules::statusGame != StatusGame::menu) {
            page().ResetGame();
            Steps(2);
        }
        StartRun();
    }

    std::vector<std::string> Commands() {
        std::vector<std::string> commands;
        for (const auto& c : events.Take<event::RunnerCommanded>()) commands.push_back(c.command);
        return commands;
    }

    engine::PhysicsWorld physics{engine};
    engine::UiSystem ui{engine};
    TerrainCatalogue saved = TerrainCatalogue::Current();
    GameEventReader events{true};
};

using Strings = std::vector<std::string>;
const Vector2 kMiddle{240.0f, 400.0f};

TEST_F(TouchInputTest, ADragMovesOnlyPastItsThresholdAndASquareDiagonalIsVertical) {
    ASSERT_EQ(page().minSwipeDistX, 50.0f);
    ASSERT_EQ(page().minSwipeDistY, 50.0f);
    struct Case {
        Vector2 by;  // finger travel, reference pixels, y down
        Strings commands;
        int lane;
        bool jumps, rolls;
    };
    const Case cases[] = {
        {{50.0f, 0.0f}, {}, 0, false, false},
        {{51.0f, 0.0f}, {"right"}, 1, false, false},
        {{-51.0f, 0.0f}, {"left"}, -1, false, false},
        {{0.0f, -50.0f}, {}, 0, false, false},
        {{0.0f, -51.0f}, {"up"}, 0, true, false},
        {{0.0f, 51.0f}, {"down"}, 0, false, true},
        {{51.0f, -51.0f}, {"up"}, 0, true, false},
        {{-51.0f, 51.0f}, {"down"}, 0, false, true},
        {{80.0f, 50.0f}, {"right"}, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag by " << c.by.x << ", " << c.by.y);
        NewRun();
        if (HasFatalFailure()) return;
        Drag(kMiddle, kMiddle + c.by);
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_EQ(hero().statusHero == StatusHero::jump, c.jumps);
        EXPECT_EQ(hero().isDown, c.rolls);
        Steps(40);
        EXPECT_EQ(hero().numberLaneOld, c.lane);
    }
}

TEST_F(TouchInputTest, OnePressMovesOnceHoweverFarItGoes) {
    StartRun();
    Touch(TouchPhase::Began, kMiddle);
    Step();
    for (float x = 270.0f; x <= 470.0f; x += 20.0f) {
        Touch(TouchPhase::Moved, {x, 400.0f});
        Step();
    }
    Steps(60);
    EXPECT_EQ(Commands(), Strings{"right"});
    EXPECT_EQ(hero().numberLaneOld, 1);
    Touch(TouchPhase::Ended, {470.0f, 400.0f});
    Step();
    Steps(30);

    Drag(kMiddle, {140.0f, 400.0f});
    Steps(60);
    EXPECT_EQ(Commands(), Strings{"left"});
    EXPECT_EQ(hero().numberLaneOld, 0);

    // A flick: the finger's last move and its lift arrive in the same frame.
    NewRun();  // before the middle lane's first obstacle
    Touch(TouchPhase::Began, kMiddle);
    Step();
    Touch(TouchPhase::Moved, kMiddle + Vector2(-90.0f, 0.0f));
    Touch(TouchPhase::Ended, kMiddle + Vector2(-90.0f, 0.0f));
    Step();
    Steps(60);
    EXPECT_EQ(Commands(), Strings{"left"});
    EXPECT_EQ(hero().numberLaneOld, -1);
}

TEST_F(TouchInputTest, EachFingerSwipesFromWhereItLandedAndARestingOneMovesNothing) {
    struct Event {
        TouchPhase phase;
        int finger;
        Vector2 at;
    };
    const Vector2 thumb = kMiddle, other{100.0f, 600.0f};
    struct Case {
        const char* what;
        std::vector<Event> events;  // each in a frame of its own
        Strings commands;
    };
    const Case cases[] = {
        {"a second finger lands and lifts while the first rests",
         {{TouchPhase::Began, 0, thumb},
          {TouchPhase::Began, 1, other},
          {TouchPhase::Ended, 1, other},
          {TouchPhase::Ended, 0, thumb}},
         {}},
        {"the second finger swipes on its own",
         {{TouchPhase::Began, 0, thumb},
          {TouchPhase::Began, 1, other},
          {TouchPhase::Moved, 1, other + Vector2(90.0f, 0.0f)},
          {TouchPhase::Ended, 1, other + Vector2(90.0f, 0.0f)},
          {TouchPhase::Ended, 0, thumb}},
         {"right"}},
        {"the first finger still swipes from where it landed",
         {{TouchPhase::Began, 0, thumb},
          {TouchPhase::Began, 1, other},
          {TouchPhase::Moved, 0, thumb + Vector2(-90.0f, 0.0f)},
          {TouchPhase::Ended, 0, thumb + Vector2(-90.0f, 0.0f)},
          {TouchPhase::Ended, 1, other}},
         {"left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        if (HasFatalFailure()) return;
        for (const Event& e : c.events) {
            input().InjectTouch(e.phase, e.at.x, e.at.y, e.finger);
            Step();
            Step();
        }
        EXPECT_EQ(Commands(), c.commands);
    }
}

TEST_F(TouchInputTest, TwoQuickNearTapsAskForTheHoverboardAndSlowOnesDoNot) {
    struct Case {
        const char* what;
        bool firstSwipes, secondSwipes;
        float apart;  // seconds between the presses
        Strings commands;
    };
    const Vector2 left{-90.0f, 0.0f};
    const Case cases[] = {
        {"two taps", false, false, 0.2f, {"hoverboard"}},
        {"two slow taps", false, false, 0.3f, {}},
        {"a swipe, then a tap", true, false, 0.2f, {"left"}},
        {"two quick swipes", true, true, 0.2f, {"left", "left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        if (HasFatalFailure()) return;
        if (c.firstSwipes) {
            Drag(kMiddle, kMiddle + left);
            Advance(c.apart - 4.0f / 60.0f);
        } else {
            Tap(kMiddle);
            Advance(c.apart - 2.0f / 60.0f);
        }
        const Vector2 second = kMiddle + Vector2(5.0f, 0.0f);
        if (c.secondSwipes)
            Drag(second, second + left);
        else
            Tap(second);
        EXPECT_EQ(Commands(), c.commands);
    }
}

TEST_F(TouchInputTest, APauseForgetsThePressAndTheFirstTap) {
    StartRun();
    // Held through a pause, dragged after it.
    Touch(TouchPhase::Began, kMiddle);
    Steps(2);
    engine.time().timeScale = 0.0f;
    Steps(10);
    engine.time().timeScale = 1.0f;
    Step();
    Touch(TouchPhase::Moved, kMiddle + Vector2(120.0f, 0.0f));
    Step();
    Touch(TouchPhase::Ended, kMiddle + Vector2(120.0f, 0.0f));
    Step();
    EXPECT_EQ(Commands(), Strings{});

    // Pressed and dragged within one frame of the pause.
    engine.time().timeScale = 0.0f;
    Touch(TouchPhase::Began, kMiddle);
    Touch(TouchPhase::Moved, kMiddle + Vector2(120.0f, 0.0f));
    Step();
    Touch(TouchPhase::Ended, kMiddle + Vector2(120.0f, 0.0f));
    Step();
    engine.time().timeScale = 1.0f;
    Steps(40);
    EXPECT_EQ(Commands(), Strings{});
    EXPECT_EQ(hero().numberLaneOld, 0);

    // A tap, the pause button at once, the resume countdown, and a tap on the same spot: two
    // taps seconds apart, not a double tap.
    Tap(kMiddle);
    Tap(CentreOf("ButtonPause"));
    ASSERT_EQ(page().ActivePageName(), "mesPauseGame");
    Back();
    for (int frame = 0; frame < 60 * 10 && engine.time().timeScale == 0.0f; ++frame) Step();
    ASSERT_EQ(engine.time().timeScale, 1.0f);
    ASSERT_TRUE(page().CheckNoMessageShow()) << page().ActivePageName();
    Tap(kMiddle);
    EXPECT_EQ(Commands(), Strings{});
}

TEST_F(TouchInputTest, BackOpensPauseInARunButNothingOverADialogOrDuringTheStart) {
    // Settings from home: back closes it by its own handling and opens nothing else.
    ASSERT_EQ(page().ActivePageName(), "home");
    Tap(CentreOf("ButtonSetting"));
    ASSERT_EQ(page().ActivePageName(), "mesSetting");
    Back();
    Steps(120);
    EXPECT_TRUE(page().CheckNoMessageShow()) << page().ActivePageName();
    EXPECT_EQ(page().ActivePageName(), "home");

    // Back on home opens settings, which stays open.
    Back();
    Steps(60);
    EXPECT_EQ(page().ActivePageName(), "mesSetting");
    Back();
    Steps(120);
    ASSERT_EQ(page().ActivePageName(), "home");

    // The rating dialog closes on back by itself; the page must not open settings instead.
    Tap(CentreOf("ButtonRate"));
    ASSERT_EQ(page().ActivePageName(), "rateBox");
    Back();
    Steps(30);
    EXPECT_EQ(page().ActivePageName(), "home");
    EXPECT_FALSE(Modules::pages.Root("mesSetting")->activeInHierarchy());

    // During the start sequence: nothing.
    page().ClickPlayGame(true);
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::start; ++frame) Step();
    ASSERT_EQ(Modules::statusGame, StatusGame::start);
    Back();
    EXPECT_EQ(page().ActivePageName(), "start");
    EXPECT_TRUE(page().CheckNoMessageShow());

    // In play it pauses; back over the pause is the dialog's, not the page's.
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Step();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Back();
    Steps(60);
    EXPECT_EQ(page().ActivePageName(), "mesPauseGame");
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    Back();
    Steps(30);
    EXPECT_FALSE(Modules::pages.Root("mesSetting")->activeInHierarchy());
    EXPECT_NE(page().ActivePageName(), "mesPauseGame");
}

TEST_F(TouchInputTest, ButtonsKeepTheirTapsFromTheRunner) {
    // A home button on top of the tap to play: its dialog, no run.
    Tap(CentreOf("ButtonSetting"));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    Steps(120);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(page().ActivePageName(), "mesSetting");
    Back();
    Steps(120);

    // The pause button in a run: a drag off it moves nothing, two quick taps ask for no hoverboard.
    StartRun();
    const Vector2 pause = CentreOf("ButtonPause");
    Touch(TouchPhase::Began, pause);
    Step();
    Touch(TouchPhase::Moved, pause + Vector2(0.0f, 80.0f));
    Step();
    Touch(TouchPhase::Ended, pause + Vector2(0.0f, 80.0f));
    Step();
    EXPECT_EQ(Commands(), Strings{});
    EXPECT_EQ(hero().statusHero, StatusHero::run);
    EXPECT_FALSE(hero().isDown);
    EXPECT_EQ(page().ActivePageName(), "run");  // released off the button: no click either
    Steps(20);
    Tap(pause);
    Tap(pause);
    EXPECT_EQ(page().ActivePageName(), "mesPauseGame");
    EXPECT_EQ(Commands(), Strings{});
}

TEST_F(TouchInputTest, ATapOnTheHomeScreensEmptyAreaStartsTheRun) {
    ASSERT_EQ(page().ActivePageName(), "home");
    events.Take<event::PageOpened>();
    Tap(kMiddle);
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Step();
    Step();
    std::vector<StatusGame> statuses;
    Strings pages, commands;
    events.Read([&](const GameEvent& e) {
        if (const auto* s = std::get_if<event::StatusChanged>(&e.data)) statuses.push_back(s->to);
        if (const auto* p = std::get_if<event::PageOpened>(&e.data)) pages.push_back(p->page);
        if (const auto* c = std::get_if<event::RunnerCommanded>(&e.data)) commands.push_back(c->command);
    });
    EXPECT_EQ(statuses, (std::vector<StatusGame>{StatusGame::start, StatusGame::play}));
    EXPECT_EQ(pages, (Strings{"start", "run"}));
    EXPECT_EQ(commands, Strings{});
}

TEST_F(TouchInputTest, EachFingerSwipesFromItsOwnPress) {
    StartRun();
    // The first finger rests; a second lands well to its right and rests too: no move.
    Touch(TouchPhase::Began, kMiddle, 0);
    Steps(3);
    Touch(TouchPhase::Began, kMiddle + Vector2(150.0f, 0.0f), 1);
    Steps(10);
    EXPECT_EQ(Commands(), Strings{});
    // The second drags left, back towards the first: its own swipe, once.
    Touch(TouchPhase::Moved, kMiddle + Vector2(80.0f, 0.0f), 1);
    Steps(3);
    EXPECT_EQ(Commands(), Strings{"left"});
    // The first, still resting, lifts where it landed: nothing. A later press of it drags down.
    Touch(TouchPhase::Ended, kMiddle, 0);
    Steps(40);
    EXPECT_EQ(Commands(), Strings{});
    EXPECT_EQ(hero().numberLaneOld, -1);
    Touch(TouchPhase::Ended, kMiddle + Vector2(80.0f, 0.0f), 1);
    Step();
    Drag(kMiddle + Vector2(0.0f, -200.0f), kMiddle + Vector2(0.0f, -120.0f));
    EXPECT_EQ(Commands(), Strings{"down"});
}

TEST_F(TouchInputTest, KeysGiveTheSameLoggedCommandsAsFingers) {
    StartRun();
    input().InjectSwipe(engine::SwipeDirection::Right);
    Step();
    Steps(40);
    EXPECT_EQ(Commands(), Strings{"right"});
    EXPECT_EQ(hero().numberLaneOld, 1);
    input().InjectSwipe(engine::SwipeDirection::Up);
    input().InjectDoubleTap();
    Step();
    EXPECT_EQ(Commands(), (Strings{"up", "hoverboard"}));
    EXPECT_EQ(hero().statusHero, StatusHero::jump);
}

// Every direction, from a finger and from its key, gives the same logged command and moves the
// runner the same way.
TEST_F(TouchInputTest, AFingerAndAKeyGiveTheSameCommandInEveryDirection) {
    struct Case {
        engine::SwipeDirection key;
        Vector2 drag;  // reference pixels, y down
        const char* command;
        int lane;
        bool jumps, rolls;
    };
    const Case cases[] = {
        {engine::SwipeDirection::Left, {-80.0f, 0.0f}, "left", -1, false, false},
        {engine::SwipeDirection::Right, {80.0f, 0.0f}, "right", 1, false, false},
        {engine::SwipeDirection::Up, {0.0f, -80.0f}, "up", 0, true, false},
        {engine::SwipeDirection::Down, {0.0f, 80.0f}, "down", 0, false, true},
    };
    for (const Case& c : cases) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.command << (byKey ? " by key" : " by finger"));
            NewRun();
            if (HasFatalFailure()) return;
            if (byKey) {
                input().InjectSwipe(c.key);
                Step();
            } else {
                Drag(kMiddle, kMiddle + c.drag);
            }
            EXPECT_EQ(Commands(), Strings{c.command});
            EXPECT_EQ(hero().statusHero == StatusHero::jump, c.jumps);
            EXPECT_EQ(hero().isDown, c.rolls);
            Steps(40);
            EXPECT_EQ(hero().numberLaneOld, c.lane);
        }
    }
}
