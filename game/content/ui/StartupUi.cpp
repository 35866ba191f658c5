/*
 * Builds the start-up screens on a shared backdrop: a banded sky and a badge holding the game's
 * title. Both builders install the interface resources before drawing anything, then make a canvas
 * of their own. The splash stops there; the loading screen adds a bar track to that canvas, moves
 * the scene's existing progress picture into it and starts the loading text above.
 */
#include "game/content/ui/StartupUi.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "game/content/ui/InterfaceResources.h"
#include "game/content/ui/UiKit.h"
#include "game/startup/TextLoading.h"
#include "game/ui/UiPulse.h"

using engine::GameObject;

namespace {

// Sky to horizon in bands, then the title on its badge.
GameObject* Backdrop(engine::Engine& engine) {
    GameObject* canvas = engine.CreateGameObject("UiCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    const engine::Color top{0.16f, 0.48f, 0.95f, 1.0f}, bottom{0.62f, 0.86f, 1.0f, 1.0f};
    constexpr int kBands = 40;
    for (int i = 0; i < kBands; ++i) {
        // Dividing by kBands - 1 lets t reach both ends: band 0 is exactly `bottom`, band 39
        // exactly `top`. The anchors divide by kBands, so the 40 bands share the height without
        // gaps.
        const float t = static_cast<float>(i) / (kBands - 1);
        GameObject* band = ui::Picture("Sky", canvas, "", engine::Color::Lerp(bottom, top, t));
        ui::BoxOf(band).Stretch({0.0f, static_cast<float>(i) / kBands}, {1.0f, static_cast<float>(i + 1) / kBands});
    }
    GameObject* badge = ui::Picture("Logo", canvas, "logo-badge", ui::palette::kBlue);
    ui::BoxOf(badge).Anchor({0.5f, 0.5f}, {0.0f, 90.0f}, {360.0f, 124.0f});
    engine::Text* title = ui::Label("Title", badge, "ZORBAVEL", ui::OverWorld(64.0f));
    title->color = ui::palette::kGold;
    title->outlineWidth = 4.0f;
    title->shadowOffset = {0.0f, 5.0f};
    ui::BoxOf(&title->gameObject()).Stretch({0, 0}, {1, 1}, {16.0f, 10.0f, 16.0f, 8.0f});
    badge->AddComponent<UiPulse>()->amount = 0.02f;
    return canvas;
}

}  // namespace

void BuildSplashUi(engine::Engine& engine) {
    InstallInterfaceResources(engine);
    Backdrop(engine);
}

void BuildLoadingUi(engine::Engine& engine) {
    InstallInterfaceResources(engine);
    GameObject* canvas = Backdrop(engine);
    GameObject* track = ui::Picture("BarTrack", canvas, "bar-track", {0.1f, 0.15f, 0.3f, 0.55f});
    ui::BoxOf(track).Anchor({0.5f, 0.0f}, {0.0f, 150.0f}, {340.0f, 30.0f});
    // Without this object the track stays empty and the label is still built. Reparenting comes
    // before Stretch because the 4-unit inset is taken from the parent: 332 x 22 inside 340 x 30.
    if (GameObject* bar = GameObject::Find("ProgressBar")) {
        bar->transform().SetParent(&track->transform(), false);
        auto& box = ui::BoxOf(bar);
        box.Stretch({0, 0}, {1, 1}, {4.0f, 4.0f, 4.0f, 4.0f});
        if (auto* fill = bar->GetComponent<engine::Image>()) {
            fill->sprite = ui::Sprite("bar-fill");
            fill->type = engine::Image::Type::Filled;
            fill->fillMethod = engine::Image::FillMethod::Horizontal;
            fill->raycastTarget = false;
        }
    }
    engine::Text* label = ui::Label("TextLoading", canvas, "", ui::OverWorld(ui::size::kButton));
    label->alignment = engine::TextAnchor::MiddleLeft;
    ui::BoxOf(&label->gameObject()).Anchor({0.5f, 0.0f}, {-170.0f, 190.0f}, {340.0f, 40.0f});
    // With the pivot at the lower left, x = -170 is the label's left edge, half the track's 340
    // width, so text and bar start level.
    ui::BoxOf(&label->gameObject()).pivot = {0.0f, 0.0f};
    auto* dots = label->gameObject().AddComponent<TextLoading>();
    dots->textLoading = label;
    dots->CallStart();
}
