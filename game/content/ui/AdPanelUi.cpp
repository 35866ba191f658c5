/*
 * Builds the full-screen house ad: a canvas that carries the controller, a banded sky behind, and
 * the ad's widgets inside the safe area. The mark, note, count and close caption are handed to the
 * controller, along with the close button's object. The close press is sent to the canvas, because
 * that is the object the controller sits on. The canvas is switched off before the controller is
 * returned.
 */
#include "game/content/ui/AdPanelUi.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "game/ads/HouseAdPanel.h"
#include "game/content/ui/UiKit.h"
#include "game/localisation/AllLanguages.h"

namespace ui {

namespace {
constexpr int kCanvasOrder = 50;  // over the pages (5) and their dialogs
constexpr int kBands = 6;
}  // namespace

HouseAdPanel* BuildHouseAdPanel(engine::Engine& engine) {
    using engine::GameObject;
    GameObject* canvas = engine.CreateGameObject("CanvasHouseAd");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
    auto* panel = canvas->AddComponent<HouseAdPanel>();

    // An opaque sky from deep blue to light: nothing under the ad shows or takes a press.
    for (int i = 0; i < kBands; ++i) {
        // t runs 0, 0.2 and so on to 1 from the bottom band to the top, taking the colour from
        // (0.10, 0.18, 0.42) to (0.22, 0.48, 0.87). Dividing by kBands - 1 needs at least two
        // bands.
        const float t = static_cast<float>(i) / (kBands - 1);
        GameObject* band = Box("Band", canvas);
        BoxOf(band).Stretch({0.0f, static_cast<float>(i) / kBands}, {1.0f, static_cast<float>(i + 1) / kBands});
        AddImage(band, "", {0.10f + 0.12f * t, 0.18f + 0.30f * t, 0.42f + 0.45f * t, 1.0f});
    }
    // The bands hang from the canvas itself and reach the screen's edges; only the widgets keep to
    // the safe area.
    GameObject* safe = Box("SafeArea", canvas);
    safe->AddComponent<engine::SafeArea>();

    GameObject* mark = Picture("Mark", safe, "button-yellow");
    BoxOf(mark).Anchor({0.0f, 1.0f}, {95.0f, -40.0f}, {150.0f, 40.0f});
    LabelStyle markStyle = OnButton(size::kSmall);
    markStyle.color = palette::kInk;
    panel->textMark = Label("TextMark", mark, " ", markStyle);

    GameObject* badge = Picture("Logo", safe, "logo-badge", palette::kBlue);
    BoxOf(badge).Anchor({0.5f, 0.5f}, {0.0f, 150.0f}, {380.0f, 132.0f});
    engine::Text* title = Label("Title", badge, AllLanguages::gameName, OverWorld(64.0f));
    title->color = palette::kGold;
    title->outlineWidth = 4.0f;

    GameObject* heroes = Picture("Hero", safe, "person-glyph");
    BoxOf(heroes).Anchor({0.5f, 0.5f}, {0.0f, 10.0f}, {120.0f, 120.0f});

    panel->textNote = Label("TextNote", safe, " ", OverWorld(size::kTitle));
    BoxOf(&panel->textNote->gameObject()).Anchor({0.5f, 0.5f}, {0.0f, -120.0f}, {420.0f, 130.0f});

    panel->textCount = Label("TextCount", safe, " ", OverWorld(size::kCounter));
    BoxOf(&panel->textCount->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 150.0f}, {400.0f, 44.0f});

    engine::Button* close = MakeButton("ButtonClose", safe, "button-green", canvas, "ButtonCloseClick", " ");
    BoxOf(&close->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 60.0f}, {260.0f, 68.0f});
    AddIcon(&close->gameObject(), "close-glyph", 30.0f, palette::kWhite, {-96.0f, 2.0f});
    panel->textClose = CaptionOf(close);
    panel->buttonClose = &close->gameObject();

    canvas->SetActive(false);
    return panel;
}

}  // namespace ui
