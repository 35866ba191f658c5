/*
 * Builds the main scene's dialogs as object trees and hooks their labels, buttons and slider to
 * controller components. Each builder puts the controller on the dialog's root and returns that
 * root; most clicks are sent there by method name, so the strings given to the buttons must match
 * what the controller answers to. Captions made from a single blank are left for the controller to
 * fill through the label pointers it receives. BuildDialogs loads the texts first, runs the
 * builders in drawing order, and only then links the dialogs that open or return to one another.
 */
#include "game/content/ui/DialogsUi.h"
#include "game/content/ui/UiArt.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/text/FontManifest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/content/ui/UiKit.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/ButtonLanguage.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/MessageBonusFirst.h"
#include "game/ui/MessageInviteFB.h"
#include "game/ui/MessageListLanguage.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageRate.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/MessageShareFB.h"
#include "game/ui/MessageTimeCount.h"
#include "game/ui/UpdateCountTime.h"

#include <functional>

namespace ui {
namespace {

using engine::GameObject;
using engine::Vector2;

// The result is a string of its own, so a label keeps the text looked up while it was built;
// another language shows only once someone writes to the label again. The rows must be loaded
// before the first call, which BuildDialogs sees to.
std::string Now(const LangRow& row) { return AllLanguages::Now(row); }

// --- settings ---------------------------------------------------------------------------------

constexpr float kSettingWidth = 448, kSettingHeight = 640, kRowHeight = 54, kRowsTop = 56;

// What a settings row hands back to BuildSetting: the box to hang the value's control on, and the
// caption for the controller. Neither pointer is owned.
struct Row {
    GameObject* box;
    engine::Text* caption;
};

// Places row `index`, counted from 0, below the one before it: row 0 is at -56, row 7 at -(56 + 7
// * 54) = -434. Eight rows take 56 + 8 * 54 = 488 of the panel's 640, and the two buttons at the
// bottom use the rest, so another row needs a taller panel.
Row SettingRow(GameObject* panel, const char* name, int index) {
    GameObject* row = Box(name, panel);
    BoxOf(row).Anchor({0.5f, 1.0f}, {0.0f, -(kRowsTop + kRowHeight * static_cast<float>(index))},
                      {kSettingWidth - 48.0f, kRowHeight});
    LabelStyle style = OnPanel(size::kBody, Face::Heading);
    style.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* caption = Label("Caption", row, {}, style);
    // The row is 448 - 48 = 400 wide, so the caption's share ends at 220. A value button of the
    // default width 170 begins at 230, which keeps long captions off it; widen one only by
    // narrowing the other.
    BoxOf(&caption->gameObject()).Stretch({0.0f, 0.0f}, {0.55f, 1.0f}, {0.0f, 0.0f, 8.0f, 0.0f});
    return {row, caption};
}

// The pill on the right of a row showing the setting's value; returns its caption.
engine::Text* ValueButton(Row row, GameObject* dialog, const char* name, const char* method, float width = 170.0f) {
    // The blank gives the button a caption to be found by CaptionOf just below; the setting's
    // value is written later through the returned pointer.
    engine::Button* button = MakeButton(name, row.box, "button-blue", dialog, method, " ");
    BoxOf(&button->gameObject()).Anchor({1.0f, 0.5f}, {0.0f, 0.0f}, {width, 46.0f});
    engine::Text* caption = CaptionOf(button);
    caption->fontSize = 22.0f;
    return caption;
}

// Every row follows one pattern: SettingRow makes the line, its caption goes into a text field of
// MessageSetting, and the value button's caption into a value field. The controller must be added
// before the rows, since they store into it as they are made. Its link to the language list stays
// unset here, as that dialog is built later.
GameObject* BuildSetting(GameObject* layer, GameObject* mainCamera) {
    Dialog d = MakeDialog("mesSetting", layer, {kSettingWidth, kSettingHeight}, Now(AllLanguages::menuSetting));
    auto* c = d.root->AddComponent<MessageSetting>();
    c->textTitle = d.title;
    c->mainCamera = mainCamera;
    CloseButton(d.panel, d.root, "ButtonCloseMessage");

    Row language = SettingRow(d.panel, "RowLanguage", 0);
    c->textLanguage = language.caption;
    c->valueLanguage = ValueButton(language, d.root, "ButtonLanguage", "ButtonLanguageClick", 116.0f);
    GameObject* flag = Picture("Flag", language.box, "flag-EN");
    // Measured from the row's right edge: the button takes 116, a gap of 8 gives 124, and the
    // flag's 54 reaches 178. That is 222 from the left, just past the caption's end at 220, which
    // is why this row's button is narrower than the others.
    BoxOf(flag).Anchor({1.0f, 0.5f}, {-124.0f, 0.0f}, {54.0f, 36.0f});
    c->iconFlag = flag->GetComponent<engine::Image>();
    c->iconFlag->preserveAspect = true;

    Row music = SettingRow(d.panel, "RowMusic", 1);
    c->textBGMusic = music.caption;
    c->valueVolumeBG = ValueButton(music, d.root, "ButtonMusic", "ButtonVolumeBGClick");
    Row sound = SettingRow(d.panel, "RowSound", 2);
    c->textAGMusic = sound.caption;
    c->valueVolumeAT = ValueButton(sound, d.root, "ButtonSound", "ButtonVolumeATClick");
    Row effect = SettingRow(d.panel, "RowEffect", 3);
    c->textLevelEffect = effect.caption;
    c->valueReducedEffect = ValueButton(effect, d.root, "ButtonEffect", "ButtonReducedEffects");
    Row sky = SettingRow(d.panel, "RowSky", 4);
    c->textSkyEffect = sky.caption;
    c->valueSkyEffect = ValueButton(sky, d.root, "ButtonSky", "ButtonSkyEffect");

    Row sensitivity = SettingRow(d.panel, "RowSensitivity", 5);
    c->textSensitivity = sensitivity.caption;
    GameObject* track = Picture("Slider", sensitivity.box, "bar-track");
    BoxOf(track).Anchor({1.0f, 0.5f}, {-8.0f, 0.0f}, {160.0f, 18.0f});
    // The track itself has to catch the touch, because the Slider sits on this object and not on
    // the fill or the knob.
    track->GetComponent<engine::Image>()->raycastTarget = true;
    auto* slider = track->AddComponent<engine::Slider>();
    GameObject* fill = Picture("Fill", track, "bar-fill");
    BoxOf(fill).Stretch();
    GameObject* knob = Picture("Knob", track, "slider-knob");
    BoxOf(knob).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f});
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->handleRect = knob->GetComponent<engine::RectTransform>();
    slider->targetGraphic = knob->GetComponent<engine::Image>();
    // Sent by name to the dialog's root, like the button clicks, so MessageSetting needs a method
    // of this name.
    slider->onValueChanged.push_back({d.root, "SliderSensitivity", {}});
    c->sliderSensitivity = slider;

    Row competitor = SettingRow(d.panel, "RowCompetitor", 6);
    c->textCompetitor = competitor.caption;
    // Two lines ("(Need to reset)" under the name): the caption may use the rows' gaps.
    BoxOf(&competitor.caption->gameObject()).Stretch({0.0f, 0.0f}, {0.55f, 1.0f}, {0.0f, -9.0f, 8.0f, -9.0f});
    c->valueCountryEnemy = ValueButton(competitor, d.root, "ButtonCompetitor", "ButtonCountryEnemy");
    Row curved = SettingRow(d.panel, "RowCurvedWorld", 7);
    c->textCurvedWorld = curved.caption;
    c->valueCurvedWorld = ValueButton(curved, d.root, "ButtonCurvedWorld", "ButtonCurvedWorld");

    engine::Button* privacy = MakeButton("ButtonPrivacyPolicy", d.panel, "button-grey", d.root, "ButtonPrivacyPolicy", " ");
    // Counted from the panel's bottom, the quit button fills 22 to 76 and this one 86 to 140. The
    // last row ends 640 - 488 = 152 from the bottom, which leaves 12 between them.
    BoxOf(&privacy->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 86.0f}, {400.0f, 54.0f});
    c->textButtonPrivacyPolicy = CaptionOf(privacy);
    // One above the other, full width: long single words ("КОНФИДЕНЦИАЛЬНОСТЬ") fit.
    BoxOf(&c->textButtonPrivacyPolicy->gameObject()).Stretch({0, 0}, {1, 1}, {4.0f, 8.0f, 4.0f, 4.0f});
    engine::Button* quit = MakeButton("ButtonQuitGame", d.panel, "button-red", d.root, "ButtonQuitGame", " ");
    BoxOf(&quit->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 22.0f}, {400.0f, 54.0f});
    c->textButtonQuitGame = CaptionOf(quit);
    BoxOf(&c->textButtonQuitGame->gameObject()).Stretch({0, 0}, {1, 1}, {4.0f, 8.0f, 4.0f, 4.0f});
    return d.root;
}

// --- pause and countdown ---------------------------------------------------------------------

// A wide button with a glyph on its left and a caption beside it.
engine::Text* GlyphButton(const char* name, GameObject* panel, std::string_view body, GameObject* dialog,
                          const char* method, std::string_view glyph, float y, engine::Button** made = nullptr) {
    engine::Button* button = MakeButton(name, panel, body, dialog, method, " ");
    BoxOf(&button->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, y}, {300.0f, 68.0f});
    // Offsets are from the button's centre: the 38 wide glyph spans -131 to -93, and the caption
    // below starts 70 from the left edge, at -80, so the two stay apart.
    AddIcon(&button->gameObject(), glyph, 38.0f, palette::kWhite, {-112.0f, 2.0f});
    engine::Text* caption = CaptionOf(button);
    BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {70.0f, 8.0f, 16.0f, 4.0f});
    // Only a caller that has to change the button further asks for it; the others leave `made`
    // null.
    if (made) *made = button;
    return caption;
}

// The title is left empty and a pause glyph is put on the title's parent instead. The countdown
// fields of MessagePauseGame stay unset until BuildDialogs fills them, because the countdown is
// built after this dialog.
GameObject* BuildPause(GameObject* layer) {
    Dialog d = MakeDialog("mesPauseGame", layer, {400.0f, 500.0f}, "");
    AddIcon(&d.title->transform().parent()->gameObject(), "pause-glyph", 34.0f);
    auto* c = d.root->AddComponent<MessagePauseGame>();
    // Resuming is the same as closing the dialog, so this is bound to the close method and there
    // is no separate close button.
    engine::Button* resume = MakeButton("ButtonResume", d.panel, "round-green", d.root, "ButtonCloseClick");
    BoxOf(&resume->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, -58.0f}, {132.0f, 132.0f});
    AddIcon(&resume->gameObject(), "play-glyph", 66.0f, palette::kWhite, {5.0f, 0.0f});
    c->textGoHome = GlyphButton("ButtonHome", d.panel, "button-yellow", d.root, "ButtonHomeClick", "home-glyph", -212.0f);
    c->textSetting =
        GlyphButton("ButtonSetting", d.panel, "button-blue", d.root, "ButtonSettingClick", "settings-glyph", -296.0f);
    // Sharing a recorded run needs the platform's recorder: shown, but not usable here.
    engine::Button* video = nullptr;
    // No target and no method are given, so a press has nothing to call, whatever the button looks
    // like.
    c->textButUpVideo = GlyphButton("ButtonUpVideo", d.panel, "button-green", nullptr, nullptr, "video-glyph", -380.0f,
                                    &video);
    auto* status = video->gameObject().AddComponent<ButtonStatus>();
    status->myBackground = video->GetComponent<engine::Image>();
    // Keeps the green body the button was made with as its enabled look, so it has to be read
    // before Disable() is called below.
    status->enableBody = status->myBackground->sprite;
    status->disableBody = Sprite("button-grey");
    status->disableColorBackground = palette::kWhite;  // the grey body as drawn
    status->disableColorText = {1.0f, 1.0f, 1.0f, 0.75f};
    status->myText = c->textButUpVideo.get();
    // The glyph is found by the name "Icon" among the button's children; if that name changes,
    // myIcon stays unset without any error.
    for (engine::Transform* child : video->transform().children())
        if (child->gameObject().name == "Icon") status->myIcon = child->gameObject().GetComponent<engine::Image>();
    // Comes last, once the bodies, colours, label and icon it may need are all in place.
    status->Disable();
    return d.root;
}

// The controller is built on the first call and shared from then on, so a change made to it
// through one animator's pointer would show in every other user of it.
engine::AnimatorControllerPtr CountAnimator() {
    static const engine::AnimatorControllerPtr controller = [] {
        // One pass lasts a second: the digit starts at 1.4 times its size, settles to 1.0 after
        // 0.25 s and holds. The event below is set at 1.0, the time of the last key; change the
        // two together, or the count no longer steps at the end of the pop.
        auto clip = ScaleClip("CountPop", "", {{0.0f, 1.4f}, {0.25f, 1.0f}, {1.0f, 1.0f}}, engine::WrapMode::Loop);
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CountNumber";
        // One step of the count at the end of every pop.
        c->AddState("Pop", clip, 1.0f, true).AddEvent(1.0f, "UpdateValueCount");
        c->SetEntryState("Pop");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

// Built by hand rather than with MakeDialog, as it has no panel, title or buttons: a dimmed full
// screen, a line of text and the number. The root and the number are switched off separately, so
// showing the root alone does not start the count.
GameObject* BuildCountTime(GameObject* layer) {
    GameObject* root = Box("mesCountTime", layer);
    BoxOf(root).Stretch();
    root->SetActive(false);
    GameObject* dim = Box("Dim", root);
    BoxOf(dim).Stretch();
    // Takes the palette's dim colour but sets its own opacity of 0.25, so the track stays visible
    // while the player gets ready.
    AddImage(dim, "", {palette::kDim.r, palette::kDim.g, palette::kDim.b, 0.25f});
    auto* c = root->AddComponent<MessageTimeCount>();
    engine::Text* startIn = Label("TextStartIn", root, Now(AllLanguages::playStartIn), OverWorld(size::kTitle));
    BoxOf(&startIn->gameObject()).Anchor({0.5f, 0.5f}, {0.0f, 70.0f}, {400.0f, 56.0f});
    c->textStartIn = startIn;

    GameObject* number = Box("EffectCount", root);
    BoxOf(number).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 160.0f});
    LabelStyle style = OverWorld(120.0f);
    // The digit keeps its set size, so only the pop's scaling changes how large it looks.
    style.bestFit = false;
    engine::Text* digits = Label("Number", number, "3", style);
    // Sits on the same object as the Animator so that the clip's "UpdateValueCount" event finds
    // it.
    auto* count = number->AddComponent<UpdateCountTime>();
    count->myText = digits;
    auto* animator = number->AddComponent<engine::Animator>();
    // Unscaled time lets the count run on while game time is stopped or slowed.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->SetController(CountAnimator());
    // An inactive object's animator does not run, so the count waits until this is activated
    // through effectTimeShow, or through the pause dialog's effectCount, which points to the same
    // object.
    number->SetActive(false);
    c->effectTimeShow = number;
    return root;
}

// --- language list ----------------------------------------------------------------------------

GameObject* BuildLanguageList(GameObject* layer) {
    // The viewport clips and scrolls, the content inside it lays out the grid, and the items are
    // the content's children. One item is built here; the controller is given the content rather
    // than the item, so it has to reach items as children.
    Dialog d = MakeDialog("listLanguageBox", layer, {kSettingWidth, 600.0f}, Now(AllLanguages::menuLanguage));
    auto* c = d.root->AddComponent<MessageListLanguage>();
    c->textTitle = d.title;
    CloseButton(d.panel, d.root, "CloseListLanguage");

    GameObject* viewport = Box("Viewport", d.panel);
    BoxOf(viewport).Stretch({0, 0}, {1, 1}, {16.0f, 20.0f, 16.0f, 60.0f});
    AddImage(viewport, "", {1, 1, 1, 0});  // catches drags between the items
    viewport->AddComponent<engine::RectMask>();
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();

    GameObject* content = Box("Content", viewport);
    // The height starts at 0 and fitContent below sets it from the rows. Anchored at the top, the
    // content grows downwards and the list opens at its first row.
    BoxOf(content).Anchor({0.5f, 1.0f}, {0.0f, 0.0f}, {kSettingWidth - 32.0f, 0.0f});
    auto* grid = content->AddComponent<engine::LayoutGroup>();
    grid->axis = engine::LayoutGroup::Axis::Grid;
    // Two columns fit: 4 + 196 + 12 + 196 + 4 = 412 of the content's 416. A wider cell or gap that
    // adds more than 4 in total drops the grid to one column.
    grid->cellSize = {196.0f, 64.0f};
    grid->spacing = 12.0f;
    grid->padding = {4.0f, 8.0f, 4.0f, 8.0f};
    grid->childAlignment = {0.5f, 1.0f};
    grid->fitContent = true;
    scroll->content = content->GetComponent<engine::RectTransform>();
    c->contentList = content;

    engine::Button* item = MakeButton("Item", content, "button-blue", nullptr, nullptr);
    // The item is its own target, so it can be bound only once it exists. ClickButton then goes to
    // the ButtonLanguage added below and not to the dialog's root.
    item->Bind(&item->gameObject(), "ClickButton");
    item->gameObject().AddComponent<ButtonLanguage>();
    GameObject* avatar = Picture("Avatar", &item->gameObject(), "flag-EN");
    BoxOf(avatar).Anchor({0.0f, 0.5f}, {12.0f, 2.0f}, {54.0f, 36.0f});
    avatar->GetComponent<engine::Image>()->preserveAspect = true;
    LabelStyle style = OnButton(22.0f);
    style.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* name = Label("Name", &item->gameObject(), "English", style);
    BoxOf(&name->gameObject()).Stretch({0, 0}, {1, 1}, {74.0f, 8.0f, 10.0f, 4.0f});
    return d.root;
}

// --- rating, sharing, inviting, first bonus ------------------------------------------------

template <class Controller>
GameObject* BuildNotice(GameObject* layer, const char* name, const LangRow& title, const LangRow& note,
                        const LangRow& button, std::string_view buttonBody,
                        const std::function<void(GameObject* panel)>& art) {
    // Shared by the rating, sharing and inviting dialogs, which differ in texts, button colour and
    // art. The Controller type must have the fields textTitle, textNote and textButton, and answer
    // to ButtonCloseClick and ButtonActionClick; a missing field fails to compile, but a missing
    // method does not, as it is only a string here.
    Dialog d = MakeDialog(name, layer, {420.0f, 400.0f}, Now(title));
    auto* c = d.root->AddComponent<Controller>();
    c->textTitle = d.title;
    CloseButton(d.panel, d.root, "ButtonCloseClick");
    // Called once, during the build, and not kept afterwards.
    art(d.panel);
    c->textNote = PanelText("TextNote", d.panel, {0.0f, -160.0f}, {376.0f, 136.0f}, size::kBody, Face::Body);
    c->textNote->text = Now(note);
    engine::Button* action = MakeButton("ButtonAction", d.panel, buttonBody, d.root, "ButtonActionClick", Now(button));
    BoxOf(&action->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 28.0f}, {260.0f, 68.0f});
    c->textButton = CaptionOf(action);
    return d.root;
}

// Five stars of 52 with four gaps of 8 take 292 of the row's 300. Only their size is set, because
// the layout group places them.
void Stars(GameObject* panel) {
    GameObject* row = Box("Stars", panel);
    BoxOf(row).Anchor({0.5f, 1.0f}, {0.0f, -62.0f}, {300.0f, 60.0f});
    auto* layout = row->AddComponent<engine::LayoutGroup>();
    layout->axis = engine::LayoutGroup::Axis::Horizontal;
    layout->spacing = 8.0f;
    layout->childAlignment = {0.5f, 0.5f};
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Picture("Star", row, "star");
        BoxOf(star).sizeDelta = {52.0f, 52.0f};
        star->GetComponent<engine::Image>()->preserveAspect = true;
    }
}

// The lambda copies the views, not the characters, so the text behind both arguments must outlive
// the returned function. The callers pass string literals, which do.
std::function<void(GameObject*)> Badge(std::string_view body, std::string_view glyph) {
    return [body, glyph](GameObject* panel) {
        GameObject* badge = Picture("Badge", panel, body);
        BoxOf(badge).Anchor({0.5f, 1.0f}, {0.0f, -52.0f}, {84.0f, 84.0f});
        AddIcon(badge, glyph, 46.0f);
    };
}

// Unlike BuildNotice, the labels go into `out` rather than into the controller, since the main
// page fills them. There is no close button: the take button is the one way out offered here, and
// it calls ButtonCloseBox.
GameObject* BuildBonusFirst(GameObject* layer, Dialogs& out) {
    Dialog d = MakeDialog("bonusFirstBox", layer, {420.0f, 400.0f}, Now(AllLanguages::playBonusTitle));
    d.root->AddComponent<MessageBonusFirst>();
    out.textTitleBonusFirst = d.title;
    GameObject* coin = Picture("Coin", d.panel, "coin");
    BoxOf(coin).Anchor({0.5f, 1.0f}, {0.0f, -52.0f}, {88.0f, 88.0f});
    coin->GetComponent<engine::Image>()->preserveAspect = true;
    out.textContentBonusFirst = PanelText("TextContent", d.panel, {0.0f, -160.0f}, {360.0f, 110.0f}, size::kBody, Face::Body);
    out.textContentBonusFirst->text = Now(AllLanguages::playBonusContent);
    engine::Button* take = MakeButton("ButtonTake", d.panel, "button-green", d.root, "ButtonCloseBox",
                                      Now(AllLanguages::playBonusButton));
    BoxOf(&take->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 28.0f}, {260.0f, 68.0f});
    out.textButtonBonusFirst = CaptionOf(take);
    return d.root;
}

}  // namespace

Dialogs BuildDialogs(GameObject* dialogLayer, GameObject* mainCamera) {
    // Must come before any builder, because they read their titles and captions from the rows
    // while building.
    AllLanguages::EnsureLoaded();
    // The list is static and outlives the scene, so it is filled only while empty; otherwise a
    // second build would append every flag again. Flags follow the order of kFontLanguageCodes, so
    // the same index means the same language in both.
    if (AllLanguages::listIconLang.empty())
        for (const char* code : engine::kFontLanguageCodes) AllLanguages::listIconLang.push_back(UiArt::Get(std::string("flag-") + code));

    Dialogs out;
    // Later dialogs draw above earlier ones: the countdown over the pause, settings over the
    // pause it is opened from, the language list over the settings.
    out.mesPauseGame = BuildPause(dialogLayer);
    out.mesCountTime = BuildCountTime(dialogLayer);
    out.rateBox = BuildNotice<MessageRate>(dialogLayer, "rateBox", AllLanguages::menuRate, AllLanguages::menuNoteRate,
                                           AllLanguages::menuButtonRate, "button-green", Stars);
    out.shareFBBox =
        BuildNotice<MessageShareFB>(dialogLayer, "shareFBBox", AllLanguages::menuShare, AllLanguages::menuNoteShare,
                                    AllLanguages::menuButtonShare, "button-blue", Badge("round-blue", "share-glyph"));
    out.inviteFBBox = BuildNotice<MessageInviteFB>(dialogLayer, "inviteFBBox", AllLanguages::menuInvite,
                                                   AllLanguages::menuNoteInvite, AllLanguages::menuButtonInvite,
                                                   "button-green", Badge("round-green", "invite-glyph"));
    out.bonusFirstBox = BuildBonusFirst(dialogLayer, out);
    out.mesSetting = BuildSetting(dialogLayer, mainCamera);
    out.listLanguageBox = BuildLanguageList(dialogLayer);

    // Links are made only now because some point forward, such as settings to the language list
    // built after it. The GetComponent results are used unchecked, which holds as long as each
    // builder adds its controller to the root it returns.
    auto* setting = out.mesSetting->GetComponent<MessageSetting>();
    setting->listLanguages = out.listLanguageBox;
    auto* list = out.listLanguageBox->GetComponent<MessageListLanguage>();
    list->settingBox = out.mesSetting;
    list->pauseBox = out.mesPauseGame;
    auto* pause = out.mesPauseGame->GetComponent<MessagePauseGame>();
    pause->countTimeResume = out.mesCountTime;
    // The pause dialog gets the number as well as the countdown's root, since the two are switched
    // on separately.
    pause->effectCount = out.mesCountTime->GetComponent<MessageTimeCount>()->effectTimeShow;
    return out;
}

}  // namespace ui
