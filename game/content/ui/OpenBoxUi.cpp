/*
 * Builds the screen on which a mystery box is opened and its prize shown, and hands back its root
 * together with the page component that runs it. The tree is made switched off, and each part the
 * page needs is stored in one of its fields as it is made. The box, glow, burst and prizes are
 * patterns under an inactive parent, for the page to copy. The box, the glow and the prize holder
 * each wait in an idle clip until their animator gets the "TriOpen" trigger. The animator
 * controllers are function statics, so building the screen again reuses the same clips.
 */
#include "game/content/ui/OpenBoxUi.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "game/content/ui/UiKit.h"
#include "game/economy/MysteryBoxPrize.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/ui/UiPulse.h"

#include <array>
#include <memory>

namespace ui {
namespace {

using engine::CurveProperty;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

const Vector2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
// Where the box stands: a little above the middle, clear of the texts below it.
const Vector2 kBoxAt{0.0f, 70.0f};

// One point of a curve. What the value means depends on the property the clip is made for: degrees
// for LocalEuler, an offset for LocalPosition.
struct Key {
    float time;
    Vector3 value;
};

// Puts all keys on the object that carries the animator, through the empty path. The length starts
// at zero and grows to the latest key time, so keys need not come in order: the box's shake, with
// its last key at 1.6, lasts 1.6 seconds. Keys a caller adds later are not counted here, so they
// should stay within that length.
std::shared_ptr<engine::AnimationClip> Clip(const char* name, CurveProperty property, std::initializer_list<Key> keys,
                                            engine::WrapMode wrap = engine::WrapMode::Once) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    clip->length = 0.0f;
    for (const Key& key : keys) {
        clip->Key("", property, key.time, key.value);
        clip->length = std::max(clip->length, key.time);
    }
    return clip;
}

// A part that idles in one clip and plays another once on "TriOpen", then holds its end.
engine::AnimatorControllerPtr Controller(const char* name, engine::AnimationClipPtr idle, engine::AnimationClipPtr open,
                                         engine::AnimationClipPtr after = nullptr) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    c->AddState("Idle", std::move(idle), 1.0f, true);
    c->AddState("Open", std::move(open));
    // The transition leaves from any state, so the trigger works at whatever point the idle clip
    // has reached.
    c->AddAnyStateTransition("Open").OnTrigger("TriOpen");
    // Without a third clip "Open" is the last state, so its final key decides how the part is
    // left: the box ends at scale zero and stays out of sight.
    if (after) {
        c->AddState("Opened", std::move(after), 1.0f, true);
        // Exit time 1 is the end of the clip, so "Open" plays through in full before "Opened"
        // takes over.
        c->AddTransition("Open", "Opened").AtExitTime(1.0f);
    }
    c->SetEntryState("Idle");
    return engine::AnimatorControllerPtr(c);
}

void Animate(GameObject* object, const engine::AnimatorControllerPtr& controller) {
    object->AddComponent<engine::Animator>()->SetController(controller);
}

// The closed box shakes now and then, as if something inside moved; opening, it swells and
// shrinks away.
GameObject* BoxTemplate(GameObject* parent) {
    GameObject* box = Picture("MysteryBox", parent, "mystery-box");
    BoxOf(box).Anchor(kCentre, {0.0f, 0.0f}, {210.0f, 210.0f});
    // Turns about z only, which keeps the flat picture facing the screen.
    const auto turn = [](float z) { return Vector3(0.0f, 0.0f, z); };
    // The shake fills 0.9 to 1.3 seconds of a 1.6 second loop. With the still parts at both ends
    // joined, the box rests 1.2 seconds between shakes. Both ends are at angle zero, so the loop
    // has no jump.
    static const auto controller = Controller(
        "MysteryBox",
        Clip("BoxShake", CurveProperty::LocalEuler,
             {{0.0f, turn(0)}, {0.9f, turn(0)}, {0.98f, turn(-7)}, {1.06f, turn(7)}, {1.14f, turn(-5)},
              {1.22f, turn(4)}, {1.3f, turn(0)}, {1.6f, turn(0)}},
             engine::WrapMode::Loop),
        ScaleClip("BoxOpen", "", {{0.0f, 1.0f}, {0.15f, 1.25f}, {0.4f, 0.0f}}));
    Animate(box, controller);
    return box;
}

// The glow turns slowly behind the box; the box opening, it flares up and keeps turning.
GameObject* GlowTemplate(GameObject* parent) {
    GameObject* glow = Picture("Glow", parent, "box-glow", {1, 1, 1, 0.85f});
    BoxOf(glow).Anchor(kCentre, {0.0f, 0.0f}, {330.0f, 330.0f});
    // Makes a turn of 180 degrees in 6 seconds, 30 degrees a second, at a fixed scale. Each loop
    // goes from -180 straight back to 0, so the join stays unseen only with a picture that looks
    // the same after half a turn.
    const auto spin = [](const char* name, float scale) {
        auto clip = Clip(name, CurveProperty::LocalEuler,
                         {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, -60}}, {4.0f, {0, 0, -120}}, {6.0f, {0, 0, -180}}},
                         engine::WrapMode::Loop);
        // The size is keyed at both ends of the turn, so each clip holds its own scale for its
        // whole length.
        for (float t : {0.0f, 6.0f}) clip->Key("", CurveProperty::LocalScale, t, Vector3(scale, scale, 1.0f));
        return clip;
    };
    // Starts at 0.75, the idle scale, and ends at 1.2, the scale of the opened clip. Change one of
    // these and its partner must follow, or the glow jumps in size between states.
    auto flare = ScaleClip("GlowFlare", "", {{0.0f, 0.75f}, {0.18f, 1.45f}, {0.4f, 1.2f}});
    static const auto controller = Controller("BoxGlow", spin("GlowIdle", 0.75f), flare, spin("GlowOpened", 1.2f));
    Animate(glow, controller);
    return glow;
}

// The flash as the box opens: it bursts out and is gone.
GameObject* BurstTemplate(GameObject* parent) {
    GameObject* burst = Picture("Burst", parent, "box-burst");
    BoxOf(burst).Anchor(kCentre, {0.0f, 0.0f}, {300.0f, 300.0f});
    // Unlike the other parts this has no idle state and no trigger: the burst is the entry state,
    // so a copy plays it from the start. It ends at scale zero, which leaves nothing to see.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "BoxBurst";
        c->AddState("Burst", ScaleClip("BoxBurst", "", {{0.0f, 0.2f}, {0.25f, 1.3f}, {0.5f, 0.0f}}));
        c->SetEntryState("Burst");
        return engine::AnimatorControllerPtr(c);
    }();
    Animate(burst, controller);
    return burst;
}

// A prize: its picture, the row of its texts and the range its amount is rolled from.
struct PrizeLook {
    const char* name;
    const char* sprite;
    // Lowest and highest amount, in x and y.
    Vector2 range;
};
// Coins are paid in hundreds; the other amounts are small, as the caps of boosters are.
constexpr std::array<PrizeLook, mystery_box::kPrizeCount> kPrizes{{
    {"PrizeCoins", "coin", {100.0f, 2500.0f}},
    {"PrizeKeys", "key", {1.0f, 3.0f}},
    {"PrizeBoards", "hoverboard", {1.0f, 3.0f}},
    {"PrizeHeadStarts", "rocket", {1.0f, 2.0f}},
    {"PrizeScoreBoosters", "score-booster", {1.0f, 2.0f}},
}};

// The row's place in kPrizes becomes the prize's code, so reordering the rows renumbers the
// prizes: keys, in the second row, get 1. The picture stretches over its parent and so takes its
// size from wherever it is put: 330 across under the templates, 150 under the prize holder.
GameObject* PrizeTemplate(GameObject* parent, const PrizeLook& look, int index) {
    GameObject* prize = Picture(look.name, parent, look.sprite);
    BoxOf(prize).Stretch();
    // Keeps pictures that are not square from being distorted by the stretch.
    prize->GetComponent<engine::Image>()->preserveAspect = true;
    auto* info = prize->AddComponent<ItemBonusInformation>();
    info->codeItem = index;
    info->indexInfo = index;
    info->valueItem = look.range;
    return prize;
}

// A pill of a stock owned: its icon and count.
engine::Text* StockPill(GameObject* root, const char* name, const char* icon, Vector2 anchor, float x) {
    GameObject* pill = Picture(name, root, "pill");
    BoxOf(pill).Anchor(anchor, {x, -40.0f}, {180.0f, 50.0f});
    // The icon's centre lies 62 left of the middle of a pill 180 wide, so it covers 8 to 48 from
    // the left edge, and the count's wider margin of 46 keeps the number to its right.
    AddIcon(pill, icon, 40.0f, palette::kWhite, {-62.0f, 1.0f});
    engine::Text* count = Label("Count", pill, "0", OverWorld(size::kCounter - 2));
    BoxOf(&count->gameObject()).Stretch({0, 0}, {1, 1}, {46.0f, 2.0f, 12.0f, 2.0f});
    return count;
}

}  // namespace

OpenBox BuildOpenBox(GameObject* layer) {
    // Must come before the status label below, which reads its text from the loaded language.
    AllLanguages::EnsureLoaded();
    GameObject* root = Box("openBox", layer);
    BoxOf(root).Stretch();
    // Nothing here switches the root on again, so the screen is returned hidden and whoever opens
    // it must activate it.
    root->SetActive(false);
    auto* page = root->AddComponent<PageOpenMysteryBox>();

    // The world stays in sight, darkened, so that the box and the prize stand out.
    GameObject* dim = Picture("Dim", root, "box-shade");
    BoxOf(dim).Stretch();
    // A tap anywhere is the page's.
    engine::Button* tap = MakeButton("TapScene", root, "", root, "TapScene");
    BoxOf(&tap->gameObject()).Stretch();
    // The image stays as the area that takes the tap but is fully transparent. The three state
    // colours and the press depth are cleared too, so that neither a press nor a disabled state
    // makes it show.
    tap->gameObject().GetComponent<engine::Image>()->color = {0, 0, 0, 0};
    tap->pressDepth = 0.0f;
    tap->pressedColor = tap->normalColor = tap->disabledColor = {0, 0, 0, 0};

    page->textCoin = StockPill(root, "CoinsOwned", "coin", {0.0f, 1.0f}, 16.0f);
    page->textKey = StockPill(root, "KeysOwned", "key", {1.0f, 1.0f}, -16.0f);

    // The stage has the same anchor, place and size as the templates' parent, so a part centred in
    // one sits at the same spot in the other.
    GameObject* stage = Box("ContainBox", root);
    BoxOf(stage).Anchor(kCentre, kBoxAt, {330.0f, 330.0f});
    page->containBox = stage;

    // What the page copies in: kept inactive, out of sight.
    GameObject* templates = Box("Templates", root);
    BoxOf(templates).Anchor(kCentre, kBoxAt, {330.0f, 330.0f});
    templates->SetActive(false);
    page->mysteryBox = BoxTemplate(templates);
    page->effectAura = GlowTemplate(templates);
    page->effectExplosion = BurstTemplate(templates);

    GameObject* prizeAt = Box("ContainItemBonus", root);
    BoxOf(prizeAt).Anchor(kCentre, kBoxAt, {150.0f, 150.0f});
    // The prize holder idles at scale zero, so a prize put in it stays unseen until the trigger.
    // It then rises from -40 past its resting height to 30 and settles at 20, while its scale goes
    // from 0.2 over 1.15 to 1. The holding clip repeats the height of 20, so nothing moves at the
    // changeover.
    static const auto rise = [] {
        auto clip = Clip("PrizeRise", CurveProperty::LocalPosition,
                         {{0.0f, {0, -40, 0}}, {0.3f, {0, 30, 0}}, {0.45f, {0, 20, 0}}});
        for (auto [t, s] : {std::pair{0.0f, 0.2f}, {0.3f, 1.15f}, {0.45f, 1.0f}})
            clip->Key("", CurveProperty::LocalScale, t, Vector3(s, s, 1.0f));
        auto hold = Clip("PrizeShown", CurveProperty::LocalPosition, {{0.0f, {0, 20, 0}}, {1.0f, {0, 20, 0}}},
                         engine::WrapMode::Loop);
        return Controller("PrizeRise", ScaleClip("PrizeHidden", "", {{0.0f, 0.0f}, {1.0f, 0.0f}}, engine::WrapMode::Loop),
                          clip, hold);
    }();
    Animate(prizeAt, rise);
    page->containItemBonus = prizeAt;
    for (std::size_t i = 0; i < kPrizes.size(); ++i)
        page->listItemBonus.push_back(PrizeTemplate(templates, kPrizes[i], static_cast<int>(i)));

    // The "n left" badge on the box's corner.
    GameObject* badge = Picture("BoxesLeft", root, "round-red");
    // The box is 210 wide, so its top right corner is 105 from its centre both ways; 92 and 88 put
    // the badge just inside it. Being a child of the root, the badge does not shake or shrink with
    // the box.
    BoxOf(badge).Anchor(kCentre, kBoxAt + Vector2{92.0f, 88.0f}, {64.0f, 64.0f});
    page->textBox = Label("Count", badge, "0", OverWorld(size::kCounter));
    page->badgeBox = badge;

    GameObject* card = Picture("CardItem", root, "pill");
    // The card covers heights -240 to -100. The title takes -166 to -114 and the note -232 to
    // -168, so both fit inside without touching; a taller text box needs the others moved.
    BoxOf(card).Anchor(kCentre, {0.0f, -170.0f}, {456.0f, 140.0f});
    page->cardItem = card;
    LabelStyle title = OverWorld(size::kTitle);
    title.color = palette::kGold;
    page->textTitleItem = Label("TextTitleItem", root, "", title);
    BoxOf(&page->textTitleItem->gameObject()).Anchor(kCentre, {0.0f, -140.0f}, {440.0f, 52.0f});
    LabelStyle note = OverWorld(size::kBody);
    note.face = Face::Body;
    page->textNoteItem = Label("TextNoteItem", root, "", note);
    BoxOf(&page->textNoteItem->gameObject()).Anchor(kCentre, {0.0f, -200.0f}, {420.0f, 64.0f});

    page->textStatus = Label("TextStatus", root, AllLanguages::Now(AllLanguages::otherTapOpen), OverWorld(size::kButton));
    BoxOf(&page->textStatus->gameObject()).Anchor(kBottom, {0.0f, 80.0f}, {420.0f, 48.0f});
    page->textStatus->gameObject().AddComponent<UiPulse>();
    return {root, page};
}

}  // namespace ui
