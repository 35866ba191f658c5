// Every label of the main scene's pages and dialogs, in every language, as the interface lays it
// out: no text may spill out of its box and no character may lack a glyph.
#include "ButtonPress.h"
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
#include "game/ui/PageConstructHero.h"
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
    // Each shown label with text fits its box and has all its glyphs; how many were shown.
    static int ExpectShownOnesFit(const std::vector<engine::Text*>& labels) {
        int checked = 0;
        for (engine::Text* label : labels) {
            if (!label->isActiveAndEnabled() || label->text.empty()) continue;
            ++checked;
            const engine::TextLayoutResult& layout = label->lastLayout();
            EXPECT_EQ(layout.missingGlyphs, 0) << PathOf(label->gameObject()) << ": \"" << label->text << "\"";
            EXPECT_FALSE(layout.overflow) << PathOf(label->gameObject()) << ": \"" << label->text << "\" at "
                                          << layout.usedSize << " px";
        }
        return checked;
    }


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
        EXPECT_GT(ExpectShownOnesFit(labels), 60);  // the pages were really shown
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

// The character page in every language: each character's and board's description, its price,
// the selected, owned and not-enough texts on the buy button, the tabs and the list entries.
TEST_F(LabelsFitTest, EveryTextOfTheCharacterPageFitsInEveryLanguage) {
    ASSERT_TRUE(InterfaceFontsLoaded());
    engine::GameObject* root = Modules::pages.Root(page_name::kConstructHero);
    ASSERT_TRUE(root);
    Modules::pages.Open(page_name::kConstructHero);
    auto* page = root->GetComponentInChildren<PageConstructHero>();
    ASSERT_TRUE(page);
    Modules::listHeroUnlock = {"001", "003"};
    Modules::listSkisUnlock = {"001", "003"};
    std::vector<engine::Text*> labels;
    auto expectAllFit = [&](const std::string& what) {
        Frame();
        labels.clear();
        root->GetComponentsInChildren(labels);
        int checked = 0;
        for (engine::Text* label : labels) {
            if (!label->isActiveAndEnabled() || label->text.empty()) continue;
            ++checked;
            const engine::TextLayoutResult& layout = label->lastLayout();
            EXPECT_EQ(layout.missingGlyphs, 0) << what << " " << PathOf(label->gameObject()) << ": \"" << label->text << "\"";
            EXPECT_FALSE(layout.overflow) << what << " " << PathOf(label->gameObject()) << ": \"" << label->text
                                          << "\" at " << layout.usedSize << " px";
        }
        EXPECT_GT(checked, 6) << what;
    };
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(AllLanguages::listLangShort[static_cast<std::size_t>(language)]);
        Modules::indexLanguage = language;
        Modules::pages.Open(page_name::kConstructHero);
        Advance(0.3f);  // the list built
        for (const PageConstructHero::Entry& entry : page->hero.entries) {
            page->ButtonHeroClick(entry.code);
            expectAllFit("character " + entry.code);
        }
        page->ButtonHeroClick("002");
        page->ButtonCoinHeroClick();  // no coins: the error
        expectAllFit("not enough");
        page->ButtonBuySkisClick(false);
        Advance(0.3f);
        for (const PageConstructHero::Entry& entry : page->skis.entries) {
            page->ButtonSkisClick(entry.code);
            expectAllFit("board " + entry.code);
        }
        page->ButtonGoHomeClick();
        Frame();
    }
}

// The shop's two tabs with every row unfolded, the longest counts, and each refusal in every
// row's note, in every language.
TEST_F(LabelsFitTest, EveryLabelOfTheShopFitsInEveryLanguage) {
    ASSERT_TRUE(InterfaceFontsLoaded());
    engine::GameObject* shop = Modules::pages.Root(page_name::kShop);
    ASSERT_TRUE(shop);
    Modules::totalSkis = 9999;
    Modules::totalCoin = 9999999;
    Modules::totalKey = 999999;
    Modules::levelUpgradeRocket = 9;  // the top price, 256000
    const std::vector<const LangRow*> notes = {&AllLanguages::shopNotEnough, &AllLanguages::shopMaxNumber,
                                               &AllLanguages::shopMaxLevel, nullptr};
    std::vector<engine::Text*> labels;
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(AllLanguages::listLangShort[static_cast<std::size_t>(language)]);
        Modules::indexLanguage = language;
        Modules::pages.Open(page_name::kShop);
        for (const LangRow* note : notes) {
            VisitTree(*shop, [&](engine::GameObject& o) {
                if (o.name == "PanelBuyItem" || o.name == "PanelUpgrades" || o.name == "TextDetails") o.SetActive(true);
                // The rows that sell something say why they do not.
                if (o.name == "TextLine" && note && o.transform().parent()->Find("ButBuy")) {
                    o.SetActive(true);
                    o.GetComponent<engine::Text>()->text = AllLanguages::Now(*note);
                }
            });
            Frame();
            labels.clear();
            VisitTree(*shop, [&](engine::GameObject& o) {
                if (auto* label = o.GetComponent<engine::Text>()) labels.push_back(label);
            });
            EXPECT_GT(ExpectShownOnesFit(labels), 60);
        }
    }
}
