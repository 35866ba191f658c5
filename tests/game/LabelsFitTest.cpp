// Every label of the main scene's pages and dialogs, in every language, as the interface lays it
// out: no text may spill out of its box and no character may lack a glyph.
#include "MainSceneRunFixture.h"
#include "PrizeSeed.h"

#include "engine/core/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/content/ui/InterfaceResources.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"
#include "game/track/TerrainCatalogue.h"
#include "game/ui/PageAchievement.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/core/SceneLookup.h"

#include <string>
#include <vector>

namespace {

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (engine::Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

class LabelsFitTest : public MainSceneRunTest {
protected:

    // Every page and dialog shown at once, with its texts in the current language.
    void ShowEverything(PageMainGame& page) {
        page.ChangeAllLanguage();
        for (auto* part : {&page.containUIMenu, &page.containUIPlay, &page.panelHighScoreNow, &page.panelGameGuide,
                           &page.panelMissions, &page.panelChallenge})
            if (*part) (*part)->SetActive(true);
        if (engine::GameObject* guide = Modules::GetChildGameObject(page.panelGameGuide.get(), "TextGuide"))
            guide->GetComponent<engine::Text>()->text = AllLanguages::playUseHoverboard[AllLanguages::CurrentIndex()];
        page.UpdateAvatarEnemy();
        for (const char* name : {"mesSetting", "mesPauseGame", "mesCountTime", "listLanguageBox", "rateBox",
                                 "shareFBBox", "inviteFBBox", "bonusFirstBox", "saveMe", "mesNotEnoughKey", "getKeysBox",
                                 "getSkisBox"}) {
            engine::GameObject* dialog = Modules::pages.Root(name);
            if (!dialog) continue;
            dialog->SetActive(true);
            if (auto* show = dialog->GetComponent<IMessageBox>()) show->StartShowMessage();
        }
        engine.time().timeScale = 1.0f;  // the pause dialog froze the game
        // The new-best page with the longest best a run shows (seven digits).
        Modules::totalScore = 9999999.0f;
        Modules::pages.Open(page_name::kHighScore);
        Modules::pages.Root(page_name::kHighScore)->SetActive(true);
        ShowGoals(page);
        ShowResults();
    }

    // The results page with every tab's panel and its loading text up at once.
    static void ShowResults() {
        engine::GameObject* root = Modules::pages.Root(page_name::kAchievement);
        if (!root) return;
        root->SetActive(true);
        auto* results = root->GetComponentInChildren<PageAchievement>();
        results->ChangeAllLanguage();
        for (ScoreListView* view : {&results->listCountry, &results->listWorld, &results->listMultiplayer}) {
            view->parentList->SetActive(true);
            view->panelLoading->SetActive(true);
        }
        results->parentListFriend->SetActive(true);
        results->PostScoreFacebook();
    }

    // The goal dialogs with the record and the no-content text both shown, long figures in
    // them, and the run's banners with a long count and word. The two dialogs' buttons (laid
    // out alike) carry the apply and the cancel text.
    static void ShowGoals(PageMainGame& page) {
        Modules::dataMissionsUse = "";
        Modules::dataChallengeUse = "1;x;ABCDEFGHIJ;0;1,2";
        page.missionsController->SetValueContent("1;x;5;9999;4;99999");
        page.challengeController->SetValueContent(Modules::dataChallengeUse);
        for (DailyGoalDialog* goal : {static_cast<DailyGoalDialog*>(page.missionsController.get()),
                                      static_cast<DailyGoalDialog*>(page.challengeController.get())}) {
            goal->messageBox->SetActive(true);
            goal->UpdateLanguage();
            goal->parentContent->SetActive(true);
            goal->textNoContent->gameObject().SetActive(true);
        }
        Modules::indexItemMissions = 5;
        Modules::runItemMissions = 99;
        Modules::totalItemMissions = 99;
        Modules::UpdateValueMissions();
        Modules::listTextRequire = {"W", "W", "W", "W", "W", "W", "W", "W", "W", "W"};
        Modules::UpdateValueChallenge();
    }
};

}  // namespace

TEST_F(LabelsFitTest, EveryLabelFitsItsBoxWithAllItsGlyphsInEveryLanguage) {
    ASSERT_TRUE(InterfaceFontsLoaded());
    PageMainGame* page = FindPart<PageMainGame>();
    ASSERT_TRUE(page);
    std::vector<engine::Text*> labels;
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(AllLanguages::listLangShort[static_cast<std::size_t>(language)]);
        Modules::indexLanguage = language;
        ShowEverything(*page);
        Frame();
        engine.FindObjectsOfType(labels);
        int checked = 0;
        for (engine::Text* label : labels) {
            if (!label->isActiveAndEnabled() || label->text.empty()) continue;
            ++checked;
            const engine::TextLayoutResult& layout = label->lastLayout();
            EXPECT_EQ(layout.missingGlyphs, 0) << PathOf(label->gameObject()) << ": \"" << label->text << "\"";
            EXPECT_FALSE(layout.overflow) << PathOf(label->gameObject()) << ": \"" << label->text << "\" at "
                                          << layout.usedSize << " px";
        }
        EXPECT_GT(checked, 60);  // the pages were really shown
    }
}

// Each prize of the mystery box, with the longest amount its range rolls, in every language.
TEST_F(LabelsFitTest, EveryPrizeOfTheMysteryBoxFitsInEveryLanguage) {
    ASSERT_TRUE(InterfaceFontsLoaded());
    auto* page = Modules::pages.Root(page_name::kOpenBox)->GetComponent<PageOpenMysteryBox>();
    for (const auto& prize : page->listItemBonus) {
        auto* info = prize->GetComponent<ItemBonusInformation>();
        info->valueItem = {info->valueItem.y, info->valueItem.y};
    }
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(AllLanguages::listLangShort[static_cast<std::size_t>(language)]);
        Modules::indexLanguage = language;
        for (int kind = 0; kind < mystery_box::kPrizeCount; ++kind) {
            SCOPED_TRACE(kind);
            Modules::totalMysteryBox = 99;
            Modules::pages.Open(page_name::kOpenBox);
            NextBoxHolds(static_cast<Stock>(kind));
            page->TapScene();
            Advance(0.6f);
            for (const engine::Ref<engine::Text>& label : {page->textTitleItem, page->textNoteItem, page->textStatus,
                                                          page->textBox, page->textCoin, page->textKey}) {
                ASSERT_TRUE(label && label->isActiveAndEnabled() && !label->text.empty());
                const engine::TextLayoutResult& layout = label->lastLayout();
                EXPECT_EQ(layout.missingGlyphs, 0) << PathOf(label->gameObject()) << ": \"" << label->text << "\"";
                EXPECT_FALSE(layout.overflow) << PathOf(label->gameObject()) << ": \"" << label->text << "\" at "
                                              << layout.usedSize << " px";
            }
        }
    }
}
