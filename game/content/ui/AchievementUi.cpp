/*
 * Builds the results and leaderboards page: a controller object, a stage for the character and a
 * canvas of widgets, all under one root. BuildAchievementPage creates the controller first,
 * because the builders after it store their labels, buttons and lists straight into its fields.
 * Presses come back to the controller by method name, and it is handed ShowHero as its way to make
 * the figure. The score lists are left as inactive templates, with no entries filled in. The root
 * is switched off once the widgets stand, and the captions are translated last.
 */
#include "game/content/ui/AchievementUi.h"

#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/ui/UiKit.h"
#include "game/core/Modules.h"
#include "game/startup/TextLoading.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/PageAchievement.h"

namespace ui {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kMargin = 16.0f;
constexpr float kRowHeight = 44.0f;
// The lists and tabs take their widths from this one: the scrolling column is 16 narrower (432)
// and a row 24 narrower (424), which leaves 4 at each side of a row.
constexpr Vector2 kCard{448.0f, 284.0f};
constexpr float kTabsHeight = 44.0f;
constexpr int kCanvasOrder = 5;  // over the home screen's canvas, which keeps its buttons under it
const engine::Color kOwnRow{1.0f, 0.93f, 0.70f, 1.0f};
const engine::Color kRowColor{1.0f, 1.0f, 1.0f, 1.0f};

// The style comes by value, so turning best fit off touches this label alone. A fitted size would
// compete with the font size that the effect adds to while it counts. 30 steps in about 0.6 s
// means 50 steps a second.
engine::Text* CountingLabel(const char* name, GameObject* parent, LabelStyle style) {
    style.bestFit = false;
    engine::Text* label = Label(name, parent, "0", style);
    auto* effect = label->gameObject().AddComponent<EffectUpScore>();
    effect->timeEffect = 30;  // about 0.6 s, the counters' pace
    effect->addSizeFont = 6.0f;
    return label;
}

// One leaderboard row: rank, avatar, name and score. Outside text: no tags, one line.
GameObject* Row(const char* name, GameObject* parent) {
    GameObject* row = Picture(name, parent, "pill-light", kRowColor);
    // A row is 40 high, and with the column's spacing of 4 the rows repeat every 44, which is
    // kRowHeight.
    BoxOf(row).sizeDelta = {kCard.x - 24.0f, kRowHeight - 4.0f};
    LabelStyle figures = OnPanel(size::kBody, Face::Heading);
    engine::Text* index = Label("Index", row, "1", figures);
    // Insets run left, bottom, right, top from the anchors. Both anchors are on the left edge
    // here, so a right inset of -40 reaches 40 into the row, and the rank takes the strip from 4
    // to 40.
    BoxOf(&index->gameObject()).Stretch({0, 0}, {0, 1}, {4.0f, 0.0f, -40.0f, 0.0f});
    GameObject* avatar = Picture("Avatar", row, "avatar-null");
    BoxOf(avatar).Anchor({0.0f, 0.5f}, {48.0f, 0.0f}, {34.0f, 34.0f});
    LabelStyle nameStyle = OnPanel(size::kBody, Face::Body);
    nameStyle.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* label = Label("Name", row, "", nameStyle);
    label->richText = false;
    label->wrap = false;
    label->minSize = 12.0f;
    // Of the row's 424 the name gets 424 - 90 - 118 = 216. It stops 118 from the right edge and
    // the score's box starts at 112, which leaves 6 between them.
    BoxOf(&label->gameObject()).Stretch({0, 0}, {1, 1}, {90.0f, 0.0f, 118.0f, 0.0f});
    LabelStyle scoreStyle = figures;
    scoreStyle.alignment = engine::TextAnchor::MiddleRight;
    engine::Text* score = Label("Score", row, "0", scoreStyle);
    score->richText = false;
    score->wrap = false;
    BoxOf(&score->gameObject()).Stretch({1, 0}, {1, 1}, {-112.0f, 0.0f, 10.0f, 0.0f});
    return row;
}

// A list template: a scrolling, clipped view whose "Content" column holds the row "Item".
GameObject* ListTemplate(const char* name, GameObject* parent) {
    GameObject* temp = Box(name, parent);
    BoxOf(temp).Stretch();
    auto* view = temp->AddComponent<engine::ScrollRect>();
    temp->AddComponent<engine::RectMask>();
    AddImage(temp, "", {0, 0, 0, 0});  // catches the drags between rows
    GameObject* content = Box("Content", temp);
    // Anchored to the top edge, so the column grows downwards as its height follows the rows.
    BoxOf(content).Anchor({0.5f, 1.0f}, {0.0f, 0.0f}, {kCard.x - 16.0f, kRowHeight});
    auto* column = content->AddComponent<engine::LayoutGroup>();
    column->axis = engine::LayoutGroup::Axis::Vertical;
    column->spacing = 4.0f;
    column->padding = {0.0f, 4.0f, 0.0f, 4.0f};
    column->childAlignment = {0.5f, 1.0f};
    column->fitContent = true;
    view->content = &BoxOf(content);
    Row("Item", content);
    // Off, so that the sample row is not drawn as if it were an entry.
    temp->SetActive(false);
    return temp;
}

// The label's own object serves as the loading panel, so switching that object off hides the words
// and their animation together.
engine::Text* LoadingText(GameObject* parent) {
    LabelStyle style = OnPanel(size::kButton, Face::Body);
    style.color = {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.6f};
    engine::Text* text = Label("PanelLoading", parent, "Loading", style);
    auto* dots = text->gameObject().AddComponent<TextLoading>();
    dots->textLoading = text;
    return text;
}

// A tab of the server's lists: its panel with the loading text, and the template of its rows.
engine::Text* ListTab(ScoreListView& view, const char* parentName, const char* tempName, GameObject* area) {
    // The loading text lies inside the panel and goes with it when the tab is hidden. The template
    // is the panel's sibling, so hiding or emptying the panel leaves it alone.
    GameObject* parent = Box(parentName, area);
    BoxOf(parent).Stretch();
    view.parentList = parent;
    view.listTemp = ListTemplate(tempName, area);
    view.ownRowColor = kOwnRow;
    engine::Text* loading = LoadingText(parent);
    view.panelLoading = &loading->gameObject();
    return loading;
}

// The friends tab: the player's own row, and the note that there is no social network to ask.
void FriendsTab(PageAchievement& c, GameObject* area) {
    GameObject* parent = Box("ParentListFriend", area);
    BoxOf(parent).Stretch();
    c.parentListFriend = parent;
    GameObject* own = Row("OwnRow", parent);
    BoxOf(own).Anchor({0.5f, 1.0f}, {0.0f, -6.0f}, {kCard.x - 24.0f, kRowHeight - 4.0f});
    own->GetComponent<engine::Image>()->color = kOwnRow;
    // These look-ups go by the child names that Row gives. A component is read from each result
    // straight away, so a name changed in one place must change in the other.
    auto text = [own](const char* child) {
        return Modules::GetChildGameObject(own, child)->GetComponent<engine::Text>();
    };
    c.fbIndex = text("Index");
    c.fbName = text("Name");
    c.fbScore = text("Score");
    c.fbAvatar = Modules::GetChildGameObject(own, "Avatar")->GetComponent<engine::Image>();

    GameObject* note = Box("PanelFBLogin", parent);
    // The top inset of 44 + 24 = 68 keeps the note below the player's row, which starts 6 down and
    // is 40 high.
    BoxOf(note).Stretch({0, 0}, {1, 1}, {24.0f, 24.0f, 24.0f, kRowHeight + 24.0f});
    AddIcon(note, "invite-glyph", 36.0f, palette::kBlue, {0.0f, 46.0f});
    LabelStyle style = OnPanel(size::kBody, Face::Body);
    style.color = {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.75f};
    c.textLoginFB = Label("TextNoSocialNetwork", note, "", style);
    BoxOf(&c.textLoginFB->gameObject()).Stretch({0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, 34.0f});
    c.panelFBLogin = note;
    c.textLoadingA = LoadingText(parent);
    c.panelLoadingA = &c.textLoadingA->gameObject();
    // ListTab leaves its loading text on; this tab starts with it hidden.
    c.panelLoadingA->SetActive(false);
}

// The table ties each button's name to the controller method it calls and the field for its
// caption. The caption member is a reference, so the assignment in the loop writes into the
// controller itself. The order of the rows also fixes the index in tabButtons: 0 friends, 1
// country, 2 world, 3 multiplayer.
void Tabs(PageAchievement& c, GameObject* card) {
    GameObject* self = &c.gameObject();
    const struct {
        const char* name;
        const char* method;
        engine::Ref<engine::Text>& caption;
    } tabs[] = {{"ButtonTopFriend", "ButtonTopFacebookClick", c.textTopFriend},
                {"ButtonTopCountry", "ButtonTopCountryClick", c.textTopCountry},
                {"ButtonTopWorld", "ButtonTopWorldClick", c.textTopWorld},
                {"ButtonTopMultiplayer", "ButtonTopMultiplayerClick", c.textTopMultiplayer}};
    constexpr float kGap = 4.0f;
    // Four equal tabs with 8 at each side and three gaps: (448 - 16 - 12) / 4 = 105. They start at
    // 8, 117, 226 and 335, and the last one ends at 440. Another tab would change the 3 and the 4
    // here and the loop's bound.
    const float width = (kCard.x - 16.0f - 3.0f * kGap) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        engine::Button* button = MakeButton(tabs[i].name, card, "button-white", self, tabs[i].method, " ");
        BoxOf(&button->gameObject())
            .Anchor({0.0f, 1.0f}, {8.0f + static_cast<float>(i) * (width + kGap), -8.0f}, {width, kTabsHeight});
        engine::Text* caption = CaptionOf(button);
        caption->fontSize = size::kSmall;
        caption->minSize = 11.0f;
        caption->bestFit = true;
        caption->outlineWidth = 0.0f;
        caption->shadowOffset = {0.0f, 0.0f};
        BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {4.0f, 2.0f, 4.0f, 4.0f});
        tabs[i].caption = caption;
        c.tabButtons[i] = button;
    }
}

// Later siblings are drawn over earlier ones, so the panel picture goes in before the tabs and the
// lists. The four list panels fill the same area, one over another.
void Card(PageAchievement& c, GameObject* page) {
    GameObject* card = Box("Leaderboards", page);
    BoxOf(card).Anchor({0.5f, 0.0f}, {0.0f, 108.0f}, kCard);
    GameObject* body = Picture("Body", card, "panel");
    BoxOf(body).Stretch();
    Tabs(c, card);
    GameObject* area = Box("Lists", card);
    // The top inset of 44 + 14 = 58 clears the tabs, which end at 8 + 44 = 52.
    BoxOf(area).Stretch({0, 0}, {1, 1}, {4.0f, 8.0f, 4.0f, kTabsHeight + 14.0f});
    FriendsTab(c, area);
    c.textLoadingC = ListTab(c.listCountry, "ParentListCountry", "ListTempCountry", area);
    c.textLoadingB = ListTab(c.listWorld, "ParentListWorld", "ListTempWorld", area);
    c.textLoadingD = ListTab(c.listMultiplayer, "ParentListMultiplayer", "ListTempMultiplayer", area);
    // The online-race list keeps what it showed when an answer brings nothing.
    c.listMultiplayer.loadingOnNoData = false;
}

// The best score and the run's coins get the counting effect; textScore is a plain label that
// starts empty.
void Counters(PageAchievement& c, GameObject* page) {
    c.textKey = CounterPill("KeysPill", page, {0.0f, 1.0f}, {kMargin, -kMargin}, 126.0f, "key", palette::kWhite);
    c.textCoin = CounterPill("CoinsPill", page, {1.0f, 1.0f}, {-kMargin, -kMargin}, 150.0f, "coin", palette::kWhite);

    c.textScore = Label("TextScore", page, "", OverWorld(ui::size::kTitle - 4));
    BoxOf(&c.textScore->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, -70.0f}, {300.0f, 36.0f});
    c.textHighScore = CountingLabel("TextHighScore", page, OverWorld(56.0f));
    c.textHighScore->outlineWidth = 4.0f;
    BoxOf(&c.textHighScore->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, -98.0f}, {400.0f, 86.0f});

    GameObject* coins = Picture("RunCoins", page, "pill");
    BoxOf(coins).Anchor({0.5f, 1.0f}, {0.0f, -184.0f}, {190.0f, 52.0f});
    AddIcon(coins, "coin", 44.0f, palette::kWhite, {-68.0f, 1.0f});
    LabelStyle coinStyle = OverWorld(ui::size::kCounter + 4);
    coinStyle.color = palette::kGold;
    c.textHighCoin = CountingLabel("TextHighCoin", coins, coinStyle);
    BoxOf(&c.textHighCoin->gameObject()).Stretch({0, 0}, {1, 1}, {52.0f, 0.0f, 12.0f, 0.0f});
}

void Offer(PageAchievement& c, GameObject* page) {
    engine::Button* button = MakeButton("ButtonDoubleCoin", page, "button-white", &c.gameObject(), "DoubleCoins", " ");
    BoxOf(&button->gameObject()).Anchor({1.0f, 1.0f}, {-kMargin, -262.0f}, {206.0f, 68.0f});
    AddIcon(&button->gameObject(), "video-glyph", 34.0f, palette::kBlue, {-74.0f, 2.0f});
    GameObject* badge = Picture("X2", &button->gameObject(), "round-red");
    // Positive offsets from the top right corner push the badge 10 to the right and 12 up, so it
    // hangs over the button's edge.
    BoxOf(badge).Anchor({1.0f, 1.0f}, {10.0f, 12.0f}, {40.0f, 40.0f});
    Label("Text", badge, "x2", OverWorld(ui::size::kSmall + 1));
    engine::Text* caption = CaptionOf(button);
    caption->fontSize = size::kBody;
    caption->bestFit = true;
    caption->outlineWidth = 0.0f;
    BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {50.0f, 6.0f, 10.0f, 8.0f});
    c.doubleCoin = button;
    c.textDoubleCoin = caption;
}

// The character on show: stunned after a run, idling otherwise (the runner's own clips).
GameObject* ShowHero(const std::string& code, bool stunned, GameObject* parent) {
    // A code that builds nothing falls back to character 001, and null comes back if that fails
    // too, so the caller must be ready for an empty stage. A figure without a clip player is still
    // returned, only unanimated.
    GameObject* figure = model::BuildCharacter(code, parent);
    if (!figure) figure = model::BuildCharacter("001", parent);
    if (!figure) return nullptr;
    const model::CharacterClips& clips = model::RunnerClips();
    const auto& clip = stunned ? clips.aniOhNoMenu : clips.aniIdleMenu;
    engine::Animation* player = model::AddClipPlayer(figure, clips.All(), clip->name);
    if (player) player->Play(clip->name);
    return figure;
}

}  // namespace

AchievementPage BuildAchievementPage(engine::Engine& engine) {
    GameObject* root = engine.CreateGameObject("ContainAchievement");
    GameObject* holder = engine.CreateGameObject("MainCamera", root);
    auto* c = holder->AddComponent<PageAchievement>();
    // The stage hangs from the root and not from the canvas, so the figure is hidden and shown
    // with the whole page.
    GameObject* stage = engine.CreateGameObject("StageHero", root);
    c->stageHero = stage;
    c->makeShowHero = ShowHero;

    GameObject* canvas = engine.CreateGameObject("CanvasAchievement", root);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
    // Nothing under the page takes a press.
    GameObject* blocker = Box("Blocker", canvas);
    // As the canvas's first child the blocker lies under the page's own buttons, which still get
    // their presses. It stays outside the safe area to cover the screen to its edges.
    BoxOf(blocker).Stretch();
    AddImage(blocker, "", {0, 0, 0, 0});
    GameObject* safe = Box("SafeArea", canvas);
    safe->AddComponent<engine::SafeArea>();
    Counters(*c, safe);
    Offer(*c, safe);
    Card(*c, safe);
    const CornerButton shop{"ButtonShop", "ButtonShopClick", "cart-glyph"};
    c->textPlay = HomeAndPlayButtons(safe, &c->gameObject(), &shop);
    root->SetActive(false);
    // The builders above fill the caption fields, so this call has to come after them.
    c->ChangeAllLanguage();
    return {root, c};
}

}  // namespace ui
