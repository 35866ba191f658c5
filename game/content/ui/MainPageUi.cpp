#include "game/content/ui/MainPageUi.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics2d/Body2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutGroup.h"
#include "game/content/ui/UiKit.h"
#include "game/core/Modules.h"
#include "game/economy/ButtonItemBuy.h"
#include "game/runner/TimerPanels.h"
#include "game/ui/DeactiveMessageBox.h"
#include "game/ui/BannerFade.h"
#include "game/ui/BoosterFade.h"
#include "game/ui/Gradient.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/UiPulse.h"

using engine::GameObject;
using engine::Vector2;
namespace palette = ui::palette;

namespace {

constexpr float kMargin = 16.0f;
constexpr float kTouchMinimum = 44.0f;  // the smallest a button may be under a thumb
constexpr float kPillGap = 10.0f;       // between the keys' and the boards' pills
constexpr float kFingerMargin = 12.0f;  // above and below a counter, still its own
// Anchors are fractions of the parent box, with {0, 0} at the bottom left and y growing upward, so
// offsets from a top anchor are negative to go down and those from a right anchor are negative to
// go inward.
const Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f},
    kBottomLeft{0.0f, 0.0f}, kCentre{0.5f, 0.5f}, kRight{1.0f, 0.5f};

GameObject* Stretched(const char* name, GameObject* parent) {
    GameObject* box = ui::Box(name, parent);
    ui::BoxOf(box).Stretch();
    return box;
}

// A translucent pill with an item icon and its count; "+" opens its offer when given a method.
engine::Text* CounterPill(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, float width,
                          const char* icon, GameObject* page, const char* plusMethod, GameObject** effectAnchor) {
    GameObject* pill = ui::Picture(name, parent, "pill");
    ui::BoxOf(pill).Anchor(anchor, position, {width, 46.0f});
    ui::AddIcon(pill, icon, 40.0f, palette::kWhite, {-width * 0.5f + 24.0f, 1.0f});
    ui::LabelStyle style = ui::OverWorld(ui::size::kCounter - 4);
    style.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* count = ui::Label("Count", pill, "0", style);
    ui::BoxOf(&count->gameObject())
        .Stretch({0, 0}, {1, 1}, {48.0f, 2.0f, plusMethod ? kTouchMinimum + 4.0f : 12.0f, 2.0f});
    if (plusMethod) {
        engine::Button* plus = ui::MakeButton("Plus", pill, "round-green", page, plusMethod);
        ui::BoxOf(&plus->gameObject()).Anchor(kRight, {-1.0f, 0.0f}, {kTouchMinimum, kTouchMinimum});
        ui::BoxOf(&plus->gameObject()).pivot = {1.0f, 0.5f};
        ui::AddIcon(&plus->gameObject(), "plus-glyph", 26.0f);
    }
    if (effectAnchor) {
        *effectAnchor = ui::Box("EffectAnchor", pill);
        ui::BoxOf(*effectAnchor).Anchor({0.5f, 0.0f}, {0.0f, -24.0f}, {10.0f, 10.0f});
    }
    return count;
}

// A finger aimed at a counter's "+" lands a little off it: the whole pill, and a margin around
// it (`left` and `right` reaching halfway to a neighbour), opens the offer too, rather than
// starting a run.
void ReachesForItsPlus(engine::Text* count, GameObject* page, const char* method, float left, float right) {
    GameObject* pill = &count->transform().parent()->gameObject();
    pill->AddComponent<engine::Button>()->Bind(page, method);
    pill->GetComponent<engine::Image>()->raycastTarget = true;
    GameObject* reach = ui::Picture("FingerReach", pill, "pill", {0, 0, 0, 0});
    reach->GetComponent<engine::Image>()->raycastTarget = true;
    ui::BoxOf(reach).Stretch({0, 0}, {1, 1}, {-left, -kFingerMargin, -right, -kFingerMargin});
    reach->transform().SetSiblingIndex(0);  // under the pill's icon, count and "+"
}

// A round icon button with its caption under it (the home screen's bottom row).
engine::Text* RoundButton(const char* name, GameObject* parent, Vector2 position, const char* body, const char* glyph,
                          GameObject* page, const char* method) {
    engine::Button* button = ui::MakeButton(name, parent, body, page, method);
    ui::BoxOf(&button->gameObject()).Anchor(kBottom, position, {72.0f, 72.0f});
    ui::AddIcon(&button->gameObject(), glyph, 42.0f);
    engine::Text* caption = ui::Label("Caption", &button->gameObject(), "", ui::OverWorld(ui::size::kSmall));
    ui::BoxOf(&caption->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 2.0f}, {112.0f, 36.0f});
    // The caption hangs from its top edge, so it starts 2 units inside the button's lower edge and
    // a change of its height only moves its bottom.
    ui::BoxOf(&caption->gameObject()).pivot = {0.5f, 1.0f};
    return caption;
}

// A round button on the right edge, without a caption. Its pivot is on its own right side, so
// position.x is the gap to the parent's edge (-kMargin leaves 16), while position.y counts from
// the middle of the screen's height.
engine::Button* SideButton(const char* name, GameObject* parent, Vector2 position, const char* body, const char* glyph,
                           GameObject* page, const char* method) {
    engine::Button* button = ui::MakeButton(name, parent, body, page, method);
    ui::BoxOf(&button->gameObject()).Anchor(kRight, position, {56.0f, 56.0f});
    ui::BoxOf(&button->gameObject()).pivot = {1.0f, 0.5f};
    ui::AddIcon(&button->gameObject(), glyph, 34.0f);
    return button;
}

// A banner button with an icon and a caption (missions, challenge).
engine::Text* Banner(const char* name, GameObject* parent, Vector2 position, const char* body, const char* glyph,
                     GameObject* page, const char* method) {
    engine::Button* button = ui::MakeButton(name, parent, body, page, method);
    ui::BoxOf(&button->gameObject()).Anchor(kBottom, position, {200.0f, 60.0f});
    ui::AddIcon(&button->gameObject(), glyph, 36.0f, palette::kWhite, {-72.0f, 2.0f});
    engine::Text* caption = ui::Label("Text", &button->gameObject(), "", ui::OnButton(ui::size::kBody));
    caption->outlineWidth = 1.5f;
    // The left inset clears the icon: in a button 200 wide, an icon centred at -72 lies 28 from
    // the left edge and ends at 46, and the caption starts at 52.
    ui::BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {52.0f, 8.0f, 10.0f, 4.0f});
    return caption;
}

void BuildHome(GameObject* menu, PageMainGame& page) {
    GameObject* self = &page.gameObject();
    // Empty screen under the buttons: the tap to play.
    engine::Button* tap = ui::MakeButton("TapToPlaySurface", menu, "", self, "ButtonPlayClick");
    ui::BoxOf(&tap->gameObject()).Stretch();
    tap->gameObject().GetComponent<engine::Image>()->color = {0, 0, 0, 0};
    tap->pressDepth = 0.0f;
    tap->pressedColor = tap->normalColor = tap->disabledColor = {0, 0, 0, 0};

    GameObject* effectSkis = nullptr;
    GameObject* effectKeys = nullptr;
    page.textTotalCoin =
        CounterPill("CoinsPill", menu, kTopLeft, {kMargin, -kMargin}, 150.0f, "coin", self, nullptr, nullptr);
    page.textTotalKeys = page.textKey =
        CounterPill("KeysPill", menu, kTopRight, {-(kMargin + 126.0f + kPillGap), -kMargin}, 126.0f, "key", self,
                    "ButtonKeyMenuClick", &effectKeys);
    page.textTotalSkis = page.textSkis =
        CounterPill("BoardsPill", menu, kTopRight, {-kMargin, -kMargin}, 126.0f, "hoverboard", self,
                    "ButtonSkisMenuClick", &effectSkis);
    ReachesForItsPlus(page.textTotalKeys.get(), self, "ButtonKeyMenuClick", kMargin, kPillGap * 0.5f);
    ReachesForItsPlus(page.textTotalSkis.get(), self, "ButtonSkisMenuClick", kPillGap * 0.5f, kMargin);
    page.parentKey = effectKeys;
    page.parentSkis = effectSkis;

    engine::Button* settings = ui::MakeButton("ButtonSetting", menu, "round-blue", self, "ButtonSettingClick");
    ui::BoxOf(&settings->gameObject()).Anchor(kTopLeft, {kMargin, -74.0f}, {52.0f, 52.0f});
    ui::AddIcon(&settings->gameObject(), "settings-glyph", 32.0f);

    // The title, set in the heading face on its badge.
    GameObject* badge = ui::Picture("Logo", menu, "logo-badge", palette::kBlue);
    ui::BoxOf(badge).Anchor(kTop, {0.0f, -142.0f}, {330.0f, 110.0f});
    engine::Text* title = ui::Label("Title", badge, "ZORBAVEL", ui::OverWorld(58.0f));
    title->color = palette::kGold;
    title->outlineWidth = 4.0f;
    title->shadowOffset = {0.0f, 5.0f};
    ui::BoxOf(&title->gameObject()).Stretch({0, 0}, {1, 1}, {16.0f, 10.0f, 16.0f, 8.0f});

    engine::Text* tapText = ui::Label("TextTapToPlay", menu, "", ui::OverWorld(34.0f));
    ui::BoxOf(&tapText->gameObject()).Anchor(kBottom, {0.0f, 268.0f}, {400.0f, 56.0f});
    tapText->gameObject().AddComponent<UiPulse>();
    page.textTapToPlay = tapText;

    page.textButMission = Banner("ButtonMissions", menu, {-106.0f, 188.0f}, "button-blue", "mission-glyph", self,
                                 "ButtonMissionsClick");
    page.textButChallenge = Banner("ButtonChallenge", menu, {106.0f, 188.0f}, "button-green", "challenge-glyph", self,
                                   "ButtonChallengeClick");

    SideButton("ButtonRate", menu, {-kMargin, 120.0f}, "round-yellow", "star", self, "ButtonRateClick");
    SideButton("ButtonShare", menu, {-kMargin, 50.0f}, "round-blue", "share-glyph", self, "ButtonShareFacebook");
    SideButton("ButtonInvite", menu, {-kMargin, -20.0f}, "round-green", "invite-glyph", self, "ButtonInviteFacebook");

    page.textButHero = RoundButton("ButtonHero", menu, {-168.0f, 62.0f}, "round-yellow", "person-glyph", self, "ButtonHeroClick");
    page.textButShop = RoundButton("ButtonShop", menu, {-56.0f, 62.0f}, "round-yellow", "cart-glyph", self, "ButtonShopClick");
    page.textButTopRun = RoundButton("ButtonTopRun", menu, {56.0f, 62.0f}, "round-yellow", "trophy-glyph", self, "ButtonRankingClick");
    page.textButOnline = RoundButton("ButtonOnline", menu, {168.0f, 62.0f}, "round-yellow", "globe-glyph", self, "ButtonOnlineClick");
}


// A timer panel pops in with a little overshoot and shrinks away; in game time, like its timer.
engine::AnimatorControllerPtr TimerPanelAnimator() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "TimerPanel";
        c->AddState("Idle");
        c->AddState("Open", ui::ScaleClip("PanelOpen", "", {{0.0f, 0.2f}, {0.14f, TimerPanels::kOpenPeak}, {0.22f, 0.94f}, {0.28f, 1.0f}}));
        c->AddState("Shown", ui::ScaleClip("PanelShown", "", {{0.0f, 1.0f}, {0.1f, 1.0f}}), 1.0f, true);
        c->AddState("Close", ui::ScaleClip("PanelClose", "", {{0.0f, 1.0f}, {0.08f, 1.12f}, {0.26f, 0.0f}}));
        c->AddAnyStateTransition("Open").OnTrigger("TriOpen");
        c->AddTransition("Open", "Shown").AtExitTime(1.0f);
        c->AddAnyStateTransition("Close").OnTrigger("TriClose");
        c->SetEntryState("Idle");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

// A power-up's timer panel: its icon on a disc inside a ring that drains, and a count for the
// boards. A 2-D body drops it into its slot.
GameObject* TimerPanelTemplate(const char* name, GameObject* parent, bool left) {
    constexpr Vector2 kSize{64.0f, 60.0f};
    GameObject* panel = ui::Box(name, parent);
    const Vector2 corner{left ? 0.0f : 1.0f, 0.0f};
    // The offset is worked out for the panel's centre: 16 + 32 = 48 in from the left, or -48 from
    // the right, and 30 up, so its lower edge rests on the parent's bottom. The pivot set next is
    // that centre, which also makes the scale clips grow and shrink about the middle.
    ui::BoxOf(panel).Anchor(corner, {left ? kMargin + kSize.x * 0.5f : -kMargin - kSize.x * 0.5f, kSize.y * 0.5f},
                            kSize);
    ui::BoxOf(panel).pivot = {0.5f, 0.5f};
    GameObject* back = ui::Picture("Back", panel, "round-blue", {0.05f, 0.08f, 0.16f, 0.55f});
    ui::BoxOf(back).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {58.0f, 58.0f});
    GameObject* ring = ui::Picture("RunTime", panel, "round-green");
    ui::BoxOf(ring).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    // The ring drains as fillAmount goes down from 1. The 44-unit disc made after it covers its
    // middle, so only a rim of (56 - 44) / 2 = 6 units is seen, with the dark back showing where
    // the ring is gone.
    auto* fill = ring->GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillAmount = 1.0f;
    GameObject* disc = ui::Picture("Disc", panel, "round-blue");
    ui::BoxOf(disc).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f});
    ui::AddIcon(panel, "magnet", 36.0f);
    ui::LabelStyle countStyle = ui::OverWorld(ui::size::kSmall);
    engine::Text* count = ui::Label("Number", panel, "", countStyle);
    // The count goes on the upper corner that faces the middle of the screen: the right one for a
    // left-hand panel, the left one for a right-hand panel.
    ui::BoxOf(&count->gameObject()).Anchor({left ? 1.0f : 0.0f, 1.0f}, {0.0f, 2.0f}, {30.0f, 24.0f});
    auto* body = panel->AddComponent<engine::Body2D>();
    // The body has the same size as the panel's box, so what moves and lands agrees with what is
    // drawn; change both through kSize.
    body->size = kSize;
    panel->AddComponent<engine::Animator>()->SetController(TimerPanelAnimator());
    panel->SetActive(false);
    return panel;
}

// The banners stamp in big, hold and fade (BannerFade hears "FadeOut"); in real time, like it.
engine::AnimatorControllerPtr BannerAnimator() {
    static const engine::AnimatorControllerPtr controller = [] {
        // Makes a separate clip for each state from the same keys. The scale falls from 2.8 to 0.9
        // in 0.16 s, swings to 1.06 and settles at 1 by 0.3 s, while the tilt goes from -9 through
        // 2 to 0 degrees. The last scale key only holds the banner until 1.9 s.
        auto stamp = [](const char* name) {
            auto clip = ui::ScaleClip(name, "", {{0.0f, 2.8f}, {0.16f, 0.9f}, {0.24f, 1.06f}, {0.3f, 1.0f}, {1.9f, 1.0f}});
            clip->Key("", engine::CurveProperty::LocalEuler, 0.0f, engine::Vector3(0.0f, 0.0f, -9.0f));
            clip->Key("", engine::CurveProperty::LocalEuler, 0.16f, engine::Vector3(0.0f, 0.0f, 2.0f));
            clip->Key("", engine::CurveProperty::LocalEuler, 0.3f, engine::Vector3(0.0f, 0.0f, 0.0f));
            return clip;
        };
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "TextEffect";
        c->AddState("Idle");
        // No transition leads into the two stamp states, so they have to be started by name, and
        // renaming one breaks whoever plays it. The event sits on the clip's last key at 1.9 s;
        // move them together, or the fade comes early or may not be reached.
        c->AddState("TextEffectWinLoseRun", stamp("WinLoseStamp")).AddEvent(1.9f, "FadeOut");
        c->AddState("TextEffectBonusRoadRun", stamp("BonusRoadStamp")).AddEvent(1.9f, "FadeOut");
        c->SetEntryState("Idle");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

// Adds one centred line whose upper edge is at y, measured from the banner's top. Sizes above 40
// count as headlines and get a heavier outline and a deeper shadow: 48, 58 and 62 do here.
engine::Text* BannerLine(const char* name, GameObject* elements, float size, float y, float height) {
    ui::LabelStyle style = ui::OverWorld(size);
    engine::Text* line = ui::Label(name, elements, "", style);
    line->outlineWidth = size > 40.0f ? 4.0f : 2.5f;
    line->shadowOffset = {0.0f, size > 40.0f ? 5.0f : 3.0f};
    ui::BoxOf(&line->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, y}, {440.0f, height});
    ui::BoxOf(&line->gameObject()).pivot = {0.5f, 1.0f};
    return line;
}

// A banner high over the lanes: a soft backing, then its lines in the second child.
GameObject* Banner(const char* name, GameObject* play, float y, float height) {
    GameObject* banner = ui::Box(name, play);
    ui::BoxOf(banner).Anchor(kTop, {0.0f, y}, {460.0f, height});
    // The banner lies over the lanes during a run, so neither it nor its glow may take touches
    // meant for the surface below.
    banner->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    GameObject* glow = ui::Picture("Glow", banner, "pill", {0.05f, 0.08f, 0.16f, 0.35f});
    ui::BoxOf(glow).Stretch();
    glow->GetComponent<engine::Image>()->raycastTarget = false;
    // Elements must stay the second child, after Glow: BuildBanners fetches it with GetChild(1)
    // and would otherwise put the lines into the glow.
    ui::BoxOf(ui::Box("Elements", banner)).Stretch();
    auto* animator = banner->AddComponent<engine::Animator>();
    // Unscaled time lets the stamp play at full speed, and reach its FadeOut event, even while
    // game time is slowed or stopped.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->SetController(BannerAnimator());
    banner->AddComponent<BannerFade>();
    banner->SetActive(false);
    return banner;
}

void HeadlineGradient(engine::Text* line, engine::Color end) {
    auto* gradient = line->gameObject().AddComponent<Gradient>();
    gradient->StartColor = palette::kWhite;
    gradient->EndColor = end;
}

// The race result banner (headline, then the milestone and its coins) and the bonus road's.
void BuildBanners(GameObject* play, PageMainGame& page) {
    GameObject* winLose = Banner("PanelTextEffectWinLose", play, -300.0f, 170.0f);
    GameObject* lines = &winLose->transform().GetChild(1)->gameObject();
    // The lines are stacked by their upper edges: the headline covers 8 to 82 below the top, the
    // title 86 to 120 and the bonus 122 to 156, all within the banner's 170. A taller line means
    // shifting those under it.
    HeadlineGradient(BannerLine("Headline", lines, 58.0f, -8.0f, 74.0f), {0, 1, 0, 1});
    BannerLine("Title", lines, ui::size::kButton, -86.0f, 34.0f)->color = palette::kWhite;
    BannerLine("Bonus", lines, ui::size::kButton, -122.0f, 34.0f)->color = palette::kGold;
    page.panelTextEffectWinLose = winLose;

    GameObject* bonus = Banner("PanelTextEffectBonus", play, -300.0f, 150.0f);
    lines = &bonus->transform().GetChild(1)->gameObject();
    HeadlineGradient(BannerLine("Top", lines, 62.0f, -6.0f, 72.0f), {1, 0.59f, 0, 1});
    HeadlineGradient(BannerLine("Down", lines, 48.0f, -76.0f, 62.0f), {1, 0.59f, 0, 1});
    page.panelTextEffectBonus = bonus;
}

// The bonus road's overlay: a golden disc that opens over the whole screen ("TriOpen"), holds
// while the road is laid out ("BGEffectBonusRoadShow", what the runner waits for), and closes.
engine::AnimatorControllerPtr BonusOverlayAnimator() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto clip = [](const char* name, std::initializer_list<std::pair<float, float>> keys, engine::WrapMode wrap) {
            // Each state lasts at least a second: the disc reaches its size, then holds.
            auto c = ui::ScaleClip(name, "Iris", keys, wrap);
            // Exit times are fractions of the clip's length, so this also sets when a state is
            // left. Open is full size at 0.45 s but passes to Show only after a whole second.
            c->length = std::max(c->length, 1.0f);
            return c;
        };
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "BGEffectBonusRoad";
        c->AddState("BGEffectBonusRoadHidden", clip("BonusHidden", {{0.0f, 0.0f}, {0.1f, 0.0f}}, engine::WrapMode::Loop), 1.0f, true);
        c->AddState("BGEffectBonusRoadOpen", clip("BonusOpen", {{0.0f, 0.0f}, {0.45f, 1.0f}}, engine::WrapMode::Once));
        c->AddState("BGEffectBonusRoadShow", clip("BonusShow", {{0.0f, 1.0f}, {0.1f, 1.0f}}, engine::WrapMode::Loop), 1.0f, true);
        // Closed, it hides itself: the stream only moves while it is away.
        c->AddState("BGEffectBonusRoadClose", clip("BonusClose", {{0.0f, 1.0f}, {0.45f, 0.0f}}, engine::WrapMode::Once))
            .AddEvent(0.45f, "DeactiveBox");
        c->AddAnyStateTransition("BGEffectBonusRoadOpen").OnTrigger("TriOpen");
        c->AddTransition("BGEffectBonusRoadOpen", "BGEffectBonusRoadShow").AtExitTime(1.0f);
        c->AddAnyStateTransition("BGEffectBonusRoadClose").OnTrigger("TriClose");
        // DeactiveBox fires at 0.45 s, when the disc has just shrunk to nothing, and this exit
        // comes at one second. The transition therefore matters only if the overlay is still
        // active by then.
        c->AddTransition("BGEffectBonusRoadClose", "BGEffectBonusRoadHidden").AtExitTime(1.0f);
        c->SetEntryState("BGEffectBonusRoadHidden");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

GameObject* BonusOverlay(GameObject* canvas) {
    GameObject* overlay = Stretched("PanelBGEffectBonus", canvas);
    GameObject* iris = ui::Picture("Iris", overlay, "round-yellow");
    // Large enough to cover a tall screen's corners when fully open.
    ui::BoxOf(iris).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 1100.0f});
    // Starts at zero width and height, as in the Hidden state, so the full disc cannot flash up
    // before the animator first sets the scale.
    iris->transform().localScale = {0.0f, 0.0f, 1.0f};
    auto* animator = overlay->AddComponent<engine::Animator>();
    animator->SetController(BonusOverlayAnimator());
    overlay->AddComponent<DeactiveMessageBox>();
    overlay->SetActive(false);
    return overlay;
}

// The column holders of the timer panels, the floating "+N" and the reward pop-up.
void BuildTimerPanels(GameObject* play, PageMainGame& page) {
    GameObject* column = ui::Box("ContainMesItems", play);
    ui::BoxOf(column).Stretch({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -236.0f, 0.0f, 0.0f});
    ui::BoxOf(column).sizeDelta.y = 0.0f;
    ui::BoxOf(column).anchoredPosition.y = 236.0f;
    page.containMesItems = column;
    page.panelShowEatItemsLeft = TimerPanelTemplate("PanelShowEatItemsLeft", play, true);
    page.panelShowEatItemsRight = TimerPanelTemplate("PanelShowEatItemsRight", play, false);

    GameObject* effects = ui::Box("ContainEffectAddPoint", play);
    ui::BoxOf(effects).Anchor({1.0f, 1.0f}, {-48.0f, -150.0f}, {10.0f, 10.0f});
    page.containEffectAddPoint = effects;

    // The reward pop-up: picture, amount and title in its second child, in that order. At the
    // bottom, under the lanes: a goal completed mid-run must not hide what comes.
    GameObject* bonus = ui::Picture("PanelBonus", play, "pill");
    ui::BoxOf(bonus).Anchor(kBottom, {0.0f, kMargin}, {260.0f, 70.0f});
    ui::Box("Glow", bonus);
    GameObject* elements = ui::Box("Elements", bonus);
    ui::BoxOf(elements).Stretch();
    GameObject* picture = ui::Picture("Picture", elements, "coin");
    ui::BoxOf(picture).Anchor({0.0f, 0.5f}, {12.0f, 0.0f}, {52.0f, 52.0f});
    ui::LabelStyle amountStyle = ui::OverWorld(ui::size::kCounter);
    amountStyle.color = palette::kGold;
    engine::Text* amount = ui::Label("Amount", elements, "", amountStyle);
    ui::BoxOf(&amount->gameObject()).Stretch({0, 0}, {1, 1}, {70.0f, 6.0f, 10.0f, 6.0f});
    engine::Text* title = ui::Label("Title", elements, "", ui::OverWorld(ui::size::kSmall));
    ui::BoxOf(&title->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, 26.0f}, {260.0f, 26.0f});
    bonus->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // It goes by itself after a moment.
    bonus->AddComponent<BannerFade>()->hideAfter = 2.0f;
    bonus->SetActive(false);
    page.panelBonus = bonus;
}

// The run's goal banners in one row under the top corners' panels, clear of the middle of the
// screen where the lanes are: the mission on the left, the challenge's word on the right.
// Filled by Modules::UpdateValueMissions and UpdateValueChallenge.
constexpr float kGoalBannerHeight = 40.0f;
constexpr float kGoalRowTop = -160.0f;

// The mission's item and the count so far: "IconMissions" and the label "TextMissions" in the
// box "TextMissions".
GameObject* MissionsBanner(GameObject* play) {
    GameObject* b = ui::Picture("PanelMissions", play, "pill-light");
    ui::BoxOf(b).Anchor(kTopLeft, {kMargin, kGoalRowTop}, {136.0f, kGoalBannerHeight});
    GameObject* icon = ui::Picture("IconMissions", b, "mission-Star");
    ui::BoxOf(icon).Anchor({0.0f, 0.5f}, {28.0f, 0.0f}, {34.0f, 34.0f});
    icon->GetComponent<engine::Image>()->preserveAspect = true;
    GameObject* box = ui::Box("TextMissions", b);
    ui::BoxOf(box).Stretch({0, 0}, {1, 1}, {52.0f, 2.0f, 14.0f, 2.0f});
    ui::LabelStyle style = ui::OnPanel(ui::size::kCounter - 4.0f, ui::Face::Heading);
    style.color = palette::kInk;
    ui::Label("TextMissions", box, "0/0", style);
    b->SetActive(false);
    return b;
}

// The word in a row of letters: "Content" holds the first letter "Text", copied for the
// others; the banner takes the width of the word.
GameObject* ChallengeBanner(GameObject* play) {
    constexpr float kLetter = 24.0f;
    GameObject* b = ui::Picture("PanelChallenge", play, "pill-light");
    ui::BoxOf(b).Anchor(kTopRight, {-kMargin, kGoalRowTop}, {48.0f + 5.0f * kLetter + 16.0f, kGoalBannerHeight});
    GameObject* glyph = ui::Picture("Icon", b, "challenge-glyph", palette::kBlue);
    ui::BoxOf(glyph).Anchor({0.0f, 0.5f}, {12.0f, 0.0f}, {30.0f, 30.0f});
    GameObject* content = ui::Box("Content", b);
    ui::BoxOf(content).Stretch({0, 0}, {1, 1}, {48.0f, 3.0f, 16.0f, 3.0f});
    auto* row = content->AddComponent<engine::LayoutGroup>();
    row->axis = engine::LayoutGroup::Axis::Horizontal;
    row->childAlignment = {0.5f, 0.5f};
    row->controlChildHeight = true;
    ui::LabelStyle style = ui::OnPanel(ui::size::kCounter - 2.0f, ui::Face::Heading);
    engine::Text* letter = ui::Label("Text", content, "A", style);
    letter->outlineWidth = 2.0f;
    letter->outlineColor = palette::kInk;
    ui::BoxOf(&letter->gameObject()).sizeDelta = {kLetter, kGoalBannerHeight - 6.0f};
    b->SetActive(false);
    return b;
}

void BuildRunOverlay(GameObject* play, PageMainGame& page) {
    GameObject* self = &page.gameObject();
    engine::Button* pause = ui::MakeButton("ButtonPause", play, "round-blue", self, "ButtonPauseGameClick");
    ui::BoxOf(&pause->gameObject()).Anchor(kTopLeft, {kMargin, -kMargin}, {56.0f, 56.0f});
    ui::AddIcon(&pause->gameObject(), "pause-glyph", 34.0f);
    page.buttonPause = &pause->gameObject();

    ui::LabelStyle scoreStyle = ui::OverWorld(ui::size::kScore);
    scoreStyle.alignment = engine::TextAnchor::MiddleRight;
    scoreStyle.bestFit = false;
    engine::Text* score = ui::Label("TextScorePlay", play, "0000000", scoreStyle);
    ui::BoxOf(&score->gameObject()).Anchor(kTopRight, {-kMargin, -kMargin + 6.0f}, {262.0f, 64.0f});
    page.textScorePlay = score;

    GameObject* coins = ui::Box("Coins", play);
    ui::BoxOf(coins).Anchor(kTopRight, {-kMargin, -80.0f}, {150.0f, 40.0f});
    ui::AddIcon(coins, "coin", 32.0f, palette::kWhite, {-59.0f, 0.0f});
    ui::LabelStyle coinStyle = ui::OverWorld(ui::size::kCounter);
    coinStyle.alignment = engine::TextAnchor::MiddleLeft;
    coinStyle.color = palette::kGold;
    engine::Text* coinCount = ui::Label("TextCoinPlay", coins, "0", coinStyle);
    ui::BoxOf(&coinCount->gameObject()).Stretch({0, 0}, {1, 1}, {40.0f, 0.0f, 0.0f, 0.0f});
    page.textCoinPlay = coinCount;

    GameObject* multiplier = ui::Picture("Multiplier", play, "pill", palette::kWhite);
    ui::BoxOf(multiplier).Anchor(kTopRight, {-kMargin, -124.0f}, {64.0f, 36.0f});
    engine::Text* x = ui::Label("TextXPointPlay", multiplier, "x1", ui::OverWorld(ui::size::kBody));
    x->color = palette::kGreen;
    page.textXPointPlay = x;

    // The score to beat: who, and how much.
    GameObject* beat = ui::Picture("PanelHighScoreNow", play, "pill");
    ui::BoxOf(beat).Anchor(kTopLeft, {kMargin, -82.0f}, {216.0f, 76.0f});
    GameObject* avatar = ui::Picture("Avatar", beat, "avatar-null");
    ui::BoxOf(avatar).Anchor({0.0f, 0.5f}, {8.0f, 0.0f}, {52.0f, 52.0f});
    ui::LabelStyle nameStyle = ui::OverWorld(ui::size::kSmall);
    nameStyle.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* name = ui::Label("TextHighScore", beat, "", nameStyle);
    name->richText = false;  // another player's name, shown as written
    ui::BoxOf(&name->gameObject()).Stretch({0.0f, 0.5f}, {1.0f, 1.0f}, {66.0f, 0.0f, 10.0f, 1.0f});
    engine::Text* best = ui::Label("TextBest", beat, "", nameStyle);
    best->color = palette::kGold;
    ui::BoxOf(&best->gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 0.5f}, {66.0f, 1.0f, 10.0f, 0.0f});
    page.textHighScore = best;
    beat->SetActive(false);
    page.panelHighScoreNow = beat;

    // Booster buttons drop in here at the start of a run, side by side along the bottom, and
    // fade out after the first seconds; the template stays hidden.
    constexpr float kBoosterSize = 72.0f, kBoosterGap = 24.0f;
    GameObject* boosters = ui::Box("ContainButtonBuy", play);
    ui::BoxOf(boosters).Anchor(kBottom, {0.0f, kMargin}, {2.0f * kBoosterSize + kBoosterGap, kBoosterSize});
    auto* boosterRow = boosters->AddComponent<engine::LayoutGroup>();
    boosterRow->axis = engine::LayoutGroup::Axis::Horizontal;
    boosterRow->spacing = kBoosterGap;
    boosterRow->childAlignment = {0.5f, 0.5f};
    boosters->AddComponent<engine::CanvasGroup>();
    boosters->AddComponent<BoosterFade>();
    page.containButtonBuy = boosters;
    engine::Button* booster = ui::MakeButton("PanelShowBuyItems", play, "round-green", nullptr, nullptr);
    booster->gameObject().AddComponent<ButtonItemBuy>();
    booster->Bind(&booster->gameObject(), "ClickButton");
    // Locked while the hoverbike may not be used (in a tunnel, before the guide's step).
    GameObject* lock = ui::Picture("IconLock", &booster->gameObject(), "round-red", {0.2f, 0.2f, 0.3f, 0.55f});
    ui::BoxOf(lock).Stretch();
    GameObject* lockGlyph = ui::Picture("Lock", lock, "lock-glyph");
    ui::BoxOf(lockGlyph).Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f});
    ui::BoxOf(&booster->gameObject()).Anchor(kCentre, {0.0f, 0.0f}, {kBoosterSize, kBoosterSize});
    ui::AddIcon(&booster->gameObject(), "rocket", 44.0f);
    GameObject* numberBadge = ui::Picture("Badge", &booster->gameObject(), "round-red");
    ui::BoxOf(numberBadge).Anchor({1.0f, 1.0f}, {4.0f, 4.0f}, {28.0f, 28.0f});
    engine::Text* number = ui::Label("Number", &booster->gameObject(), "0", ui::OverWorld(ui::size::kSmall));
    ui::BoxOf(&number->gameObject()).Anchor({1.0f, 1.0f}, {4.0f, 4.0f}, {28.0f, 28.0f});
    booster->gameObject().SetActive(false);
    page.panelShowBuyItems = &booster->gameObject();

    // The first-run guide, high above the lanes: wide and tall enough for two lines of every
    // language at the body size, below which it does not shrink.
    GameObject* guide = ui::Picture("PanelGameGuide", play, "pill");
    ui::BoxOf(guide).Anchor(kTop, {0.0f, -168.0f}, {480.0f - 2.0f * kMargin, 100.0f});
    engine::Text* guideText = ui::Label("TextGuide", guide, "", ui::OverWorld(ui::size::kButton));
    guideText->minSize = ui::size::kBody;
    // Room on the right for the head-start icon the guide shows at its last step.
    ui::BoxOf(&guideText->gameObject()).Stretch({0, 0}, {1, 1}, {70.0f, 6.0f, 64.0f, 6.0f});
    GameObject* headStart = ui::Picture("IconItemBuy", guide, "rocket");
    ui::BoxOf(headStart).Anchor({1.0f, 0.5f}, {-12.0f, 0.0f}, {48.0f, 48.0f});
    ui::BoxOf(headStart).pivot = {1.0f, 0.5f};
    headStart->GetComponent<engine::Image>()->SetEnabled(false);
    GameObject* arrow = ui::Picture("ArrowGuide", guide, "arrow-left-glyph");
    // It turns to point each swipe's way, about its middle so that it stays where it stands.
    constexpr float kArrowSize = 48.0f;
    ui::BoxOf(arrow).Anchor({0.0f, 0.5f}, {14.0f + kArrowSize / 2.0f, 0.0f}, {kArrowSize, kArrowSize});
    ui::BoxOf(arrow).pivot = {0.5f, 0.5f};
    guide->SetActive(false);
    page.panelGameGuide = guide;

    BuildTimerPanels(play, page);
    BuildBanners(play, page);
    page.panelMissions = MissionsBanner(play);
    page.panelChallenge = ChallengeBanner(play);
}

}  // namespace

GameObject* BuildMainPageUi(engine::Engine& engine, PageMainGame& page) {
    GameObject* canvas = engine.CreateGameObject("UiCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();

    // Fingers that land on nothing else drive the runner.
    GameObject* surface = Stretched("TouchSurface", canvas);
    // The image cannot be seen, but it gives the pointer something to hit; without it the triggers
    // below would get no touches.
    ui::AddImage(surface, "", {0, 0, 0, 0});
    auto* trigger = surface->AddComponent<engine::EventTrigger>();
    trigger->pointerDown.push_back({&page.gameObject(), "InputButtonDown", {}});
    trigger->pointerHold.push_back({&page.gameObject(), "InputButtonStay", {}});
    trigger->pointerUp.push_back({&page.gameObject(), "InputButtonUp", {}});

    GameObject* safe = ui::Box("SafeArea", canvas);
    safe->AddComponent<engine::SafeArea>();
    GameObject* menu = Stretched("ContainUIMenu", safe);
    GameObject* play = Stretched("ContainUIPlay", safe);
    // Hidden before BuildRunOverlay fills it, so components added there do not wake until the
    // overlay is first shown.
    play->SetActive(false);
    page.containUIMenu = menu;
    page.containUIPlay = play;
    BuildHome(menu, page);
    BuildRunOverlay(play, page);

    // A child of the canvas and not of the safe area, so the disc can cover the screen out to its
    // edges. Made at this point, it draws over the menu and the run overlay but under the dialogs.
    page.panelBGEffectBonus = BonusOverlay(canvas);
    // The layer has no image of its own, so it does not catch touches while no dialog is open.
    GameObject* dialogs = Stretched("Dialogs", canvas);
    return dialogs;
}
