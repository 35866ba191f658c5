/*
 * Builds the page where characters and hoverboards are bought and chosen. The two tabs share one
 * layout: BuildTab makes the note card, buy button and sideways list for each and stores them in
 * that tab's record in the controller. The entries come from the model catalogues and must be in
 * place before BuildTab runs, since it works out the scroll positions from their number. The
 * controller is also given functions to make the figures and two callbacks from the caller. The
 * root is switched off at the end, and the captions are translated after that.
 */
#include "game/content/ui/ConstructHeroUi.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/models/Boards.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/ui/UiKit.h"
#include "game/economy/OwnedCodes.h"
#include "game/ui/ChangeImageClick.h"
#include "game/ui/PageConstructHero.h"

#include <algorithm>
#include <string>

namespace ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using Tab = PageConstructHero::Tab;

constexpr float kMargin = 16.0f;
constexpr Vector2 kItem{120.0f, 88.0f};
constexpr float kItemGap = 8.0f;
constexpr float kListWidth = 448.0f;
constexpr int kCanvasOrder = 5;  // over the home screen's canvas
const engine::Color kItemChosen{1.0f, 0.85f, 0.35f, 1.0f};

// Entries keep the catalogue's order, which is also the order the scroll positions are worked out
// for. The text passed with the price names the character, so that a price can be traced to its
// entry.
std::vector<PageConstructHero::Entry> CharacterEntries() {
    std::vector<PageConstructHero::Entry> entries;
    for (const model::CharacterLook& look : model::CharacterCatalogue())
        entries.push_back({look.code, look.name, owned::CheckedPrice(look.cost, "character " + look.code + " " + look.name),
                           look.noteIndex});
    return entries;
}

std::vector<PageConstructHero::Entry> BoardEntries() {
    std::vector<PageConstructHero::Entry> entries;
    for (const model::BoardInfo& board : model::BoardCatalogue())
        entries.push_back({board.code, board.name, owned::CheckedPrice(board.cost, "board " + board.code + " " + board.name),
                           board.noteIndex});
    return entries;
}

// The list's position that brings entry i to the middle, within the list's ends.
std::vector<float> ScrollPositions(std::size_t count) {
    // An entry and its gap take 128, and the row adds one more gap for its second end, so 10
    // entries are 1288 wide and overflow the 448 of the list by 840. A short list would give a
    // negative overflow; the floor of 0 keeps the clamp's limits in order and such a list in
    // place.
    const float step = kItem.x + kItemGap;
    const float overflow = std::max(static_cast<float>(count) * step + kItemGap - kListWidth, 0.0f);
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) {
        // Entry 0 would be centred at 164 - 8 = 156, and each later one 128 further left. With 10
        // entries, entry 0 is held at 0, entry 5 gets -484, and entry 9 would need -996 but stops
        // at -840.
        const float centred = (kListWidth - kItem.x) * 0.5f - kItemGap - static_cast<float>(i) * step;
        out.push_back(std::clamp(centred, -overflow, 0.0f));
    }
    return out;
}

void TabButton(const char* name, GameObject* parent, GameObject* self, const char* method, float x, Tab& tab) {
    // Made without a target, because Bind below attaches the method together with the sound.
    engine::Button* button = MakeButton(name, parent, "button-white", nullptr, nullptr, " ");
    button->Bind(self, method, true);  // with the click's sound
    // At 110 to either side of the middle and 210 wide, the two tab buttons leave 10 between them.
    BoxOf(&button->gameObject()).Anchor({0.5f, 1.0f}, {x, -74.0f}, {210.0f, 58.0f});
    tab.tabButton = &button->gameObject();
    tab.textTitle = CaptionOf(button);
    tab.textTitle->outlineWidth = 0.0f;
}

// The widgets of one tab: the description card, the buy button and the list with its template.
void BuildTab(Tab& tab, GameObject* parent, GameObject* self, const char* panelName, const char* buyName,
              const char* buyMethod, const char* clickMethod) {
    // Both tabs' panels fill the same parent, so they lie over each other and are meant to be seen
    // one at a time.
    GameObject* panel = Box(panelName, parent);
    BoxOf(panel).Stretch();
    tab.panel = panel;

    GameObject* card = Picture("NoteCard", panel, "panel");
    BoxOf(card).Anchor({0.5f, 1.0f}, {0.0f, -138.0f}, {440.0f, 204.0f});
    LabelStyle note = OnPanel(size::kSmall - 2, Face::Body);
    note.alignment = engine::TextAnchor::MiddleLeft;
    tab.textNote = Label("TextNote", card, "", note);
    tab.textNote->minSize = 12.0f;  // seven lines in the tallest scripts
    BoxOf(&tab.textNote->gameObject()).Stretch({0, 0}, {1, 1}, {20.0f, 18.0f, 20.0f, 8.0f});  // clear of the card's shadow

    engine::Button* buy = MakeButton(buyName, panel, "button-green", self, buyMethod, " ");
    BoxOf(&buy->gameObject()).Anchor({0.5f, 0.0f}, {0.0f, 222.0f}, {250.0f, 68.0f});
    AddIcon(&buy->gameObject(), "coin", 36.0f, palette::kWhite, {-96.0f, 2.0f});
    tab.textValue = CaptionOf(buy);
    BoxOf(&tab.textValue->gameObject()).Stretch({0, 0}, {1, 1}, {48.0f, 6.0f, 14.0f, 8.0f});

    GameObject* view = Box("List", panel);
    // 100 high for entries of 88, which leaves 6 above and below.
    BoxOf(view).Anchor({0.5f, 0.0f}, {0.0f, 112.0f}, {kListWidth, kItem.y + 12.0f});
    AddImage(view, "pill-light", {1, 1, 1, 0.35f});  // catches the drags between entries
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    GameObject* content = Box("Content", view);
    // Anchored to the left edge, so a position of 0 shows the start of the list and a negative one
    // moves it left, the way ScrollPositions counts.
    BoxOf(content).Anchor({0.0f, 0.5f}, {0.0f, 0.0f}, {kItem.x, kItem.y});
    auto* row = content->AddComponent<engine::LayoutGroup>();
    row->axis = engine::LayoutGroup::Axis::Horizontal;
    row->spacing = kItemGap;
    // The gap is repeated as padding at both ends; ScrollPositions counts on this, so the two must
    // change together.
    row->padding = {kItemGap, 0.0f, kItemGap, 0.0f};
    row->childAlignment = {0.0f, 0.5f};
    row->fitContent = true;
    scroll->content = &BoxOf(content);
    tab.content = content;

    // The template hangs from the panel and not from the content, so the row's layout does not
    // count it. It is also switched off below.
    engine::Button* item = MakeButton("Item", panel, "button-white", nullptr, nullptr);
    BoxOf(&item->gameObject()).sizeDelta = kItem;
    // The press goes to the item itself, with the name of the page's method as the argument, so
    // one template layout serves both tabs.
    item->Bind(&item->gameObject(), "ButtonClick", std::string(clickMethod));
    auto* click = item->gameObject().AddComponent<ChangeImageClick>();
    click->colorFontButton = kItemChosen;
    click->colorOriginButton = palette::kWhite;
    LabelStyle name = OnPanel(size::kSmall, Face::Heading);
    engine::Text* nameLabel = Label("Name", &item->gameObject(), "", name);
    nameLabel->minSize = 11.0f;  // the longest board names take two lines
    // The name takes the upper 60 % of the 88 high item, about 53, and the price the rest, about
    // 35.
    BoxOf(&nameLabel->gameObject()).Stretch({0, 0.4f}, {1, 1}, {4.0f, 0.0f, 4.0f, 4.0f});
    LabelStyle price = OnPanel(size::kSmall, Face::Heading);
    price.color = {0.6f, 0.42f, 0.0f, 1.0f};
    engine::Text* priceLabel = Label("Price", &item->gameObject(), "", price);
    BoxOf(&priceLabel->gameObject()).Stretch({0, 0}, {1, 0.4f}, {6.0f, 6.0f, 6.0f, 0.0f});
    item->gameObject().SetActive(false);
    tab.itemTemp = &item->gameObject();
    // Reads the number of entries, so they must be filled in before this is called, and adding
    // some later would leave the positions out of date.
    tab.valueScroll = ScrollPositions(tab.entries.size());
}

// No other character stands in here: a code that cannot be built gives null, and the caller must
// cope with an empty stage.
GameObject* ShowHero(const std::string& code, GameObject* parent) {
    GameObject* figure = model::BuildCharacter(code, parent);
    if (!figure) return nullptr;
    const model::CharacterClips& clips = model::RunnerClips();
    if (engine::Animation* player = model::AddClipPlayer(figure, clips.All(), clips.aniIdleMenu->name))
        player->Play(clips.aniIdleMenu->name);
    return figure;
}

// The board becomes a child of the rider, so it moves and tilts with the figure. It gets the same
// name whatever its code.
GameObject* ShowBoard(const std::string& code, GameObject* rider) {
    GameObject* board = model::BuildBoard(code, rider);
    if (board) board->name = "ShowBoard";
    return board;
}

}  // namespace

ConstructHeroPage BuildConstructHeroPage(engine::Engine& engine, std::function<void()> dressRunner,
                                         std::function<void(bool)> showHomeFigures) {
    GameObject* root = engine.CreateGameObject("ContainHeroConstruct");
    GameObject* holder = engine.CreateGameObject("MainCamera", root);
    auto* c = holder->AddComponent<PageConstructHero>();
    c->stage = engine.CreateGameObject("StageHero", root);
    c->makeHero = ShowHero;
    c->makeBoard = ShowBoard;
    c->dressRunner = std::move(dressRunner);
    c->showHomeFigures = std::move(showHomeFigures);
    // Filled before the BuildTab calls further down, which size their scroll positions from these
    // lists.
    c->hero.entries = CharacterEntries();
    c->skis.entries = BoardEntries();
    // In the main camera's frame, where the home screen's runner stands (hidden meanwhile): the
    // character between the description and the buy button, a little higher and tilted on a board.
    c->hero.pointShow = {0.0f, -1.9f, 8.0f};
    c->hero.scaleShow = engine::Vector3(0.78f);
    c->hero.angleShow = {0.0f, 180.0f, 0.0f};
    // On a board the figure stands 0.75 higher than in the character tab, a little smaller, and
    // pitched by 20 degrees.
    c->skis.pointShow = {0.0f, -1.15f, 8.0f};
    c->skis.scaleShow = engine::Vector3(0.72f);
    c->skis.angleShow = {20.0f, 180.0f, 0.0f};

    GameObject* canvas = engine.CreateGameObject("CanvasHeroConstruct", root);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
    GameObject* blocker = Box("Blocker", canvas);  // nothing under the page takes a press
    // Made before the safe area, so it lies under the page's own widgets and takes only the
    // presses that miss them.
    BoxOf(blocker).Stretch();
    AddImage(blocker, "", {0, 0, 0, 0});
    GameObject* safe = Box("SafeArea", canvas);
    safe->AddComponent<engine::SafeArea>();
    c->textKey = CounterPill("KeysPill", safe, {0.0f, 1.0f}, {kMargin, -kMargin}, 126.0f, "key", palette::kWhite);
    c->textCoin = CounterPill("CoinsPill", safe, {1.0f, 1.0f}, {-kMargin, -kMargin}, 150.0f, "coin", palette::kWhite);
    GameObject* self = &c->gameObject();
    TabButton("ButtonCharacters", safe, self, "ButtonBuyHeroClick", -110.0f, c->hero);
    TabButton("ButtonHoverboards", safe, self, "ButtonBuySkisClick", 110.0f, c->skis);
    BuildTab(c->hero, safe, self, "PanelBuyHero", "ButtonBuyHero", "ButtonCoinHeroClick", "ButtonHeroClick");
    BuildTab(c->skis, safe, self, "PanelBuySkis", "ButtonBuySkis", "ButtonCoinSkisClick", "ButtonSkisClick");
    const CornerButton rank{"ButtonRank", "ButtonRankClick", "trophy-glyph"};
    c->textPlay = HomeAndPlayButtons(safe, self, &rank);
    root->SetActive(false);
    // The caption fields are set by the builders above, so the translation has to wait until they
    // have run.
    c->ChangeAllLanguage();
    return {root, c};
}

}  // namespace ui
