// The home screen and its way into a run on the real main scene: what opens when, and what
// the settings change at once.
#include "MainSceneRunFixture.h"

#include "engine/platform/Input.h"
#include "engine/render/WorldBend.h"
#include "game/ui/MessageSetting.h"

namespace {

class MainPageTest : public MainSceneRunTest {
protected:
    explicit MainPageTest(const std::function<void()>& beforeLoad = {}) : MainSceneRunTest(beforeLoad) {}

    PageMainGame& page() { return *PageMainGame::Main(); }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    // One frame with whatever was injected before it.
    void Step() {
        engine::Input::Current().NewFrame();
        Frame();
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
    ASSERT_TRUE(Modules::containMainGame);
    EXPECT_EQ(Modules::containMainGame.get(), page().containMainGame.get());
    EXPECT_FALSE(Shown(page().rateBox));
    Advance(1.5f);
    EXPECT_TRUE(Shown(page().rateBox));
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
        if (Shown(page().mesSetting)) page().mesSetting->SetActive(false);
        Step();
        if (c.tap) page().ClickPlayGame(true);
        for (int i = 0; i < c.framesAfterTap; ++i) Step();
        engine::Input::Current().InjectBack();
        Step();
        Step();
        EXPECT_EQ(Shown(page().mesSetting), !c.tap) << c.what;
        if (!c.tap) continue;
        for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Step();
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << c.what;
        EXPECT_EQ(engine.time().timeScale, 1.0f) << c.what;
    }
}

TEST_F(MainPageTest, TheCurvedWorldSettingBendsOrFlattensTheWorldAtOnce) {
    ASSERT_EQ(Modules::curvedWorld, 1);
    ASSERT_TRUE(engine::WorldBend::Current());
    auto* setting = page().mesSetting->GetComponent<MessageSetting>();
    setting->ButtonCurvedWorld();
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_FALSE(engine::WorldBend::Current());
    setting->ButtonCurvedWorld();
    EXPECT_EQ(Modules::curvedWorld, 1);
    EXPECT_TRUE(engine::WorldBend::Current());
}
