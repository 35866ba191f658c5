/*
 * Builds the two free-offer dialogs, for keys and for boards, from one shared layout that differs
 * only in offer, picture and count label. Each dialog's root carries a CooldownReward, which
 * receives the offer, the labels, the progress bar and the two button bodies. The home screen must
 * be built first, because its count labels are handed over here.
 */
#include "game/content/ui/FreeOffersUi.h"

#include "game/content/ui/UiKit.h"
#include "game/economy/CooldownReward.h"
#include "game/ui/PageMainGame.h"

namespace ui {
namespace {

using engine::GameObject;

constexpr engine::Vector2 kPanel{420.0f, 470.0f};

GameObject* BuildOffer(GameObject* layer, const char* name, const FreeOffer& offer, std::string_view picture,
                       std::string_view badge, engine::Text* homeCount) {
    Dialog d = MakeDialog(name, layer, kPanel, AllLanguages::Now(offer.title));
    auto* c = d.root->AddComponent<CooldownReward>();
    // Only the address is kept, so the offer must live as long as the dialog; a temporary would
    // leave it dangling.
    c->offer = &offer;
    c->textTitle = d.title;
    c->textNumMenu = homeCount;
    CloseButton(d.panel, d.root, "ButtonCloseClick");

    GameObject* disc = Picture("Badge", d.panel, badge);
    BoxOf(disc).Anchor({0.5f, 1.0f}, {0.0f, -56.0f}, {104.0f, 104.0f});
    AddIcon(disc, picture, 72.0f);

    c->textInfo = PanelText("TextInfo", d.panel, {0.0f, -172.0f}, {376.0f, 76.0f}, size::kBody, Face::Body);

    GameObject* track = Picture("BarTrack", d.panel, "bar-track", {0.1f, 0.15f, 0.3f, 0.35f});
    BoxOf(track).Anchor({0.5f, 1.0f}, {0.0f, -262.0f}, {320.0f, 30.0f});
    GameObject* bar = Picture("RunProgress", track, "bar-fill", palette::kGreen);
    BoxOf(bar).Stretch({0, 0}, {1, 1}, {4.0f, 4.0f, 4.0f, 4.0f});
    auto* fill = bar->GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    // Starts empty; the controller moves it through runProgress, between 0 and 1.
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    c->runProgress = fill;

    c->textStatus = PanelText("TextStatus", d.panel, {0.0f, -300.0f}, {340.0f, 40.0f}, size::kButton, Face::Heading);

    engine::Button* view = MakeButton("ButtonViewAds", d.panel, "button-green", d.root, "ButtonViewAdsClick");
    BoxOf(&view->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 28.0f}, {220.0f, 72.0f});
    AddIcon(&view->gameObject(), "video-glyph", 44.0f);
    c->viewBody = view->GetComponent<engine::Image>();
    // Keeps the green body the button was made with, so it must be read before anything swaps the
    // sprite for the grey one.
    c->readyBody = c->viewBody->sprite;
    c->waitingBody = Sprite("button-grey");
    return d.root;
}

}  // namespace

FreeOffers BuildFreeOffers(GameObject* dialogLayer, PageMainGame& home) {
    FreeOffers out;
    // The label is read at this moment: had BuildMainPageUi not yet set it, the dialog would be
    // given a null one and would not pick it up later.
    out.getKeysBox = BuildOffer(dialogLayer, "getKeysBox", free_offer::kKeys, "key", "round-yellow", home.textTotalKeys.get());
    out.getSkisBox =
        BuildOffer(dialogLayer, "getSkisBox", free_offer::kBoards, "hoverboard", "round-yellow", home.textTotalSkis.get());
    return out;
}

}  // namespace ui
