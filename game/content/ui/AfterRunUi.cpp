/*
 * Builds the three things that can follow a crash: the offer to continue, the dialog for too few
 * keys and the new-best page. Each builder makes an object under the dialog layer, adds its
 * controller and stores the widgets the controller works with in its fields. The not-enough-keys
 * dialog also fills two fields of the home page, and the new-best page has a second half, a stage
 * hung from the camera. BuildAfterRun loads the languages first, since the captions are read while
 * the widgets are made, and then builds the page before the dialogs.
 */
#include "game/content/ui/AfterRunUi.h"

#include "engine/ui/Button.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/ui/UiKit.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/UiPulse.h"

namespace ui {
namespace {

using engine::GameObject;
using engine::Vector2;

// Gives a copy of the text in the language current at the call, so a later change of language does
// not reach a label made with it.
std::string Now(const LangRow& row) { return AllLanguages::Now(row); }

const Vector2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};

// A press anywhere on `parent` outside what lies above it calls `method`.
void TapSurface(const char* name, GameObject* parent, GameObject* target, const char* method) {
    // The image is kept, though invisible, because it is what takes the press.
    engine::Button* tap = MakeButton(name, parent, "", target, method);
    BoxOf(&tap->gameObject()).Stretch();
    tap->gameObject().GetComponent<engine::Image>()->color = {0, 0, 0, 0};
    tap->pressDepth = 0.0f;
    // The button has a colour for each of its states, so all three are cleared; otherwise the
    // surface would show when pressed or disabled. Zero press depth keeps it from moving.
    tap->pressedColor = tap->normalColor = tap->disabledColor = {0, 0, 0, 0};
}

// A pill with the key icon and the keys owned.
engine::Text* KeysPill(GameObject* panel, float y) {
    GameObject* pill = Picture("KeysOwned", panel, "pill");
    BoxOf(pill).Anchor(kTop, {0.0f, y}, {150.0f, 46.0f});
    AddIcon(pill, "key", 38.0f, palette::kWhite, {-48.0f, 1.0f});
    LabelStyle style = OverWorld(size::kCounter - 4);
    engine::Text* count = Label("Count", pill, "0", style);
    BoxOf(&count->gameObject()).Stretch({0, 0}, {1, 1}, {52.0f, 2.0f, 14.0f, 2.0f});
    return count;
}

GameObject* BuildSaveMe(GameObject* layer) {
    // The first child of the root has to be the dim, as the tap surface below is attached to child
    // 0. Being inside the dim, it lies under the panel, so a press on the panel does not decline
    // the offer.
    Dialog d = MakeDialog("saveMe", layer, {400.0f, 480.0f}, Now(AllLanguages::playSaveMe));
    auto* c = d.root->AddComponent<MessageSaveMe>();
    c->textSaveMe = d.title;
    // The dim is the outside of the panel: a tap there declines.
    TapSurface("TapOutside", &d.root->transform().GetChild(0)->gameObject(), d.root, "PanelOutsideClick");

    GameObject* ring = Box("Countdown", d.panel);
    BoxOf(ring).Anchor(kTop, {0.0f, -58.0f}, {176.0f, 176.0f});
    AddImage(ring, "ring", {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.15f});
    // Two copies of the same ring: the faint one stays whole as the track, and the green one over
    // it is a radial fill. The controller gets the green one as iconCooldown and can show the time
    // left by its fill.
    GameObject* drain = Picture("Time", ring, "ring", palette::kGreen);
    BoxOf(drain).Stretch();
    auto* fill = drain->GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillOrigin = 0;
    fill->fillClockwise = false;
    c->iconCooldown = fill;
    GameObject* key = Picture("Key", ring, "key");
    BoxOf(key).Anchor(kCentre, {0.0f, 22.0f}, {70.0f, 70.0f});
    key->GetComponent<engine::Image>()->preserveAspect = true;
    LabelStyle price = OnPanel(44.0f, Face::Heading);
    price.color = palette::kInk;
    c->textKey = Label("TextKey", ring, "1", price);
    BoxOf(&c->textKey->gameObject()).Anchor(kCentre, {0.0f, -44.0f}, {120.0f, 64.0f});

    GameObject* seconds = Picture("Seconds", ring, "round-yellow");
    BoxOf(seconds).Anchor({1.0f, 1.0f}, {14.0f, 10.0f}, {56.0f, 56.0f});
    c->textSeconds = Label("Number", seconds, "10", OverWorld(size::kCounter - 2));

    // The parts are stacked by offsets from the panel's top: the ring ends at 58 + 176 = 234, this
    // pill starts at 248 and the green button at 310. Resizing one means moving those below it.
    c->totalTextKey = KeysPill(d.panel, -248.0f);

    engine::Button* go = MakeButton("ButtonSaveMe", d.panel, "button-green", d.root, "ButtonSaveMeClick");
    BoxOf(&go->gameObject()).Anchor(kTop, {0.0f, -310.0f}, {260.0f, 76.0f});
    AddIcon(&go->gameObject(), "play-glyph", 46.0f, palette::kWhite, {4.0f, 0.0f});

    // Sends the same method as a tap outside, so both ways of declining end alike. Its image and
    // state colours are transparent, which leaves only the words to see.
    engine::Button* no = MakeButton("ButtonNoThanks", d.panel, "", d.root, "PanelOutsideClick", " ");
    BoxOf(&no->gameObject()).Anchor(kTop, {0.0f, -402.0f}, {240.0f, 52.0f});
    no->gameObject().GetComponent<engine::Image>()->color = {0, 0, 0, 0};
    no->pressedColor = no->normalColor = no->disabledColor = {0, 0, 0, 0};
    c->textNoThanks = CaptionOf(no);
    c->textNoThanks->color = palette::kInk;
    c->textNoThanks->outlineWidth = 0.0f;
    c->textNoThanks->fontSize = size::kBody;
    return d.root;
}

// The dialog has two owners: the title and note go to its own controller, while the keys needed
// and the keys owned go to the home page's fields. The home page must therefore exist before this
// is called.
GameObject* BuildNotEnoughKeys(GameObject* layer, PageMainGame& home) {
    Dialog d = MakeDialog("mesNotEnoughKey", layer, {400.0f, 420.0f}, Now(AllLanguages::heroNotEnough));
    auto* c = d.root->AddComponent<MessageBuyKeys>();
    c->textTitle = d.title;
    GameObject* badge = Picture("Badge", d.panel, "round-yellow");
    BoxOf(badge).Anchor(kTop, {0.0f, -50.0f}, {84.0f, 84.0f});
    AddIcon(badge, "key", 54.0f);
    LabelStyle need = OnPanel(size::kCounter, Face::Heading);
    need.color = palette::kInk;
    home.textNeedKeys = Label("TextNeedKeys", d.panel, "", need);
    BoxOf(&home.textNeedKeys->gameObject()).Anchor(kTop, {0.0f, -144.0f}, {360.0f, 40.0f});
    home.textTotalKeySave = KeysPill(d.panel, -190.0f);
    c->textNote = PanelText("TextNote", d.panel, {0.0f, -246.0f}, {360.0f, 64.0f}, size::kBody, Face::Body);
    engine::Button* ok = MakeButton("ButtonOkay", d.panel, "button-yellow", d.root, "ButtonCancel",
                                    Now(AllLanguages::playBonusButton));
    BoxOf(&ok->gameObject()).Anchor(kBottom, {0.0f, 26.0f}, {240.0f, 68.0f});
    return d.root;
}

GameObject* BuildHighScore(GameObject* layer, GameObject& camera, AfterRun& out) {
    GameObject* root = Box("highScore", layer);
    BoxOf(root).Stretch();
    root->SetActive(false);
    auto* c = root->AddComponent<PageHighScore>();
    TapSurface("TapToContinue", root, root, "TapToContinue");

    // The words sit on a band of shade at the top; the character walks below it, in the open.
    GameObject* band = Box("Band", root);
    // Both anchors are on the top edge, so the bottom inset of -300 makes the band 300 high,
    // measured down from the top.
    BoxOf(band).Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -300.0f, 0.0f, 0.0f});
    AddImage(band, "", {palette::kDim.r, palette::kDim.g, palette::kDim.b, 0.45f});
    GameObject* trophy = Picture("Trophy", root, "round-yellow");
    BoxOf(trophy).Anchor(kTop, {0.0f, -52.0f}, {72.0f, 72.0f});
    AddIcon(trophy, "trophy-glyph", 44.0f);
    LabelStyle title = OverWorld(40.0f);
    title.color = palette::kGold;
    c->textTitleHighScore = Label("TextTitle", root, Now(AllLanguages::otherNewHighScore), title);
    BoxOf(&c->textTitleHighScore->gameObject()).Anchor(kTop, {0.0f, -130.0f}, {440.0f, 56.0f});
    LabelStyle score = OverWorld(60.0f);
    // The counting effect works on the font size, so best fit must not choose it as well.
    score.bestFit = false;
    c->textHighScore = Label("TextHighScore", root, "0", score);
    BoxOf(&c->textHighScore->gameObject()).Anchor(kTop, {0.0f, -186.0f}, {440.0f, 108.0f});
    auto* countUp = c->textHighScore->gameObject().AddComponent<EffectUpScore>();
    countUp->timeEffect = 30;  // 0.6 s: long enough to see the count
    countUp->addSizeFont = 10.0f;
    c->effectHighScore = countUp;

    c->textTapToContinue = Label("TextTapToContinue", root, Now(AllLanguages::otherTapContinue), OverWorld(size::kButton));
    BoxOf(&c->textTapToContinue->gameObject()).Anchor(kBottom, {0.0f, 70.0f}, {420.0f, 48.0f});
    c->textTapToContinue->gameObject().AddComponent<UiPulse>();

    // The stage stands on the ground a little ahead of the camera wherever the run ended.
    GameObject* stage = engine::GameObject::Create("HighScoreStage");
    // Placed in the camera's own frame, 3.2 below it and 9 ahead, so it follows the camera. It is
    // no child of the page, so hiding the page does not hide it: the stage has its own switch and
    // the controller is given it.
    stage->transform().SetParent(&camera.transform(), false);
    stage->transform().localPosition = {0.0f, -3.2f, 9.0f};
    stage->transform().SetLocalEulerAngles({-16.0f, 0.0f, 0.0f});  // upright on the ground, not tilted with the view
    stage->SetActive(false);
    c->stage = stage;
    // Points on the stage: the character starts 5.5 to the left and ends in the middle.
    c->pointBeginHero = {-5.5f, 0.0f, 0.0f};
    c->pointShowHero = {0.0f, 0.0f, 0.0f};
    const model::CharacterClips& clips = model::RunnerClips();
    // Only the names are kept. The player made in buildCharacter gets the whole runner set, which
    // holds both clips.
    c->runClip = clips.aniRunNormal->name;
    c->idleClip = clips.aniIdleMenu->name;
    // The hero's code is read when this runs, not when the page is built, so a character chosen in
    // between is the one that appears. If it cannot be built, 001 stands in; if that fails too,
    // the result is null.
    c->buildCharacter = [](GameObject& parent) -> GameObject* {
        GameObject* figure = model::BuildCharacter(Modules::codeHeroUse, &parent);
        if (!figure) figure = model::BuildCharacter("001", &parent);
        if (figure) model::AddClipPlayer(figure, model::RunnerClips().All(), "");
        return figure;
    };
    out.highScorePage = c;
    return root;
}

}  // namespace

AfterRun BuildAfterRun(GameObject* dialogLayer, GameObject& camera, PageMainGame& home) {
    // The builders below read captions through Now, so the languages must be loaded before any of
    // them runs.
    AllLanguages::EnsureLoaded();
    AfterRun out;
    // The page first: the dialogs open above it.
    out.highScore = BuildHighScore(dialogLayer, camera, out);
    out.notEnoughKeys = BuildNotEnoughKeys(dialogLayer, home);
    out.saveMe = BuildSaveMe(dialogLayer);
    return out;
}

}  // namespace ui
