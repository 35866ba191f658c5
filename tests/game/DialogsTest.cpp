// The dialogs as the builders wire them, driven through the methods their buttons are bound to.
#include "ButtonPress.h"
#include "GameStateFixture.h"

#include "engine/core/Transform.h"
#include "engine/text/FontManifest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ui/DialogsUi.h"
#include "game/content/ui/UiKit.h"
#include "game/localisation/AllLanguages.h"
#include "game/economy/Ledger.h"
#include "game/ui/AutoScaleUILabel.h"
#include "game/ui/ButtonLanguage.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/Gradient.h"
#include "game/ui/MessageListLanguage.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/UpdateCountTime.h"

#include <functional>

using engine::GameObject;

namespace {

// Stands in for the page that owns the swipe thresholds. It reports a fixed origin of 50 on both
// axes and records the minimum it is given, so a test can compare the two.
class FakeSwipePage : public engine::Behaviour<FakeSwipePage>, public ISwipeThresholds {
public:
    engine::Vector2 originSwipeDist() const override { return {50.0f, 50.0f}; }
    void SetMinSwipeDist(const engine::Vector2& d) override { minimum = d; }
    engine::Vector2 minimum{50.0f, 50.0f};
};

}  // namespace

// Builds the dialogs anew for each test under one layer and opens them or presses their buttons
// through the helpers below. Language tables, fonts and the Modules values are static, so what a
// test changes there outlives the fixture unless it is put back.
class DialogsTest : public GameStateTest {
protected:
    // The language rows and both font lists are filled before BuildDialogs runs, so whatever the
    // builders read from them is already there. The error string is checked outside the if: a
    // manifest that fails to load is then reported with its reason, while the tests go on without
    // fonts.
    DialogsTest() {
        AllLanguages::EnsureLoaded();
        std::string error;
        if (auto fonts = engine::LoadFontManifest(engine::DefaultFontsFolder(), &error)) {
            AllLanguages::listFontLangA.assign(fonts->heading.begin(), fonts->heading.end());
            AllLanguages::listFontLangB.assign(fonts->body.begin(), fonts->body.end());
        }
        EXPECT_EQ(error, "");
        layer = ui::Box("Dialogs", nullptr);
        dialogs = ui::BuildDialogs(layer, nullptr);
    }
    // Undoes what the tests do to shared state: fonts go back to empty lists, a language switched
    // off by a test is supported again, and time runs at normal speed even if a test stopped while
    // a dialog was holding it at zero.
    ~DialogsTest() override {
        AllLanguages::listFontLangA.clear();
        AllLanguages::listFontLangB.clear();
        AllLanguages::listSupport.fill(true);
        engine.time().timeScale = 1.0f;
    }

    // Activates the object before StartShowMessage, so the dialog's own start code runs on an
    // active object. A dialog without an IMessageBox is merely activated.
    void Open(GameObject* dialog) {
        dialog->SetActive(true);
        if (auto* show = dialog->GetComponent<IMessageBox>()) show->StartShowMessage();
    }
    // Goes through the button rather than calling the method, so a missing binding or a button
    // that refuses the click fails the test. ASSERT_TRUE returns from this helper alone: the
    // calling test carries on after a missing button.
    void Press(GameObject* root, std::string_view method) {
        engine::Button* button = BoundTo(root, method);
        ASSERT_TRUE(button) << "no button calls " << method;
        EXPECT_TRUE(button->Click()) << method;
    }
    MessageSetting& setting() { return *dialogs.mesSetting->GetComponent<MessageSetting>(); }
    // Collects the active children of the list's content, in child order, so inactive ones are not
    // counted as languages. A child without a ButtonLanguage gives a null entry. The pointers are
    // borrowed from the scene and may go stale once the list is filled again, so call this afresh
    // after each showing.
    std::vector<ButtonLanguage*> Items() {
        std::vector<ButtonLanguage*> items;
        auto* list = dialogs.listLanguageBox->GetComponent<MessageListLanguage>();
        for (engine::Transform* child : list->contentList->transform().children())
            if (child->gameObject().activeSelf()) items.push_back(child->gameObject().GetComponent<ButtonLanguage>());
        return items;
    }

    GameObject* layer = nullptr;
    ui::Dialogs dialogs;
};

// Starts from each level in turn. One press must leave the level and three must return to it,
// which rules out a button that sticks or merely toggles between two levels; the direction of the
// cycle is left open.
TEST_F(DialogsTest, EffectLevelComesBackAfterThreePresses) {
    Open(dialogs.mesSetting);
    for (int start : {0, 1, 2}) {
        Modules::reducedEffect = start;
        Press(dialogs.mesSetting, "ButtonReducedEffects");
        const int next = Modules::reducedEffect;
        EXPECT_NE(next, start);
        // Level 0 reads as high, 1 as medium and anything else as low. The row's entry 0 is the
        // text for language 0, so this expects that language to be current.
        const LangRow& shown = next == 0 ? AllLanguages::menuHigh : next == 1 ? AllLanguages::menuMedium : AllLanguages::menuLow;
        EXPECT_EQ(setting().valueReducedEffect->text, shown[0]);
        // These two presses finish the round begun above, so the saved value checked below is the
        // one written by the third press.
        Press(dialogs.mesSetting, "ButtonReducedEffects");
        Press(dialogs.mesSetting, "ButtonReducedEffects");
        EXPECT_EQ(Modules::reducedEffect, start);
        EXPECT_EQ(Saved("SaveReducedEffect"), std::to_string(start));
    }
}

// Follows one slider value through three places: the stored whole percent, the swipe thresholds on
// the camera and the saved text. All of them must change from SetValue alone, with no frame run
// and no dialog closed.
TEST_F(DialogsTest, SensitivitySliderStoresPercentAndMovesSwipeThresholds) {
    GameObject* camera = GameObject::Create("Camera");
    // The fake page is never handed to the dialog; it has to be found through the scene, and this
    // tagged camera is where it sits.
    camera->tag = "MainCamera";
    auto* page = camera->AddComponent<FakeSwipePage>();
    Open(dialogs.mesSetting);
    struct Case {
        float slider;
        int stored;
        float threshold;
    };
    // 0.125 is 12.5 %: halves round to even.
    for (const Case& c : {Case{0.5f, 50, 50.0f}, Case{1.0f, 100, 40.0f}, Case{0.125f, 12, 58.0f}, Case{0.0f, 0, 60.0f}}) {
        setting().sliderSensitivity->SetValue(c.slider);
        EXPECT_EQ(Modules::valueSensitivity, c.stored) << c.slider;
        EXPECT_FLOAT_EQ(page->minimum.x, c.threshold) << c.slider;
        EXPECT_FLOAT_EQ(page->minimum.y, c.threshold) << c.slider;
        EXPECT_EQ(Saved("SaveSensitivity"), std::to_string(c.stored));
    }
}

TEST_F(DialogsTest, GoingHomeKeepsABetterScoreAndAlwaysTheCoins) {
    struct Case {
        float best, run;
        float bestAfter;
        std::string savedScore;
    };
    // A run of 250 beats a best of 100 and is saved. Against a best of 300 nothing may be written,
    // so the saved score stays empty because the store was cleared at the top of the pass.
    for (const Case& c : {Case{100.0f, 250.0f, 250.0f, "250"}, Case{300.0f, 250.0f, 300.0f, ""}}) {
        store->DeleteAll();
        // The coins must be in the store before Ledger::Load reads them. The run's 5 coins are
        // then added to these 10, giving the 15 expected in memory and in the save, whether or not
        // the score was a best.
        SaveLoadData::SaveData("SaveCoin", "10", true);
        Ledger::Load();  // the totals as the launch read them
        Modules::totalScore = c.best;
        Modules::scorePlayer = c.run;
        Modules::coinPlayer = 5;
        Open(dialogs.mesPauseGame);
        EXPECT_EQ(engine.time().timeScale, 0.0f);
        Press(dialogs.mesPauseGame, "ButtonHomeClick");
        EXPECT_FLOAT_EQ(Modules::totalScore, c.bestAfter);
        EXPECT_EQ(Saved("SaveScore"), c.savedScore);
        EXPECT_EQ(Modules::totalCoin, 15);
        EXPECT_EQ(Saved("SaveCoin"), "15");
        EXPECT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_FALSE(dialogs.mesPauseGame->activeSelf());
    }
}

// The countdown has to advance while the time scale is 0, so it cannot depend on scaled time. The
// game may run again only after the last number, when both dialogs are closed.
TEST_F(DialogsTest, ResumeCountsThreeTwoOneThenTheGameRunsAgain) {
    Open(dialogs.mesPauseGame);
    Frame();
    Press(dialogs.mesPauseGame, "ButtonCloseClick");
    std::vector<std::string> shown;
    // The limit of 300 frames at 0.05 s, 15 seconds in all, ends the test if the countdown never
    // closes. If it never opens, the loop is skipped and the empty list fails the comparison
    // below.
    for (int i = 0; i < 300 && dialogs.mesCountTime->activeSelf(); ++i) {
        VisitTree(*dialogs.mesCountTime, [&](GameObject& o) {
            auto* count = o.GetComponent<UpdateCountTime>();
            if (!count || !o.activeInHierarchy() || !count->myText) return;
            // A number stays on screen for many frames, so it is recorded only when it differs
            // from the last one. Inactive counters were passed over above, which keeps the
            // template's text out of the list.
            if (shown.empty() || shown.back() != count->myText->text) shown.push_back(count->myText->text);
        });
        // Checked again because visiting the tree comes between the loop condition and this line;
        // the time scale is held at 0 for as long as the countdown is shown.
        if (dialogs.mesCountTime->activeSelf()) {
            EXPECT_EQ(engine.time().timeScale, 0.0f);
        }
        Frame(0.05f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(dialogs.mesCountTime->activeSelf());
    EXPECT_FALSE(dialogs.mesPauseGame->activeSelf());
    Frame();
    int numbers = 0;
    VisitTree(*dialogs.mesCountTime, [&](GameObject& o) { numbers += o.GetComponent<UpdateCountTime>() ? 1 : 0; });
    EXPECT_EQ(numbers, 1);  // the template only: the shown number is gone
}

// ButtonStatus is given the graphics but not the button, which it must find on its own object. The
// icon follows the text colour and not the background's, and Disable must stop clicks as well as
// recolour; Enable has to undo both.
TEST_F(DialogsTest, DisabledButtonShowsTextAndIconInTheDisabledColour) {
    GameObject* object = ui::Box("Button", layer);
    auto* body = ui::AddImage(object, "");
    auto* button = object->AddComponent<engine::Button>();
    auto* text = ui::Label("Text", object, "Go", ui::OnButton());
    auto* icon = ui::AddIcon(object, "", 20.0f);
    auto* status = object->AddComponent<ButtonStatus>();
    status->myBackground = body;
    status->myText = text;
    status->myIcon = icon;
    status->disableColorText = {0.5f, 0.5f, 0.5f, 1.0f};
    status->disableColorBackground = {0.3f, 0.3f, 0.3f, 1.0f};
    status->Disable();
    EXPECT_EQ(text->color, status->disableColorText);
    EXPECT_EQ(icon->color, status->disableColorText);
    EXPECT_EQ(body->color, status->disableColorBackground);
    EXPECT_FALSE(button->Click());
    status->Enable();
    EXPECT_EQ(text->color, status->enableColorText);
    EXPECT_EQ(icon->color, status->enableColorText);
    EXPECT_TRUE(button->Click());
}

// Pressing the language button twice with no frame between must refill the list, not append to it.
// Appending would leave 20 active items instead of 10.
TEST_F(DialogsTest, LanguageListShownTwiceHasOneItemPerSupportedLanguage) {
    // Must be set before the list is shown, since the items are made from the supported languages.
    // Index 3 lies in the middle, so a list that numbered its items by position would show up in
    // the indices below.
    AllLanguages::listSupport[3] = false;
    Open(dialogs.mesSetting);
    Press(dialogs.mesSetting, "ButtonLanguageClick");
    Press(dialogs.mesSetting, "ButtonLanguageClick");
    const std::vector<ButtonLanguage*> items = Items();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kLanguageCount - 1));
    std::vector<int> indices;
    for (ButtonLanguage* item : items) {
        ASSERT_TRUE(item);
        indices.push_back(item->indexLang);
        auto* name = Modules::GetChildGameObject(&item->gameObject(), "Name")->GetComponent<engine::Text>();
        const auto i = static_cast<std::size_t>(item->indexLang);
        EXPECT_EQ(name->text, AllLanguages::listLanguage[i]);
        EXPECT_EQ(name->font, AllLanguages::listFontLangA[i]);  // each name in its own script
        EXPECT_EQ(item->listLanguageBox.get(), dialogs.listLanguageBox);
    }
    // Items keep the language's own index. With 3 left out, the fourth item carries 4, and the
    // text and font tables are read with that number.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(DialogsTest, ChoosingALanguageSavesRefreshesAndCloses) {
    struct Case {
        int current, chosen;
    };
    // The first case picks the language already in use, which must still be saved and close the
    // list. The second one really changes it, from 0 to 7.
    for (const Case& c : {Case{2, 2}, Case{0, 7}}) {
        store->DeleteAll();
        Modules::indexLanguage = c.current;
        Open(dialogs.mesSetting);
        // The pause dialog is open too, although the choice is made from the settings, so that its
        // texts can be checked for a refresh. Opening it also stops game time, so the list has to
        // close while the scale is 0.
        Open(dialogs.mesPauseGame);
        Press(dialogs.mesSetting, "ButtonLanguageClick");
        Frame();
        ButtonLanguage* item = nullptr;
        for (ButtonLanguage* candidate : Items())
            if (candidate->indexLang == c.chosen) item = candidate;
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->GetComponent<engine::Button>()->Click());
        const auto i = static_cast<std::size_t>(c.chosen);
        EXPECT_EQ(Modules::indexLanguage, c.chosen);
        EXPECT_EQ(Saved("SaveSetLanguage"), AllLanguages::listLangShort[i]);
        EXPECT_EQ(setting().textTitle->text, AllLanguages::menuSetting[i]);
        EXPECT_EQ(setting().textTitle->font, AllLanguages::listFontLangA[i]);
        EXPECT_EQ(setting().valueLanguage->text, AllLanguages::listLangShort[i]);
        auto* pause = dialogs.mesPauseGame->GetComponent<MessagePauseGame>();
        EXPECT_EQ(pause->textSetting->text, AllLanguages::playSetting[i]);
        // Closing the list may take a moment, so half a second passes before it is checked. The
        // settings dialog under it must stay open.
        Advance(0.5f);
        EXPECT_FALSE(dialogs.listLanguageBox->activeSelf());
        EXPECT_TRUE(dialogs.mesSetting->activeSelf());
        engine.time().timeScale = 1.0f;
    }
}

// The width is 100 plus 7 for each character. The Cyrillic word has 6 characters in 12 UTF-8
// bytes, so it must give 142 and not 184; the three Japanese characters take 9 bytes and must give
// 121 and not 163.
TEST_F(DialogsTest, LabelBackgroundWidensWithCharactersNotBytes) {
    GameObject* background = ui::Box("Background", layer);
    ui::BoxOf(background).sizeDelta = {200.0f, 40.0f};
    engine::Text* text = ui::Label("Text", background, "", ui::OnPanel());
    ui::BoxOf(&text->gameObject()).sizeDelta = {180.0f, 30.0f};
    auto* scale = background->AddComponent<AutoScaleUILabel>();
    scale->myBackground = background->GetComponent<engine::RectTransform>();
    scale->myText = text;
    // One frame runs with the starting sizes of 200 and 180 before any label is set. The gap of 20
    // between them is what the text must still keep to its background after every change.
    Frame();
    for (auto [label, characters] : {std::pair{"", 0}, {"Hello", 5}, {"Привет", 6}, {"日本語", 3}}) {
        text->text = label;
        Frame();
        const float width = 100.0f + 7.0f * static_cast<float>(characters);
        EXPECT_FLOAT_EQ(scale->myBackground->sizeDelta.x, width) << label;
        EXPECT_FLOAT_EQ(scale->myBackground->sizeDelta.y, 40.0f);
        EXPECT_FLOAT_EQ(ui::BoxOf(&text->gameObject()).sizeDelta.x, width - 20.0f) << label;
    }
}

// The interface keeps a graphic's quads until the graphic or its effect says it changed: each
// field the gradient shades with, and a banner line's end colour set through ILineShading with
// its text unchanged, shows on the next frame.
TEST(GradientTest, AChangeToAnyOfItsFieldsBuildsItsGraphicAgainOnTheNextFrame) {
    engine::Engine engine{engine::Engine::Options{7, true}};
    engine::UiSystem ui(engine);
    ui.SetTargetSize(480, 800);
    engine::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::GameObject* line = engine.CreateGameObject("Line", canvas);
    line->AddComponent<engine::RectTransform>()->sizeDelta = {200, 40};
    line->AddComponent<engine::Image>();
    auto* gradient = line->AddComponent<Gradient>();
    // The same component seen through the interface a banner line uses, so the last case covers a
    // change that does not touch the field directly.
    ILineShading& shading = *gradient;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"type", [&] { gradient->gradientType = Gradient::GradientType::Horizontal; }},
        {"start colour", [&] { gradient->StartColor = {1, 0, 0, 1}; }},
        {"end colour", [&] { gradient->EndColor = {0, 1, 0, 1}; }},
        {"offset", [&] { gradient->Offset = 0.25f; }},
        {"end colour of a banner line", [&] { shading.SetEndColor({0, 0, 1, 1}); }},
    };
    // The first frame builds the graphic for the first time. Without it that build would be
    // counted in the first case, where a frame without changes must build nothing.
    engine.Tick(1.0f / 60.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A quiet frame before each change shows that the previous rebuild was a single one and
        // that the count of 1 below belongs to this change.
        engine.Tick(1.0f / 60.0f);
        ASSERT_EQ(ui.stats().graphicsBuilt, 0) << "a frame without a change builds nothing";
        c.change();
        engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(ui.stats().graphicsBuilt, 1);
    }
}

TEST(GradientTest, BlendsFromEndColourAtTheLowEdgeToStartColourAtTheHighOne) {
    struct Case {
        Gradient::GradientType type;
        float offset;
        float lowShade, highShade;  // what multiplies the vertex's red at the low and high edge
    };
    // With the default colours the shade runs from 0 at the low edge to 1 at the high one. An
    // offset of 0.5 lowers the high edge to 0.5, so red becomes 0.8 * 0.5 = 0.4, while the low
    // edge stays at 0 rather than going negative.
    for (const Case& c : {Case{Gradient::GradientType::Vertical, 0.0f, 0.0f, 1.0f},
                          Case{Gradient::GradientType::Horizontal, 0.0f, 0.0f, 1.0f},
                          Case{Gradient::GradientType::Vertical, 0.5f, 0.0f, 0.5f}}) {
        Gradient gradient;
        gradient.gradientType = c.type;
        gradient.Offset = c.offset;
        // A quad 40 wide and 10 high: the axis not used must not matter.
        engine::UiVertex quad[4];
        const engine::Vector2 corners[4] = {{0, 0}, {40, 0}, {40, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) {
            quad[i].position = corners[i];
            quad[i].color = {0.8f, 0.5f, 1.0f, 0.7f};
        }
        // The rectangle passed is empty, so the extent of the blend has to come from the vertices
        // themselves.
        gradient.ModifyMesh(quad, 4, engine::Rect{});
        const bool vertical = c.type == Gradient::GradientType::Vertical;
        const engine::UiVertex& low = quad[0];
        const engine::UiVertex& high = quad[2];
        // This corner is low on the blended axis and high on the other: (40, 0) for vertical, (0,
        // 10) for horizontal. It must match the low corner, which fails if the wrong axis is used.
        const engine::UiVertex& across = vertical ? quad[1] : quad[3];  // low on the used axis
        EXPECT_FLOAT_EQ(low.color.r, 0.8f * c.lowShade);
        EXPECT_FLOAT_EQ(high.color.r, 0.8f * c.highShade);
        EXPECT_FLOAT_EQ(high.color.g, 0.5f * c.highShade);
        EXPECT_FLOAT_EQ(across.color.r, 0.8f * c.lowShade);
        EXPECT_FLOAT_EQ(high.color.a, 0.7f);  // alpha is the graphic's own
    }
}
