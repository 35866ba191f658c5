/*
 * Assembles two goal dialogs on one shared frame and stores their parts in the controllers that
 * run them. BuildGoalDialog makes the panel, texts, buttons and a hidden record box, then returns
 * that box for BuildMissions to fill with a row of pictures and counts, or for BuildChallenge to
 * fill with a word. Clicks go by method name to the controller's own game object, so the names
 * given here must match its methods.
 */
#include "game/content/ui/GoalDialogsUi.h"

#include "engine/core/Transform.h"
#include "game/content/ui/UiKit.h"
#include "game/goals/ChallengeController.h"
#include "game/goals/MissionsController.h"
#include "game/localisation/AllLanguages.h"

namespace ui {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kPanel{420.0f, 480.0f};
// Boxes anchored to the panel's top are placed by their top edge.
constexpr float kContentY = -112.0f;
constexpr Vector2 kContent{376.0f, 120.0f};

// The parts both dialogs have; `content` is the record view, filled by the caller.
GameObject* BuildGoalDialog(GameObject* layer, const char* name, DailyGoalDialog& c, const LangRow& title) {
    GameObject* self = &c.gameObject();
    Dialog d = MakeDialog(name, layer, kPanel, AllLanguages::Now(title));
    c.messageBox = d.root;
    c.textTitle = d.title;
    CloseButton(d.panel, self, "ButtonCloseClick");

    c.textInfo = PanelText("TextInfo", d.panel, {0.0f, -58.0f}, {376.0f, 44.0f}, size::kButton, Face::Body);
    c.textInfo->color = palette::kBlue;

    // The record and the no-content text take the same rectangle, so they must not show together.
    // The record starts hidden and the text visible.
    GameObject* content = Box("Content", d.panel);
    BoxOf(content).Anchor({0.5f, 1.0f}, {0.0f, kContentY}, kContent);
    content->SetActive(false);
    c.parentContent = content;
    c.textNoContent = PanelText("TextNoContent", d.panel, {0.0f, kContentY}, kContent, size::kTitle, Face::Heading);
    c.textNoContent->color = {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.55f};

    c.textNote = PanelText("TextNote", d.panel, {0.0f, -246.0f}, {376.0f, 124.0f}, size::kSmall + 1.0f, Face::Body);

    engine::Button* button = MakeButton("ButtonApplyCancel", d.panel, "button-white", self, "ButtonApplyCancelClick",
                                        AllLanguages::Now(AllLanguages::menuApply));
    BoxOf(&button->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 30.0f}, {260.0f, 68.0f});
    c.imageButApplyCancel = button->GetComponent<engine::Image>();
    c.textApplyCancel = CaptionOf(button);
    // Both calls run once the shared fields are set but before the caller adds its record fields,
    // so at this point they cannot count on iconRequire, numRequire or textValueText.
    c.UpdateLanguage();
    c.HandleFailLoad();
    return content;
}

// A picture in the record row, centred at `x`.
engine::Image* RowIcon(const char* name, GameObject* row, float x, std::string_view sprite) {
    GameObject* icon = Picture(name, row, sprite);
    BoxOf(icon).Anchor({0.5f, 0.5f}, {x, 0.0f}, {84.0f, 84.0f});
    auto* image = icon->GetComponent<engine::Image>();
    image->preserveAspect = true;
    return image;
}

// A count beside its picture ("x5"), starting at `left`.
engine::Text* RowCount(const char* name, GameObject* row, float left, float width) {
    LabelStyle style = OnPanel(size::kCounter + 6.0f, Face::Heading);
    style.alignment = engine::TextAnchor::MiddleLeft;
    style.color = palette::kInk;
    engine::Text* label = Label(name, row, "x0", style);
    // The box is placed by its centre, so half the width is added to the left edge: -94 with a
    // width of 70 gives -59, and the label spans -94 to -24.
    BoxOf(&label->gameObject()).Anchor({0.5f, 0.5f}, {left + width * 0.5f, 0.0f}, {width, 60.0f});
    return label;
}

void BuildMissions(GameObject* layer, MissionsController& c) {
    GameObject* row = BuildGoalDialog(layer, "missionsBox", c, AllLanguages::menuMissions);
    // [item x5] > [reward x500]
    c.iconRequire = RowIcon("IconRequire", row, -138.0f, "mission-Star");
    c.numRequire = RowCount("NumRequire", row, -94.0f, 70.0f);
    AddIcon(row, "arrow-right-glyph", 40.0f, palette::kGold, {-6.0f, 0.0f});
    c.iconResult = RowIcon("IconResult", row, 54.0f, "coin");
    c.numResult = RowCount("NumResult", row, 98.0f, 92.0f);
}

void BuildChallenge(GameObject* layer, ChallengeController& c) {
    GameObject* content = BuildGoalDialog(layer, "challengeBox", c, AllLanguages::menuChallenge);
    LabelStyle style = OnPanel(60.0f, Face::Heading);
    style.color = palette::kBlue;
    engine::Text* word = Label("TextValue", content, "", style);
    word->outlineWidth = 3.0f;
    word->outlineColor = palette::kInk;
    BoxOf(&word->gameObject()).Stretch();
    c.textValueText = word;
}

}  // namespace

void BuildGoalDialogs(GameObject* dialogLayer, MissionsController& missions, ChallengeController& challenge) {
    BuildMissions(dialogLayer, missions);
    BuildChallenge(dialogLayer, challenge);
}

}  // namespace ui
