#include "game/content/MainGameScene.h"

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "game/chase/EnemyController.h"
#include "game/content/CameraViews.h"
#include "game/content/ui/AchievementUi.h"
#include "game/content/ui/GoalDialogsUi.h"
#include "game/content/ui/InterfaceResources.h"
#include "game/content/ui/UiArt.h"
#include "game/content/ui/AfterRunUi.h"
#include "game/content/ui/ConstructHeroUi.h"
#include "game/economy/OwnedCodes.h"
#include "game/ui/PageConstructHero.h"
#include "game/content/ui/OpenBoxUi.h"
#include "game/content/ui/ShopUi.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/content/ui/DialogsUi.h"
#include "game/content/ui/FreeOffersUi.h"
#include "game/content/ui/MainPageUi.h"
#include "game/content/RunnerFactory.h"
#include "game/content/TrackContent.h"
#include "game/content/WorldDressing.h"
#include "game/content/models/Boards.h"
#include "game/content/models/Letters.h"
#include "game/content/models/Pickups.h"
#include "game/content/models/PowerUpModels.h"
#include "game/content/models/Pursuer.h"
#include "game/runner/CheckUseSkis.h"
#include "game/runner/MagnetController.h"
#include "game/content/models/Characters.h"
#include "game/content/sounds/SoundLibrary.h"
#include "game/ads/AdsInstaller.h"
#include "game/content/ui/AdPanelUi.h"
#include "game/core/CoreInstaller.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/goals/GoalsInstaller.h"
#include "game/online/OnlineInstaller.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunnerInstaller.h"
#include "game/startup/StartupInstaller.h"
#include "game/track/WorldLookInstaller.h"
#include "game/ui/ListResourcesGame.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/PageAchievement.h"
#include "game/ui/PageMainGame.h"

namespace {

// The main camera in its menu view, swung into the run view by its animation. Left inactive
// until the installers have wired their parts onto it.
engine::GameObject* BuildMainCamera(engine::Engine& engine) {
    engine::GameObject* camera = engine.CreateGameObject("MainCamera");
    camera->tag = "MainCamera";
    camera->SetActive(false);
    camera->AddComponent<engine::Camera>();
    camera->transform().localPosition = kMenuView.position;
    camera->transform().SetLocalEulerAngles(kMenuView.euler);
    camera->AddComponent<engine::Animator>()->SetController(CameraMenuController());
    return camera;
}

// The pursuer, who waits behind the runner on the home screen and chases him in a run. Near,
// he runs 4 behind and 2 to the left, so the run camera shows him in the lower left of the
// screen without covering the runner, even when he jumps after him; far, he is well out of sight.
engine::GameObject* BuildPursuer() {
    engine::GameObject* pursuer = model::BuildPursuer(nullptr);
    pursuer->transform().localPosition = {-1.5f, 0.0f, -7.0f};
    const model::PursuerClips& clips = model::PursuerClipSet();
    auto* enemy = pursuer->AddComponent<EnemyController>();
    enemy->aniEnemy = model::AddClipPlayer(pursuer, clips.All(), clips.aniIdleStart->name);
    enemy->aniRun = clips.aniRun;
    enemy->aniJump = clips.aniJump;
    enemy->aniFall = clips.aniFall;
    enemy->aniStun = clips.aniStun;
    enemy->aniAttack = clips.aniAttack;
    enemy->aniIdleStart = clips.aniIdleStart;
    enemy->pointX = -2.0f;
    enemy->pointZNear = -4.0f;
    enemy->pointZFar = -32.0f;
    AddBlobShadow(*pursuer);
    return pursuer;
}

engine::GameObject* BuildCarPolice() {
    engine::GameObject* car = model::BuildPoliceCar(nullptr);
    car->transform().localPosition = {4.2f, 0.0f, -13.0f};
    car->transform().SetLocalEulerAngles({0.0f, -18.0f, 0.0f});
    return car;
}

engine::GameObject* Attractor(engine::GameObject* model, TypeMagnet type) {
    auto* magnet = model->AddComponent<MagnetController>();
    magnet->typeMagnet = type;
    if (type != TypeMagnet::magnet) magnet->radiusMagnet = 3.0f;  // the lane just around the feet
    return model;
}

// The selected board on the runner: the template it rides (kept inactive on `shelf`) and the
// copy carried on its back while it is not ridden.
void PutOnBoard(HeroController& hero, engine::GameObject* shelf) {
    if (hero.mySkis) engine::Destroy(hero.mySkis.get());
    hero.mySkis = Attractor(model::BuildBoard(Modules::codeSkisUse, shelf), TypeMagnet::hoverboard);
    engine::GameObject* chest = Modules::GetChildGameObject(&hero.gameObject(), model::BoneName(model::Bone::Chest));
    engine::GameObject* root = Modules::GetChildGameObject(&hero.gameObject(), model::BoneName(model::Bone::Root));
    if (!chest || !root) return;
    engine::GameObject* back = model::BuildBoard(Modules::codeSkisUse, chest);
    if (!back) return;
    back->name = "BackBoard";
    back->transform().localPosition = {0.0f, -0.05f, -0.32f};
    back->transform().SetLocalEulerAngles({-80.0f, 0.0f, 0.0f});
    back->transform().localScale = engine::Vector3(0.6f);
    auto* check = hero.GetComponent<CheckUseSkis>();
    if (!check) check = hero.gameObject().AddComponent<CheckUseSkis>();
    if (check->meshShowSkis) engine::Destroy(check->meshShowSkis.get());
    check->boneControllSkis = root;
    check->meshShowSkis = back;
}

// The selected character and board on the runner, in place of what it wore: the home scene's
// rebuild after a choice on the character page.
void RedressRunner(HeroController& hero, engine::GameObject* shelf) {
    for (engine::Transform* child : hero.transform().children()) {
        engine::GameObject& part = child->gameObject();
        if (!part.name.starts_with("Hero")) continue;
        child->SetParent(nullptr, false);  // out of the way of the new rig's bone names at once
        part.SetActive(false);
        engine::Destroy(&part);
        break;
    }
    hero.idHero = Modules::codeHeroUse;
    DressRunner(hero, Modules::codeHeroUse);
    PutOnBoard(hero, shelf);
    hero.CallAniMenu(hero.aniIdleMenu, 1.0f, true);
}

// The power-up models the runner wears, kept as inactive templates; the magnet, the sneakers
// and the board carry their coin attractors. The shelf they are kept on.
engine::GameObject* BuildWearables(engine::Engine& engine, PageMainGame& page, HeroController& hero) {
    engine::GameObject* shelf = engine.CreateGameObject("PowerUpTemplates");
    shelf->SetActive(false);
    page.itemShoeLeft = Attractor(model::BuildPowerUp(model::Wearable::ShoeLeft, shelf), TypeMagnet::sneaker);
    page.itemShoeRight = model::BuildPowerUp(model::Wearable::ShoeRight, shelf);
    page.itemMagnet = Attractor(model::BuildPowerUp(model::Wearable::Magnet, shelf), TypeMagnet::magnet);
    page.itemRocket = model::BuildPowerUp(model::Wearable::Rocket, shelf);
    page.itemCable = model::BuildPowerUp(model::Wearable::Cable, shelf);
    // The balloon the runner hangs from when it takes one, ready before any run.
    engine::GameObject* balloon = model::BuildPickup(model::Pickup::Balloon, &hero.gameObject());
    balloon->name = "HotAirBalloon";
    balloon->SetActive(false);
    hero.myHotAirBalloon = balloon;
    PutOnBoard(hero, shelf);
    return shelf;
}

// The runner's model (not its body, which keeps its place on the track) and the pursuer.
void ShowHomeFigures(HeroController& hero, engine::GameObject* pursuer, bool show) {
    for (engine::Transform* child : hero.transform().children())
        if (child->gameObject().name.starts_with("Hero")) child->gameObject().SetActive(show);
    if (pursuer) pursuer->SetActive(show);
}

// Every code of the characters and of the boards, in catalogue order.
std::vector<std::string> CharacterCodes() {
    std::vector<std::string> codes;
    for (const model::CharacterLook& look : model::CharacterCatalogue()) codes.push_back(look.code);
    return codes;
}
std::vector<std::string> BoardCodes() {
    std::vector<std::string> codes;
    for (const model::BoardInfo& board : model::BoardCatalogue()) codes.push_back(board.code);
    return codes;
}

// What the day's mission and challenge ask for: each mission item kind with its icon and track
// model, and a model per letter, kept as inactive templates.
void AddGoalResources(engine::Engine& engine, ListResourcesGame& resources) {
    engine::GameObject* shelf = engine.CreateGameObject("GoalTemplates");
    shelf->SetActive(false);
    const std::vector<engine::GameObject*> models = model::BuildMissionItemTemplates(shelf);
    const std::vector<model::MissionItemInfo>& kinds = model::MissionItemCatalogue();
    for (std::size_t i = 0; i < kinds.size() && i < models.size(); ++i)
        resources.listMissions.emplace_back(UiArt::Get("mission-" + kinds[i].name), models[i]);
    resources.listChallenge = model::BuildChallengeLetters(shelf);
}

// Every page and dialog the scene builds, by the name the flows open it by, and the page that
// follows a run's end.
void AddPages(PageMainGame& home, engine::GameObject& extras, const ui::AchievementPage& results,
              const ui::Dialogs& dialogs, const ui::AfterRun& afterRun, const ui::OpenBox& openBox,
              const ui::ConstructHeroPage& heroes, const ui::ShopPage& shop, const InstalledGoals& goals,
              const ui::FreeOffers& freeOffers) {
    PageTable& pages = Modules::pages;
    pages.Clear();
    pages.AddPage(std::string(page_name::kHome), extras, &home);
    pages.AddPage(std::string(page_name::kHighScore), *afterRun.highScore, afterRun.highScorePage);
    pages.AddPage(std::string(page_name::kOpenBox), *openBox.root, openBox.page);
    pages.AddPage(std::string(page_name::kAchievement), *results.root, results.controller);
    pages.AddPage(std::string(page_name::kConstructHero), *heroes.root, heroes.page);
    pages.AddPage(std::string(page_name::kShop), *shop.root, shop.controller);
    // The dialogs from the topmost down: of two open at once, the report names the upper.
    for (engine::GameObject* dialog : {freeOffers.getKeysBox, freeOffers.getSkisBox, dialogs.mesCountTime,
                                       dialogs.listLanguageBox, dialogs.mesSetting, dialogs.mesPauseGame, dialogs.rateBox, dialogs.shareFBBox, dialogs.inviteFBBox,
                                       dialogs.bonusFirstBox, goals.missions->messageBox.get(),
                                       goals.challenge->messageBox.get(), afterRun.saveMe, afterRun.notEnoughKeys})
        pages.AddDialog(dialog->name, *dialog);
    pages.RouteRunEnd(RunEnd::newBest, std::string(page_name::kHighScore));
    pages.RouteRunEnd(RunEnd::mysteryBoxes, std::string(page_name::kOpenBox));
    pages.RouteRunEnd(RunEnd::any, std::string(page_name::kAchievement));
    pages.RequireRunEndRoutes();
}

}  // namespace

void BuildMainGameScene(engine::Engine& engine) {
    // Wakes first: the saved progress is in Modules before anything else of the scene reads it.
    InstallSavedProgress(engine);
    owned::Settle(CharacterCodes(), BoardCodes());
    InstallInterfaceResources(engine, [&engine](ListResourcesGame& resources) { AddGoalResources(engine, resources); });
    InstallOnline(engine);

    engine::GameObject* camera = BuildMainCamera(engine);
    WorldDressing world = BuildWorldDressing(engine, {});
    InstallWorldLook(world.look, camera);
    Modules::panelFakeCity = world.cityBackdrop;
    InstallStreamedTrack(engine, *camera);

    // Where the home page shows its 3-D extras (the characters' blob shadows among them).
    engine::GameObject* extras = engine.CreateGameObject("ContainMainGame");
    InstalledRunner runner =
        InstallRunner(engine, *camera, {Modules::codeHeroUse, kRunView.position, kRunView.euler, false});
    DressRunner(*runner.runner.hero, Modules::codeHeroUse);
    runner.runner.hero->CallAniMenu(runner.runner.hero->aniIdleMenu, 1.0f, true);
    auto* page = camera->AddComponent<PageMainGame>();
    engine::GameObject* shelf = BuildWearables(engine, *page, *runner.runner.hero);
    page->createEnemyLeft = BuildPursuer();
    page->pointStartEnemyLeft = page->createEnemyLeft->transform().localPosition;
    page->carPolice = BuildCarPolice();
    engine::GameObject* dialogLayer = BuildMainPageUi(engine, *page);
    const ui::AfterRun afterRun = ui::BuildAfterRun(dialogLayer, *camera, *page);
    const ui::OpenBox openBox = ui::BuildOpenBox(dialogLayer);
    const ui::Dialogs dialogs = ui::BuildDialogs(dialogLayer, camera);
    dialogs.mesSetting->GetComponent<MessageSetting>()->curvedWorld = world.bend;  // switched at once
    page->textTitleBonusFirst = dialogs.textTitleBonusFirst;
    page->textContentBonusFirst = dialogs.textContentBonusFirst;
    page->textButtonBonusFirst = dialogs.textButtonBonusFirst;
    const InstalledGoals goals = InstallGoals(*camera);
    ui::BuildGoalDialogs(dialogLayer, *goals.missions, *goals.challenge);
    page->missionsController = goals.missions;
    page->challengeController = goals.challenge;

    const ui::AchievementPage results = ui::BuildAchievementPage(engine);
    const ui::ShopPage shop = ui::BuildShopPage(engine);
    InstallAds(*camera, ui::BuildHouseAdPanel(engine), GameSettings::Current().adNetwork);

    HeroController* hero = runner.runner.hero;
    engine::Ref<engine::GameObject> pursuer = page->createEnemyLeft;
    const ui::ConstructHeroPage heroes = ui::BuildConstructHeroPage(
        engine, [hero, shelf] { RedressRunner(*hero, shelf); },
        [hero, pursuer](bool show) { ShowHomeFigures(*hero, pursuer.get(), show); });

    AddPages(*page, *extras, results, dialogs, afterRun, openBox, heroes, shop, goals,
             ui::BuildFreeOffers(dialogLayer, *page));

    InstallGameSounds();
    InstallGameAudio(engine, nullptr);  // the main page starts the music when it resets the home screen
    camera->SetActive(true);
}
