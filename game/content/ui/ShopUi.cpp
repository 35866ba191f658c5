/*
 * Builds the shop's object tree in code and wires it to the components that react to it; no
 * purchase is carried out here. BuildShopPage makes the PageShopItems holder first, because the
 * tabs and bottom buttons need it as their target, and the counters before the lists, because the
 * buy buttons keep a reference to the coin label. ItemRows, PackageRows and UpgradeRows each start
 * a row with MakeRow and then add what sets that kind apart. Clicks are bound by method name as
 * strings, so renaming a handler means changing its string here too. Item and upgrade rows are
 * also entered in the page's lists; package rows are not.
 */
#include "game/content/ui/ShopUi.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/ui/UiKit.h"
#include "game/core/Modules.h"
#include "game/economy/ShopPrices.h"
#include "game/economy/ShopPurchase.h"
#include "game/ui/ButtonBuyItem.h"
#include "game/ui/ButtonDownItem.h"
#include "game/ui/ButtonUpgradesItem.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/LanguageLabel.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/UpgradesController.h"

#include <string>

namespace ui {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kMargin = 16.0f;
// Shared by rows, headings and the content column, so that they line up.
constexpr float kRowWidth = 424.0f;
constexpr float kRowLow = 80.0f, kRowTall = 160.0f;
// A row: the icon, then the title and the line under it, then the buy button.
constexpr float kButtonWidth = 104.0f;
// 424 - 84 - 104 - 16 = 220: the text starts 84 in, right of the icon, and ends at 304, just short
// of the buy button, whose left edge is at 424 - 10 - 104 = 310.
constexpr float kTextWidth = kRowWidth - 84.0f - kButtonWidth - 16.0f;
// The tabs end 76 + 48 = 124 below the top, so the card starts 10 lower. The play button reaches
// 16 + 80 = 96 above the bottom, which leaves 12 under the card.
constexpr float kCardTop = 134.0f, kCardBottom = 108.0f;
constexpr int kCanvasOrder = 5;  // over the home screen's canvas, as the other pages
// Rows unfolded with the finger this close to the bottom pull the list up, so the details show.
constexpr float kPullUpBelow = 200.0f;
// The ink colour at 70% opacity, for the line under a title.
const engine::Color kMuted{palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.7f};

// The label's text follows the language: the row `key` (then `then`, after a space).
void FollowLanguage(engine::Text* label, const std::string& key, bool body, const std::string& then = {}) {
    auto* language = label->gameObject().AddComponent<LanguageLabel>();
    language->key = key;
    language->then = then;
    language->body = body;
    // Comes after the three fields are set, so that this first refresh already works with them.
    language->Refresh();
}

// A label whose text comes from the language row `key`. It is created empty and filled through
// FollowLanguage; the body flag is taken from the style's face, so the two cannot disagree.
engine::Text* Caption(const char* name, GameObject* parent, const std::string& key, LabelStyle style) {
    engine::Text* label = Label(name, parent, "", style);
    FollowLanguage(label, key, style.face == Face::Body);
    return label;
}

// What every row of a list shares: its card, the icon, the title and the line under it, and
// the unfold arrow with the details it shows. The row's parts sit in "AllElements".
struct RowParts {
    // Carries the height and the row's controller, and is what goes into the page's lists; the
    // visible parts hang under `elements`.
    GameObject* row;
    GameObject* elements;
    // Left empty by MakeRow. Its use depends on the row: the owned total and purchase notes, a
    // package's amount, or an upgrade's notes.
    engine::Text* line;
    // Also left empty; each caller attaches its own language key.
    engine::Text* details;
};

// Builds the folded row and sets up its unfolding. The buy button or badge and the texts of `line`
// and `details` are left to the caller, which gets the parts back for that.
RowParts MakeRow(GameObject* list, engine::ScrollRect* scroll, const char* name, const char* icon,
                 const std::string& titleKey) {
    GameObject* row = Box(name, list);
    BoxOf(row).Anchor({0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, kRowLow});
    // The height meant for the list's column; it starts at the same value as the fold's
    // minHeightItem, so a new row is folded.
    row->AddComponent<engine::LayoutElement>()->preferredHeight = kRowLow;
    GameObject* elements = Picture("AllElements", row, "pill-light");
    // Stretched over the row, so the pill background grows along when the row unfolds.
    BoxOf(elements).Stretch();
    GameObject* picture = Picture("Icon", elements, icon);
    BoxOf(picture).Anchor({0.0f, 1.0f}, {12.0f, -12.0f}, {56.0f, 56.0f});
    picture->GetComponent<engine::Image>()->preserveAspect = true;

    LabelStyle title = OnPanel(size::kBody + 2, Face::Heading);
    title.color = palette::kInk;
    title.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* heading = Caption("TextTitle", elements, titleKey, title);
    BoxOf(&heading->gameObject()).Anchor({0.0f, 1.0f}, {84.0f, -6.0f}, {kTextWidth, 36.0f});
    LabelStyle small = OnPanel(size::kSmall, Face::Body);
    small.color = kMuted;
    small.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* line = Label("TextLine", elements, "", small);
    BoxOf(&line->gameObject()).Anchor({0.0f, 1.0f}, {84.0f, -42.0f}, {kTextWidth, 34.0f});

    // Made without a target: the click goes to a component on the button's own object, which
    // exists only once MakeButton has returned. Bind below supplies it.
    engine::Button* unfold = MakeButton("ButDown", elements, "round-blue", nullptr, nullptr);
    // Covers 50 to 80 across and 46 to 76 down: over the icon's lower right corner, yet inside the
    // folded height of 80.
    BoxOf(&unfold->gameObject()).Anchor({0.0f, 1.0f}, {50.0f, -46.0f}, {30.0f, 30.0f});
    AddIcon(&unfold->gameObject(), "arrow-down-glyph", 18.0f);
    auto* fold = unfold->gameObject().AddComponent<ButtonDownItem>();
    unfold->Bind(&unfold->gameObject(), "ButtonClick");
    fold->listItems = list;
    fold->objParent = list;
    fold->myScrollrect = scroll;
    // The two heights the row switches between. The details text depends on both, see its position
    // below.
    fold->minHeightItem = kRowLow;
    fold->maxHeightItem = kRowTall;
    fold->pointWorld = kPullUpBelow;

    LabelStyle note = OnPanel(size::kSmall, Face::Body);
    note.color = palette::kInk;
    note.alignment = engine::TextAnchor::UpperLeft;
    engine::Text* more = Label("TextDetails", elements, "", note);
    // Runs from 84 to 84 + 68 = 152 below the row's top: wholly under the folded height of 80 and
    // inside the unfolded 160. Changing either row height means moving this too.
    BoxOf(&more->gameObject()).Anchor({0.5f, 1.0f}, {0.0f, -84.0f}, {kRowWidth - 32.0f, 68.0f});
    fold->details = &more->gameObject();
    return {row, elements, line, more};
}

// The yellow buy button on the right of a row: "BUY" over the price with its coin.
engine::Button* BuyButton(GameObject* elements, engine::Text*& price) {
    // Returned without a click target; the caller adds its own component to the button's object
    // and then binds "ButtonClick". The price label goes out through `price`, overwriting what the
    // caller passed in.
    engine::Button* buy = MakeButton("ButBuy", elements, "button-yellow", nullptr, nullptr);
    BoxOf(&buy->gameObject()).Anchor({1.0f, 1.0f}, {-10.0f, -9.0f}, {kButtonWidth, 62.0f});
    engine::Text* caption = Caption("Text", &buy->gameObject(), "shopButtonBuy", OnButton(size::kBody));
    caption->outlineWidth = 2.0f;
    caption->outlineColor = {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.55f};
    // The caption takes the upper 60% of the button and the price the lower half, so on 62 units
    // of height their boxes share about 6; the caption's own height has to stay modest.
    BoxOf(&caption->gameObject()).Stretch({0, 0.4f}, {1, 1}, {4.0f, 0.0f, 4.0f, 0.0f});
    AddIcon(&buy->gameObject(), "coin", 20.0f, palette::kWhite, {-36.0f, -14.0f});
    LabelStyle figures = OnButton(size::kSmall + 1);
    price = Label("TextCost", &buy->gameObject(), "0", figures);
    // Set after the label is made, replacing the font its style gave it, since a price is digits
    // and needs no translation.
    price->font = AllLanguages::FiguresFont();
    // The left inset of 28 clears the coin: its centre is 36 left of the middle, so it spans 6 to
    // 26 of the button's 104 units.
    BoxOf(&price->gameObject()).Stretch({0, 0}, {1, 0.5f}, {28.0f, 4.0f, 6.0f, 0.0f});
    return buy;
}

// A blue section title placed in the list as an entry of its own, so it scrolls with the rows. It
// has a fixed height of 36 and no fold.
engine::Text* Heading(GameObject* list, const char* name, const std::string& key) {
    GameObject* box = Box(name, list);
    BoxOf(box).Anchor({0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, 36.0f});
    LabelStyle style = OnPanel(size::kBody, Face::Heading);
    style.color = palette::kBlue;
    style.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* label = Caption("Text", box, key, style);
    BoxOf(&label->gameObject()).Stretch({0, 0}, {1, 1}, {8.0f, 0.0f, 8.0f, 0.0f});
    return label;
}

// A scrolling list filling the card; its "Content" column holds the rows.
struct List {
    // Switched on or off to show or hide the whole list; rows must go under `content` instead, or
    // they would not scroll.
    GameObject* panel;
    GameObject* content;
    engine::ScrollRect* scroll;
};

// Makes an empty list; the rows are added to its content afterwards. The scroll rectangle and the
// mask sit on the same panel, so rows are cut off at the edges of the area that scrolls.
List MakeList(const char* name, GameObject* card) {
    GameObject* panel = Box(name, card);
    BoxOf(panel).Stretch({0, 0}, {1, 1}, {8.0f, 8.0f, 8.0f, 8.0f});
    auto* scroll = panel->AddComponent<engine::ScrollRect>();
    panel->AddComponent<engine::RectMask>();
    AddImage(panel, "", {0, 0, 0, 0});  // catches the drags between rows
    GameObject* content = Box("Content", panel);
    BoxOf(content).Anchor({0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, kRowLow});
    auto* column = content->AddComponent<engine::LayoutGroup>();
    column->axis = engine::LayoutGroup::Axis::Vertical;
    column->spacing = 6.0f;
    column->padding = {0.0f, 6.0f, 0.0f, 2.0f};
    column->childAlignment = {0.5f, 1.0f};
    // The height given above is just a start value of one row; the column is set to fit its
    // children, which also matters when a row unfolds.
    column->fitContent = true;
    scroll->content = &BoxOf(content);
    return {panel, content, scroll};
}

struct ItemLook {
    // The object's name in the tree, not shown to the player.
    const char* name;
    // Ties the row to its price and is handed to both the controller and the buy button, which
    // must agree on it.
    int code;
    const char* icon;
    // Language keys, as is `details`, not the text itself.
    const char* title;
    const char* details;
};
// The order here is the order on screen. A new entry needs a price in ShopPrices, as ItemRows
// reads it without a check.
constexpr ItemLook kItems[] = {
    {"RowHoverboard", shop::kItemHoverboard, "hoverboard", "shopHoverboard", "shopDetailHoverboard"},
    {"RowChestBox", shop::kItemChestBox, "mystery-box", "shopChestBox", "shopDetailChestbox"},
    {"RowHeadStart", shop::kItemHeadStart, "rocket", "shopHeadStart", "shopDetailHeadstart"},
    {"RowScoreBooster", shop::kItemScoreBooster, "score-booster", "shopScoreBooster", "shopDetailScoreBooster"},
};

struct UpgradeLook {
    const char* name;
    int code;
    const char* icon;
    const char* title;
};
// Has no details key, because all upgrades share one sentence. The hoverboard is also in kItems
// with the same icon and title, but under another object name and code: there the item is bought,
// here its upgrade.
constexpr UpgradeLook kUpgrades[] = {
    {"RowJetpack", shop::kUpgradeJetpack, "jetpack", "shopJetpack"},
    {"RowSuperSneaker", shop::kUpgradeSneaker, "sneaker", "shopSneaker"},
    {"RowMagnet", shop::kUpgradeMagnet, "magnet", "shopCoinMagnet"},
    {"RowMultiplier", shop::kUpgradeMultiplier, "multiplier", "shop2xMultiplier"},
    {"RowHoverbike", shop::kUpgradeHoverbike, "hoverbike", "shopHoverbike"},
    {"RowHoverboardU", shop::kUpgradeHoverboard, "hoverboard", "shopHoverboard"},
};

// Adds the single-use items under their heading. Each row gets two components with the same code:
// one on the row for the owned total, one on the button for buying.
void ItemRows(PageShopItems& page, const List& list, const ShopPrices& prices, engine::Text* coins) {
    Heading(list.content, "HeadingSingleUse", "shopSingleUse");
    for (const ItemLook& look : kItems) {
        const RowParts row = MakeRow(list.content, list.scroll, look.name, look.icon, look.title);
        FollowLanguage(row.details, look.details, true);
        auto* owned = row.row->AddComponent<BuyItemController>();
        owned->codeItem = look.code;
        // The same label is given to the buy button as textNote, so a note and the owned total
        // take turns in one place.
        owned->textTotal = row.line;
        engine::Text* price = nullptr;
        engine::Button* button = BuyButton(row.elements, price);
        auto* buy = button->gameObject().AddComponent<ButtonBuyItem>();
        button->Bind(&button->gameObject(), "ButtonClick");
        buy->codeItem = look.code;
        // The price is copied into the button, and the label is written from that copy below, so
        // the figure shown and the one the button holds start equal.
        buy->price = *prices.PriceOf(look.code);
        buy->textCost = price;
        buy->textNote = row.line;
        buy->textCoin = coins;
        price->text = std::to_string(buy->price);
        page.listSingleItems.push_back(row.row);
    }
}

// A package that the game does not sell: its name and amount, and plainly that it is not on sale.
void PackageRows(const List& list, const char* heading, const char* headingKey, const char* icon,
                 const std::array<int, 3>& amounts) {
    // Called once for coins and once for keys; the heading's object name also prefixes the row
    // names, for example "BuyCoinsPackage0".
    Heading(list.content, heading, headingKey);
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const std::string name = std::string(heading) + "Package" + std::to_string(i);
        // Titles are numbered by position, "shopPackage.0" to "shopPackage.2", and shared by coins
        // and keys; the icon and amount tell them apart.
        const RowParts row = MakeRow(list.content, list.scroll, name.c_str(), icon, "shopPackage." + std::to_string(i));
        FollowLanguage(row.details, "shopNoStore", true);
        // A plain number, so it gets no LanguageLabel and is written once.
        row.line->text = std::to_string(amounts[i]);
        row.line->font = AllLanguages::FiguresFont();
        GameObject* badge = Picture("NotOnSale", row.elements, "button-grey");
        // 20 wider than a buy button: it starts at 424 - 10 - 124 = 290 and so covers the last 14
        // units of the text column, which ends at 304.
        BoxOf(badge).Anchor({1.0f, 1.0f}, {-10.0f, -8.0f}, {kButtonWidth + 20.0f, 64.0f});  // its titles are short
        LabelStyle style = OnButton(size::kSmall);
        engine::Text* caption = Caption("Text", badge, "shopNotOnSale", style);
        caption->wrap = true;
        BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {4.0f, 2.0f, 4.0f, 2.0f});
    }
}

// Adds the upgrade rows. Unlike an item's, the price is not written here: the label, the bar and
// the top cost go to UpgradesController, which is told to load once it has them all.
void UpgradeRows(PageShopItems& page, const List& list, const ShopPrices& prices, engine::Text* coins) {
    for (const UpgradeLook& look : kUpgrades) {
        const RowParts row = MakeRow(list.content, list.scroll, look.name, look.icon, look.title);
        // The shared sentence followed by the upgrade's own title, both looked up by key.
        FollowLanguage(row.details, "shopDetailUpgrades", true, look.title);
        // The level bar of ten segments where the owned line is on an item's row.
        GameObject* bar = Picture("ProgressBox", row.elements, "bar-track");
        // The width is 220 - 16 = 204, so each of the ten segments is about 20 units wide.
        BoxOf(bar).Anchor({0.0f, 1.0f}, {84.0f, -50.0f}, {kTextWidth - 16.0f, 16.0f});
        GameObject* fill = Picture("Fill", bar, "bar-fill", palette::kGreen);
        BoxOf(fill).Stretch({0, 0}, {1, 1}, {2.0f, 2.0f, 2.0f, 2.0f});
        auto* image = fill->GetComponent<engine::Image>();
        // A filled image is cut off at a fraction of its width instead of being squeezed, so the
        // level can be shown without touching the bar's layout.
        image->type = engine::Image::Type::Filled;
        image->fillMethod = engine::Image::FillMethod::Horizontal;
        // Nine gaps divide the bar into ten; the third, for instance, is anchored at 0.3 of the
        // width and stays on its mark if the bar is resized.
        for (int i = 1; i < 10; ++i) {
            GameObject* gap = Picture("Gap", bar, "", {1, 1, 1, 1});
            BoxOf(gap).Anchor({static_cast<float>(i) / 10.0f, 0.5f}, {0.0f, 0.0f}, {3.0f, 16.0f});
        }
        auto* upgrade = row.row->AddComponent<UpgradesController>();
        upgrade->codeItem = look.code;
        // The controller takes the fill's image, while the button's field of the same name below
        // takes the whole bar object.
        upgrade->progressBox = image;
        upgrade->textNote = row.line;
        upgrade->maxCost = prices.upgradeMaxCost;
        engine::Text* price = nullptr;
        engine::Button* button = BuyButton(row.elements, price);
        upgrade->textCost = price;
        auto* buy = button->gameObject().AddComponent<ButtonUpgradesItem>();
        button->Bind(&button->gameObject(), "ButtonClick");
        buy->codeItem = look.code;
        buy->progressBox = bar;
        buy->textCost = price;
        buy->textNote = row.line;
        buy->textCoin = coins;
        // Replaces the muted colour from MakeRow. In these rows the line shares its place with the
        // bar and serves for notes alone.
        row.line->color = palette::kRed;
        // Must follow the assignments above, including textCost, which exists only after
        // BuyButton.
        upgrade->LoadDataNow();
        page.listUpgrades.push_back(row.row);
    }
}

// One of the two tab buttons; `self` is the object whose component has `method`. The white body
// can be tinted, so a tab's colour can tell its state.
engine::Button* Tab(GameObject* parent, GameObject* self, const char* name, const char* method, const char* key,
                    float x) {
    engine::Button* tab = MakeButton(name, parent, "button-white", self, method);
    BoxOf(&tab->gameObject()).Anchor({0.5f, 1.0f}, {x, -76.0f}, {200.0f, 48.0f});
    LabelStyle style = OnButton(size::kBody);
    engine::Text* caption = Caption("Text", &tab->gameObject(), key, style);
    // Drops the outline that the button style would otherwise leave on the caption.
    caption->outlineWidth = 0.0f;
    BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {8.0f, 4.0f, 8.0f, 4.0f});
    return tab;
}

// Adds the three buttons along the bottom edge. `page` is just their parent in the layout; the
// clicks go to the controller's own object.
void Leave(PageShopItems& c, GameObject* page) {
    GameObject* self = &c.gameObject();
    engine::Button* home = MakeButton("ButtonGoHome", page, "round-blue", self, "ButtonGoHomeClick");
    BoxOf(&home->gameObject()).Anchor({0.0f, 0.0f}, {kMargin + 8.0f, kMargin + 4.0f}, {72.0f, 72.0f});
    AddIcon(&home->gameObject(), "home-glyph", 42.0f);
    engine::Button* rank = MakeButton("ButtonRank", page, "round-blue", self, "ButtonRankClick");
    BoxOf(&rank->gameObject()).Anchor({1.0f, 0.0f}, {-kMargin - 8.0f, kMargin + 4.0f}, {72.0f, 72.0f});
    AddIcon(&rank->gameObject(), "trophy-glyph", 42.0f);
    engine::Button* play = MakeButton("ButtonPlay", page, "button-yellow", self, "ButtonPlayClick");
    BoxOf(&play->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, kMargin}, {220.0f, 80.0f});
    AddIcon(&play->gameObject(), "play-glyph", 40.0f, palette::kWhite, {-76.0f, 2.0f});
    engine::Text* caption = Caption("Text", &play->gameObject(), "menuPlay", OnButton(size::kTitle));
    // The left inset of 52 keeps the word clear of the play glyph, which is centred 76 left of the
    // middle and so ends about 54 units in.
    BoxOf(&caption->gameObject()).Stretch({0, 0}, {1, 1}, {52.0f, 6.0f, 12.0f, 10.0f});
}

}  // namespace

ShopPage BuildShopPage(engine::Engine& engine) {
    // Has to come first: captions refresh as soon as they are made, and the price labels ask for
    // the figures font.
    AllLanguages::EnsureLoaded();
    const ShopPrices& prices = ShopPrices::Current();
    GameObject* root = engine.CreateGameObject("ContainShopItem");
    // The controller sits on this child of the root, not on the canvas, so the buttons are given
    // `holder` as their target.
    GameObject* holder = engine.CreateGameObject("MainCamera", root);
    auto* c = holder->AddComponent<PageShopItems>();

    GameObject* canvas = engine.CreateGameObject("CanvasShop", root);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
    GameObject* shade = Picture("Shade", canvas, "box-shade");  // the world stays in sight, darkened
    BoxOf(shade).Stretch();
    // Everything but the shade goes under this object, so the controls keep to the safe area while
    // the darkening covers the full canvas.
    GameObject* safe = Box("SafeArea", canvas);
    safe->AddComponent<engine::SafeArea>();

    // Must be set before ItemRows and UpgradeRows, which pass this label on to every buy button.
    c->textCoin = CounterPill("CoinsPill", safe, {0.0f, 1.0f}, {kMargin, -kMargin}, 150.0f, "coin");
    c->textKey = CounterPill("KeysPill", safe, {1.0f, 1.0f}, {-kMargin, -kMargin}, 150.0f, "key");
    GameObject* best = Picture("BestPill", safe, "pill");
    BoxOf(best).Anchor({0.5f, 1.0f}, {0.0f, -kMargin}, {132.0f, 46.0f});
    AddIcon(best, "trophy-glyph", 30.0f, palette::kGold, {-50.0f, 1.0f});
    LabelStyle bestStyle = OverWorld(size::kCounter - 4);
    // Keeps the font size fixed, as EffectUpScore below changes it itself while counting.
    bestStyle.bestFit = false;
    c->textHighScore = Label("TextHighScore", best, "0", bestStyle);
    BoxOf(&c->textHighScore->gameObject()).Stretch({0, 0}, {1, 1}, {34.0f, 2.0f, 8.0f, 2.0f});
    auto* count = c->textHighScore->gameObject().AddComponent<EffectUpScore>();
    count->timeEffect = 30;  // about 0.6 s, the counters' pace
    count->addSizeFont = 4.0f;

    c->tabBuyItem = Tab(safe, holder, "ButtonBuyItem", "ButtonBuyItemClick", "shopBuyItem", -104.0f);
    c->tabUpgrades = Tab(safe, holder, "ButtonUpgrades", "ButtonUpgradesClick", "shopUpgrades", 104.0f);

    GameObject* card = Picture("Card", safe, "panel");
    // The insets run left, bottom, right, top.
    BoxOf(card).Stretch({0, 0}, {1, 1}, {kMargin, kCardBottom, kMargin, kCardTop});
    const List items = MakeList("PanelBuyItem", card);
    ItemRows(*c, items, prices, c->textCoin.get());
    PackageRows(items, "BuyCoins", "shopBuyCoin", "coin", prices.coinPackages);
    PackageRows(items, "BuyKeys", "shopBuyKey", "key", prices.keyPackages);
    const List upgrades = MakeList("PanelUpgrades", card);
    UpgradeRows(*c, upgrades, prices, c->textCoin.get());
    c->panelBuyItem = items.panel;
    c->panelUpgrades = upgrades.panel;
    // The page starts on the buying tab; the upgrade rows have already loaded their data by now.
    upgrades.panel->SetActive(false);

    Leave(*c, safe);
    // Hidden last, when the tree is complete; showing the page is up to the caller.
    root->SetActive(false);
    return {root, c};
}

}  // namespace ui
