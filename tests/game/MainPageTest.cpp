// The home screen, its way into a run and the run's overlay on the real main scene: what opens
// when, what the settings change at once, and where the parts stand and how they look.
#include "MainSceneRunFixture.h"

#include "engine/platform/Input.h"
#include "engine/render/WorldBend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/RunnerBot.h"
#include "game/content/ui/InterfaceResources.h"
#include "game/content/ui/UiArt.h"
#include "game/content/ui/UiKit.h"
#include "game/economy/ButtonItemBuy.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/MessageSetting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainPageTest : public MainSceneRunTest {
protected:
    explicit MainPageTest(const std::function<void()>& beforeLoad = {}) : MainSceneRunTest(beforeLoad) {}

    PageMainGame& page() { return *FindPart<PageMainGame>(); }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    // One frame with whatever was injected before it.
    void Step() {
        engine::Input::Current().NewFrame();
        Frame();
    }
    // A run steered by the bot (which keeps its hands off the boosters).
    void StartSteeredRun() {
        StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        auto* bot = engine.CreateGameObject("RunnerBot")->AddComponent<RunnerBot>();
        bot->useHeadStarts = false;
    }
    static engine::Rect CanvasRectOf(const engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->canvasRect();
    }
    // The middle of the screen, from 25 % to 85 % of its height down, where the runner, the lanes
    // ahead and the swipes are (canvas units, y up).
    bool OverTheLanes(const engine::Rect& r) const {
        const float height = ui.canvasSize().y;
        return r.min.y < 0.75f * height && r.max.y > 0.15f * height;
    }
};

// The player's third launch, never asked yet for a rating.
class ThirdLaunchTest : public MainPageTest {
protected:
    ThirdLaunchTest() : MainPageTest([this] { store->SetInt("SaveTotalUseGame", 2); }) {}
};

}  // namespace

TEST_F(ThirdLaunchTest, TheRatingPromptOpensOnTheHomeScreen) {
    ASSERT_EQ(Modules::totalUseGame, 3);
    // What the page shows its 3-D extras in (the shadows, the idle animations) is shared.
    ASSERT_TRUE(Modules::pages.Shown(page_name::kHome));
    EXPECT_FALSE(Shown(Modules::pages.Root("rateBox")));
    Advance(1.5f);
    EXPECT_TRUE(Shown(Modules::pages.Root("rateBox")));
}

TEST_F(MainPageTest, TheBackKeyDuringTheSwingIntoARunOpensNothing) {
    // Pressed on the home screen it opens the settings; after the tap, at any moment of the
    // camera's swing, nothing: the run starts without a dialog over it.
    const struct {
        const char* what;
        bool tap;
        int framesAfterTap;
    } cases[] = {
        {"on the home screen", false, 0},
        {"in the tap's frame", true, 0},
        {"mid-swing", true, 30},
        {"as the swing ends", true, 64},
    };
    for (const auto& c : cases) {
        if (Modules::statusGame != StatusGame::menu) page().ResetGame();
        if (Shown(Modules::pages.Root("mesSetting"))) Modules::pages.Root("mesSetting")->SetActive(false);
        Step();
        if (c.tap) page().ClickPlayGame(true);
        for (int i = 0; i < c.framesAfterTap; ++i) Step();
        engine::Input::Current().InjectBack();
        Step();
        Step();
        EXPECT_EQ(Shown(Modules::pages.Root("mesSetting")), !c.tap) << c.what;
        if (!c.tap) continue;
        for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Step();
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << c.what;
        EXPECT_EQ(engine.time().timeScale, 1.0f) << c.what;
    }
}

TEST_F(MainPageTest, TheCurvedWorldSettingBendsOrFlattensTheWorldAtOnce) {
    ASSERT_EQ(Modules::curvedWorld, 1);
    ASSERT_TRUE(engine::WorldBend::Current());
    auto* setting = Modules::pages.Root("mesSetting")->GetComponent<MessageSetting>();
    setting->ButtonCurvedWorld();
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_FALSE(engine::WorldBend::Current());
    setting->ButtonCurvedWorld();
    EXPECT_EQ(Modules::curvedWorld, 1);
    EXPECT_TRUE(engine::WorldBend::Current());
}

TEST_F(MainPageTest, TheGuidesLinesKeepTheBodySizeInEveryLanguage) {
    ASSERT_TRUE(InterfaceFontsLoaded());
    page().containUIPlay->SetActive(true);
    page().panelGameGuide->SetActive(true);
    auto* label = Modules::GetChildGameObject(page().panelGameGuide.get(), "TextGuide")->GetComponent<engine::Text>();
    for (int language = 0; language < kLanguageCount; ++language) {
        Modules::indexLanguage = language;
        page().ChangeAllLanguage();
        for (const LangRow* line :
             {&AllLanguages::playSwipeLeft, &AllLanguages::playSwipeRight, &AllLanguages::playSwipeUp,
              &AllLanguages::playSwipeDown, &AllLanguages::playUseHoverboard, &AllLanguages::playUseHoverbike,
              &AllLanguages::playBeginMove}) {
            label->text = (*line)[static_cast<std::size_t>(language)];
            Frame();
            EXPECT_GE(label->lastLayout().usedSize, ui::size::kBody)
                << AllLanguages::listLangShort[static_cast<std::size_t>(language)] << ": \"" << label->text << "\"";
            EXPECT_FALSE(label->lastLayout().overflow)
                << label->text << ": " << label->lastLayout().extent.x << " x " << label->lastLayout().extent.y;
        }
    }
}

// The guide's arrow turns to point the way of each swipe: it turns where it stands, in its box.
TEST_F(MainPageTest, TheGuidesArrowTurnsInPlace) {
    page().containUIPlay->SetActive(true);
    page().panelGameGuide->SetActive(true);
    engine::GameObject* arrow = Modules::GetChildGameObject(page().panelGameGuide.get(), "ArrowGuide");
    ASSERT_TRUE(arrow);
    auto centreAt = [&](float degrees) {
        arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
        Frame();
        const engine::Rect r = CanvasRectOf(*arrow);
        return (r.min + r.max) * 0.5f;
    };
    const engine::Vector2 left = centreAt(0.0f);
    const engine::Rect guide = CanvasRectOf(*page().panelGameGuide);
    for (float degrees : {90.0f, 180.0f, 270.0f}) {  // down, right, up
        const engine::Vector2 centre = centreAt(degrees);
        EXPECT_NEAR(centre.x, left.x, 0.5f) << degrees;
        EXPECT_NEAR(centre.y, left.y, 0.5f) << degrees;
        const engine::Rect r = CanvasRectOf(*arrow);
        EXPECT_TRUE(r.min.x >= guide.min.x && r.max.x <= guide.max.x && r.min.y >= guide.min.y &&
                    r.max.y <= guide.max.y)
            << degrees << ": the arrow leaves the guide's box";
    }
}

TEST_F(MainPageTest, NothingOfTheRunsOverlayCoversTheLanes) {
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 1;
    StartSteeredRun();
    Advance(0.5f);
    // Every part the run can show at its start, at its widest: a five-letter word and a score
    // to beat.
    PageMainGame& p = page();
    Modules::listTextRequire = {"J", "U", "M", "P", "S"};
    Modules::UpdateValueChallenge();
    for (const ObjectRef* part : {&p.panelMissions, &p.panelChallenge, &p.panelHighScoreNow}) (*part)->SetActive(true);
    std::vector<engine::GameObject*> parts = {p.panelMissions.get(), p.panelChallenge.get(), p.panelHighScoreNow.get()};
    for (engine::Transform* booster : p.containButtonBuy->transform().children())
        parts.push_back(&booster->gameObject());
    ASSERT_EQ(parts.size(), 5u);  // both boosters are offered
    Frame();
    // A goal's reward pops up at the bottom too (the boosters are offered in the first seconds only).
    p.panelBonus->SetActive(true);
    Frame();
    EXPECT_FALSE(OverTheLanes(CanvasRectOf(*p.panelBonus))) << "the reward pop-up";
    for (engine::GameObject* part : parts) {
        EXPECT_FALSE(OverTheLanes(CanvasRectOf(*part))) << part->name;
        // and they do not cover each other
        for (engine::GameObject* other : parts) {
            if (other == part) continue;
            EXPECT_TRUE(CanvasRectOf(*part).Intersect(CanvasRectOf(*other)).empty())
                << part->name << " / " << other->name;
        }
    }
}

TEST_F(MainPageTest, TheBoostersFadeAfterTheFirstSecondsUnlessTheGuideWaitsForThem) {
    const struct {
        const char* what;
        bool guide;
        float seconds;
        bool offered;
    } cases[] = {
        {"at the start", false, 1.0f, true},
        {"after the first seconds", false, 7.0f, false},
        {"the guide waits for the head start", true, 7.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (Modules::statusGame != StatusGame::menu) page().ResetGame();
        Modules::totalHeadStart = 1;
        StartSteeredRun();
        Modules::gameGuide = c.guide ? "YES" : "NO";
        Advance(c.seconds);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        engine::GameObject* row = page().containButtonBuy.get();
        engine::GameObject* headStart = Modules::GetChildGameObject(row, "headStart");
        ASSERT_TRUE(headStart);
        const auto* group = row->GetComponent<engine::CanvasGroup>();
        ASSERT_TRUE(group);
        EXPECT_EQ(headStart->activeInHierarchy() && group->alpha > 0.0f && group->blocksRaycasts, c.offered);
        // A finger there reaches the lanes once they are gone.
        const engine::GameObject* under = ui.Raycast(CanvasRectOf(*headStart).center());
        EXPECT_EQ(under && under->transform().IsChildOf(headStart->transform()), c.offered);
        Modules::gameGuide = "NO";
        engine.DestroyImmediate(engine::GameObject::Find("RunnerBot"));
    }
}

// The guide's last step is the head start: a second after it is taken the guide goes and the
// page offers the day's mission, which the booster button reaches through the page's seam.
TEST_F(MainPageTest, TakingTheGuidesHeadStartEndsTheGuideAndOffersTheMission) {
    if (Modules::statusGame != StatusGame::menu) page().ResetGame();
    Modules::totalHeadStart = 1;
    StartSteeredRun();
    Modules::gameGuide = "YES";
    Modules::stepGuide = 5;
    Modules::allowUseHoverbike = true;
    Modules::dataMissionsUse = "40;2026-12-23;99;5;0;500";
    Advance(1.0f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    engine::GameObject* headStart = Modules::GetChildGameObject(page().containButtonBuy.get(), "headStart");
    ASSERT_TRUE(headStart);
    ASSERT_TRUE(Modules::panelGameGuide);
    Modules::panelGameGuide->SetActive(true);
    page().panelMissions->SetActive(false);
    headStart->GetComponent<ButtonItemBuy>()->ClickButton();
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_FALSE(page().panelMissions->activeSelf());  // not before the guide has gone
    Advance(1.2f);
    EXPECT_FALSE(Modules::panelGameGuide->activeSelf());
    EXPECT_TRUE(page().panelMissions->activeSelf());
    Modules::dataMissionsUse = "";
    engine.DestroyImmediate(engine::GameObject::Find("RunnerBot"));
}

TEST_F(MainPageTest, ThePlusButtonsAreBigEnoughForAThumb) {
    for (const char* pill : {"KeysPill", "BoardsPill"}) {
        engine::GameObject* plus = Modules::GetChildGameObject(engine::GameObject::Find(pill), "Plus");
        ASSERT_TRUE(plus) << pill;
        const engine::Rect r = CanvasRectOf(*plus);
        EXPECT_GE(r.width(), 44.0f) << pill;
        EXPECT_GE(r.height(), 44.0f) << pill;
    }
}

TEST_F(MainPageTest, TheUnusableShareVideoButtonIsGrey) {
    // The body as drawn: its picture's middle pixel under its tint. The page's atlas keeps no
    // pixels: they are the asset's.
    const auto baked = UiArt::LoadBaked();
    ASSERT_NE(baked, nullptr);
    auto drawn = [&](const engine::Image& body) {
        const engine::Sprite& sprite = *body.sprite;
        const engine::Texture& texture = *baked->GetTexture();
        const engine::Vector2 uv = (sprite.uvMin + sprite.uvMax) * 0.5f;
        const int x = static_cast<int>(uv.x * texture.width), y = static_cast<int>(uv.y * texture.height);
        const std::uint8_t* pixel = &texture.pixels[(static_cast<std::size_t>(y) * texture.width + x) * 4];
        return engine::Vector3(pixel[0], pixel[1], pixel[2]) / 255.0f *
               engine::Vector3(body.color.r, body.color.g, body.color.b);
    };
    auto saturation = [](engine::Vector3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    Modules::pages.Root("mesPauseGame")->SetActive(true);
    engine::GameObject* video = Modules::GetChildGameObject(Modules::pages.Root("mesPauseGame"), "ButtonUpVideo");
    engine::GameObject* home = Modules::GetChildGameObject(Modules::pages.Root("mesPauseGame"), "ButtonHome");
    ASSERT_TRUE(video && home);
    ASSERT_FALSE(video->GetComponent<engine::Selectable>()->interactable);
    const engine::Vector3 usable = drawn(*home->GetComponent<engine::Image>());
    const engine::Vector3 unusable = drawn(*video->GetComponent<engine::Image>());
    EXPECT_GT(saturation(usable), 0.3f);  // a coloured body, for comparison
    EXPECT_LT(saturation(unusable), 0.1f) << unusable.r << " " << unusable.g << " " << unusable.b;
}

TEST_F(MainPageTest, TheBoardsPillPopsUpOnlyTheGainsItsCountShows) {
    // "+N" pop-ups over the pill while the home screen is up for a while, and the count shown.
    auto watch = [&](float seconds) {
        // The pop-ups are kept and reused: one counts each time it comes into view.
        std::vector<std::string> popUps;
        std::vector<const engine::GameObject*> shown;
        for (float t = 0.0f; t < seconds; t += 0.01f) {
            Frame(0.01f);
            std::vector<const engine::GameObject*> showing;
            for (engine::Transform* child : page().parentSkis->transform().children()) {
                engine::GameObject* popUp = &child->gameObject();
                if (!popUp->activeInHierarchy()) continue;
                showing.push_back(popUp);
                if (std::find(shown.begin(), shown.end(), popUp) != shown.end()) continue;
                engine::GameObject* text = Modules::GetChildGameObject(popUp, "TextXPoint");
                if (auto* label = (text ? text : popUp)->GetComponent<engine::Text>()) popUps.push_back(label->text);
            }
            shown = std::move(showing);
        }
        return popUps;
    };
    using Strings = std::vector<std::string>;
    Modules::totalSkis = 4;
    page().ResetGame();
    EXPECT_EQ(watch(3.0f), Strings{}) << "a launch";
    EXPECT_EQ(page().textSkis->text, "4");

    // A run that used a board and earned two.
    StartRun();
    Modules::totalSkis = 5;
    page().ResetGame();
    EXPECT_EQ(watch(3.0f), Strings{}) << "back from a run";
    EXPECT_EQ(page().textSkis->text, "5");

    Modules::totalSkis = 7;  // a gift on the home screen
    EXPECT_EQ(watch(3.0f), Strings{"+2"});
    EXPECT_EQ(page().textSkis->text, "7");
    Modules::totalSkis = 6;  // spent on the home screen
    EXPECT_EQ(watch(3.0f), Strings{});
    EXPECT_EQ(page().textSkis->text, "6");
}
