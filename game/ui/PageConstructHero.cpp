/*
 * Runs the shop page for characters and boards: it fills two lists, shows the chosen entry as a
 * model, and buys or selects it. A tab button clears its list, which FixedUpdate then rebuilds
 * step by step, while the model, description and value label change at once. Both tabs pass
 * through the same helpers, working on a Tab plus the selected code and owned list held in
 * Modules, and they share one character model. CallStart must run first, since it records the
 * label colours and the selection that later steps restore or compare. Leaving goes through
 * CloseShow, which ends pending timers before another page appears.
 */
#include "game/ui/PageConstructHero.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/economy/Ledger.h"
#include "game/economy/OwnedCodes.h"
#include "game/ui/ChangeImageClick.h"
#include "game/ui/DialogOpener.h"
#include "game/ui/DialogText.h"
#include "game/ui/PageMainGame.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void DestroyChildren(engine::GameObject* parent) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children()) {
        child->gameObject().SetActive(false);  // gone from view now, destroyed at the frame's end
        engine::Destroy(&child->gameObject());
    }
}

engine::Text* LabelOf(engine::GameObject* item, const char* name) {
    return OnObject<engine::Text>(Modules::GetChildGameObject(item, name));
}

// An index outside the rows gives an empty text instead of a read past the end, so an entry with a
// bad note number shows a blank description. The empty string is static because a reference to it
// is returned.
const std::string& NoteRow(const LangItems& rows, int index) {
    static const std::string none;
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return none;
    return dialog::Row(rows[static_cast<std::size_t>(index)]);
}

// The values are local, so they count from the model's parent; for a character that is the stage,
// which CallStart lines up with the camera.
void Place(engine::GameObject& model, const engine::Vector3& at, const engine::Vector3& scale, const engine::Vector3& angle) {
    model.transform().localPosition = at;
    model.transform().localScale = scale;
    model.transform().SetLocalEulerAngles(angle);
}

}  // namespace

bool PageConstructHero::Shown() const { return Modules::pages.Shown(page_name::kConstructHero); }

// Returns the first entry with that code, or null. The pointer goes into tab.entries and holds
// only while that vector is unchanged. The index is written on a match alone, so a caller's start
// value survives a miss.
const PageConstructHero::Entry* PageConstructHero::Find(const Tab& tab, const std::string& code, int* index) {
    for (std::size_t i = 0; i < tab.entries.size(); ++i)
        if (tab.entries[i].code == code) {
            if (index) *index = static_cast<int>(i);
            return &tab.entries[i];
        }
    return nullptr;
}

// --- opening ---------------------------------------------------------------------------------

void PageConstructHero::CallStart() {
    // An error reset still pending from an earlier opening would otherwise fire into the state set
    // up below.
    CancelInvoke();
    ChangeAllLanguage();
    // The home screen's buttons would show through and take presses.
    if (auto* home = OnMainCamera<PageMainGame>()) SetActive(home->containUIMenu, false);
    if (showHomeFigures) showHomeFigures(false);
    if (stage)
        if (auto* camera = engine::GameObject::FindWithTag("MainCamera"))
            stage->transform().SetPositionAndRotation(camera->transform().position(), camera->transform().rotation());
    // RestoreValue puts this colour back after an error, so it has to be read before ShowError
    // paints the label.
    for (Tab* tab : {&hero, &skis}) {
        tab->showError = false;
        if (tab->textValue) tab->colorOrigin = tab->textValue->color;
    }
    if (textKey) textKey->text = std::to_string(Modules::totalKey);
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    // The page opens on the entries in use. The second copy stays untouched until the next
    // opening, and ChoiceChanged compares against it.
    hero.codeChoose = heroOnOpen_ = Modules::codeHeroUse;
    skis.codeChoose = skisOnOpen_ = Modules::codeSkisUse;
    ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
    const std::string a = dialog::FontA(), b = dialog::FontB();
    dialog::Show(textPlay, dialog::Row(AllLanguages::menuPlay), a);
    dialog::Show(hero.textTitle, dialog::Row(AllLanguages::heroCharacters), a);
    dialog::Show(skis.textTitle, dialog::Row(AllLanguages::heroHoverboard), a);
    for (Tab* tab : {&hero, &skis}) {
        if (tab->textNote) tab->textNote->font = b;
        if (tab->textValue) tab->textValue->font = a;
    }
    for (const TextRef* label : {&textKey, &textCoin})
        if (*label) (*label)->font = AllLanguages::FiguresFont();
}

// --- tabs and lists --------------------------------------------------------------------------

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) dialog::ButtonSound();
    ShowTab(true);
    // The list is emptied here and filled over later steps, but the model and its texts don't wait
    // for it: LoadHeroChoose reads the catalogue, not the list items.
    LoadList(hero);
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) dialog::ButtonSound();
    ShowTab(false);
    LoadList(skis);
    LoadSkisChoose();
}

void PageConstructHero::ShowTab(bool heroes) {
    heroTab_ = heroes;
    for (Tab* tab : {&hero, &skis}) {
        // True for the tab being opened: with heroes false, the skis tab gives false == false and
        // is on, while the hero tab gives true == false and is off.
        const bool on = (tab == &hero) == heroes;
        SetActive(tab->panel, on);
        if (!tab->tabButton) continue;
        if (auto* button = tab->tabButton->GetComponent<engine::Button>()) {
            button->normalColor = on ? colorTabOn : colorTabOff;
            button->Refresh();
        }
        if (auto* image = tab->tabButton->GetComponent<engine::Image>()) image->color = on ? colorTabOn : colorTabOff;
        if (tab->textTitle) tab->textTitle->color = on ? colorTabTextOn : colorTabTextOff;
    }
}

// Clears the list and rewinds the build; FixedUpdate does the building. Pressing a tab again
// midway simply starts over from entry 0.
void PageConstructHero::LoadList(Tab& tab) {
    DestroyChildren(tab.content.get());
    tab.loading = true;
    tab.runLoad = 0;
}

// Each loading tab advances by one entry per step, then takes one more step to finish. With three
// entries, steps one to three build and the fourth scrolls to the chosen one; an empty catalogue
// finishes on its first step. If valueScroll has no position for the chosen index, the list stays
// where it is.
void PageConstructHero::FixedUpdate() {
    for (Tab* tab : {&hero, &skis}) {
        if (!tab->loading) continue;
        if (tab->runLoad < static_cast<int>(tab->entries.size())) {
            BuildEntry(*tab, tab == &hero);
            continue;
        }
        tab->loading = false;
        // The list is built: the entry in use comes into view.
        if (auto* box = tab->content ? tab->content->GetComponent<engine::RectTransform>() : nullptr)
            if (tab->indexChoose >= 0 && static_cast<std::size_t>(tab->indexChoose) < tab->valueScroll.size())
                box->anchoredPosition.x = tab->valueScroll[static_cast<std::size_t>(tab->indexChoose)];
    }
}

void PageConstructHero::BuildEntry(Tab& tab, bool heroes) {
    // The counter moves on before the check for a template and content, so a tab lacking either
    // still reaches its end and stops loading.
    const int i = tab.runLoad++;
    const Entry& entry = tab.entries[static_cast<std::size_t>(i)];
    if (!tab.itemTemp || !tab.content) return;
    engine::GameObject* item = engine::Instantiate(*tab.itemTemp, tab.content.get());
    item->SetActive(true);
    item->name = (heroes ? "ItemHero" : "ItemSkis") + entry.code;
    if (auto* click = item->GetComponent<ChangeImageClick>()) {
        click->codeObject = entry.code;
        click->page = &gameObject();
        // Compared with the entry on display at this moment, so a choice made while the list is
        // still growing is marked correctly on items built afterwards.
        if (entry.code == tab.codeChoose) {
            click->OpenImageFront();
            tab.indexChoose = i;
        } else {
            click->CloseImageFront();
        }
    }
    if (engine::Text* name = LabelOf(item, "Name")) {
        name->text = entry.name;
        name->font = dialog::FontA();
    }
    if (engine::Text* price = LabelOf(item, "Price")) {
        const StringList& owned = heroes ? Modules::listHeroUnlock : Modules::listSkisUnlock;
        // An owned entry has an empty price, one for sale shows its number, and one without a
        // valid price shows a dash.
        price->text = owned::Holds(owned, entry.code) ? "" : entry.price ? std::to_string(*entry.price) : "-";
        price->font = AllLanguages::FiguresFont();
    }
}

// Goes over the items built so far; BuildEntry marks the later ones itself from the same
// codeChoose.
void PageConstructHero::MarkChosen(Tab& tab) {
    if (!tab.content) return;
    for (engine::Transform* child : tab.content->transform().children())
        if (auto* click = child->gameObject().GetComponent<ChangeImageClick>()) {
            if (click->codeObject == tab.codeChoose)
                click->OpenImageFront();
            else
                click->CloseImageFront();
        }
}

// --- the entry on display --------------------------------------------------------------------

void PageConstructHero::ButtonHeroClick(std::string codeHero) {
    dialog::ButtonSound();
    // The code has to be stored first, because both calls below read it from the tab.
    hero.codeChoose = std::move(codeHero);
    LoadHeroChoose();
    MarkChosen(hero);
}

void PageConstructHero::ButtonSkisClick(std::string codeSkis) {
    dialog::ButtonSound();
    skis.codeChoose = std::move(codeSkis);
    LoadSkisChoose();
    MarkChosen(skis);
}

// Later cases win over earlier ones: a price of 500 reads "500", becomes the unlocked text once
// the code is owned, and the selected text once it is in use.
void PageConstructHero::ShowValue(Tab& tab, const Entry& entry, const std::string& inUse, const StringList& owned) {
    std::string value = entry.price ? std::to_string(*entry.price) : "-";
    if (entry.code == inUse)
        value = dialog::Row(AllLanguages::heroSelected);
    else if (owned::Holds(owned, entry.code))
        value = dialog::Row(AllLanguages::heroUnlocked);
    // Stored even while an error covers the label, so when the player moves to another entry
    // during that second, RestoreValue brings up the new entry's value and not the old one's.
    tab.valueOrigin = value;
    if (tab.showError) return;  // shown once the error's second is over
    if (tab.textValue) tab.textValue->text = value;
}

// Removes the old board and character before looking up the new one, so an unknown code leaves the
// stage empty and the texts as they were. The boards tab later reuses the character made here.
void PageConstructHero::LoadHeroChoose() {
    if (boardShow_) engine::Destroy(boardShow_.get());
    boardShow_ = nullptr;
    if (heroChooseShow_) {
        // Destruction waits for the frame's end, so without hiding it first the old model would
        // share the stage with the new one for a frame.
        heroChooseShow_->SetActive(false);
        engine::Destroy(heroChooseShow_.get());
    }
    heroChooseShow_ = nullptr;
    int index = 0;
    const Entry* entry = Find(hero, hero.codeChoose, &index);
    if (!entry) return;
    hero.indexChoose = index;
    if (makeHero && stage)
        if (engine::GameObject* model = makeHero(entry->code, stage.get())) {
            Place(*model, hero.pointShow, hero.scaleShow, hero.angleShow);
            heroChooseShow_ = model;
        }
    dialog::Show(hero.textNote, NoteRow(AllLanguages::heroInfoHero, entry->note), dialog::FontB());
    ShowValue(hero, *entry, Modules::codeHeroUse, Modules::listHeroUnlock);
}

// Swaps the board but keeps the character already standing there, making one only when there is
// none. An unknown board code returns before anything on the stage is touched.
void PageConstructHero::LoadSkisChoose() {
    int index = 0;
    const Entry* entry = Find(skis, skis.codeChoose, &index);
    if (!entry) return;
    skis.indexChoose = index;
    // The character last looked at rides the board, whether it is owned or not.
    if (!heroChooseShow_ && makeHero && stage)
        if (const Entry* rider = Find(hero, hero.codeChoose)) heroChooseShow_ = makeHero(rider->code, stage.get());
    if (boardShow_) {
        boardShow_->SetActive(false);
        engine::Destroy(boardShow_.get());
    }
    boardShow_ = nullptr;
    if (heroChooseShow_) {
        // Moves the rider into the boards tab's pose, which also sets its turn back to the
        // starting angle.
        Place(*heroChooseShow_, skis.pointShow, skis.scaleShow, skis.angleShow);
        // The board is made under the character, so it follows the character's turning without
        // code of its own.
        if (makeBoard)
            if (engine::GameObject* board = makeBoard(entry->code, heroChooseShow_.get())) boardShow_ = board;
    }
    dialog::Show(skis.textNote, NoteRow(AllLanguages::heroInfoHoverboard, entry->note), dialog::FontB());
    ShowValue(skis, *entry, Modules::codeSkisUse, Modules::listSkisUnlock);
}

void PageConstructHero::Update() {
    // The model on display turns, so that every side of it shows.
    if (heroChooseShow_ && Shown()) {
        engine::Vector3 angle = heroChooseShow_->transform().localEulerAngles();
        // Scaled by frame time to keep the speed independent of frame rate: at 45 degrees per
        // second, a frame of 0.02 s turns the model 0.9 degrees.
        angle.y += speedTurn * engine::Time::deltaTime();
        heroChooseShow_->transform().SetLocalEulerAngles(angle);
    }
}

// After the home page has decided what the key does this frame (nothing, while this page covers it).
void PageConstructHero::LateUpdate() {
    // Shown is tested first, so a hidden page never takes the back press away from another one.
    if (Shown() && engine::Input::Current().TakeBack()) ButtonGoHomeClick();
}

// --- buying and selecting --------------------------------------------------------------------

void PageConstructHero::ButtonCoinHeroClick() { BuyOrSelect(hero, Modules::codeHeroUse, Modules::listHeroUnlock, true); }
void PageConstructHero::ButtonCoinSkisClick() { BuyOrSelect(skis, Modules::codeSkisUse, Modules::listSkisUnlock, false); }

// Buys the entry on display if it isn't owned, then selects it. inUse and owned refer to the lists
// and codes in Modules, so assigning inUse changes the game's selection itself. A purchase that
// fails returns early and leaves the selection alone.
void PageConstructHero::BuyOrSelect(Tab& tab, std::string& inUse, StringList& owned, bool heroes) {
    // Presses are ignored while the error is up, so a second reset can't be scheduled on top of
    // the first.
    if (tab.showError) return;
    const Entry* entry = Find(tab, tab.codeChoose);
    if (!entry) return;
    dialog::ButtonSound();
    if (!owned::Holds(owned, entry->code)) {
        if (!entry->price) return;  // its data gave no price; logged at load
        switch (Ledger::Buy(*entry->price, Ledger::OwnedCode{&owned, entry->code}, heroes ? "character" : "board")) {
        case Ledger::Purchase::notEnoughCoin:
            // Invoke finds the method by this name, so it must match one registered in the
            // header's ZV_METHODS.
            ShowError(tab, heroes ? "ResetValueOriginHero" : "ResetValueOriginSkis");
            return;
        case Ledger::Purchase::notKept:
        case Ledger::Purchase::atMost: return;  // the store kept nothing; it logs why
        case Ledger::Purchase::owned: break;    // another copy of the game bought it meanwhile
        case Ledger::Purchase::bought:
            if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
            // A character bought offers a video; the purchase stands whatever becomes of it.
            if (heroes)
                if (auto* ads = FindPart<IRewardedAds>()) ads->RequestRewardBasedVideo(true, [](bool) {});
            break;
        }
    }
    inUse = entry->code;
    Ledger::Save(&inUse);
    // Called after inUse has changed, so the label now reads as selected.
    ShowValue(tab, *entry, inUse, owned);
    if (tab.content)  // the entry's price gives way: it is owned now
        for (engine::Transform* child : tab.content->transform().children())
            if (auto* click = child->gameObject().GetComponent<ChangeImageClick>(); click && click->codeObject == entry->code)
                if (engine::Text* price = LabelOf(&child->gameObject(), "Price")) price->text = "";
}

void PageConstructHero::ShowError(Tab& tab, const char* reset) {
    tab.showError = true;
    if (tab.textValue) {
        tab.textValue->text = dialog::Row(AllLanguages::heroNotEnough);
        tab.textValue->color = colorError;
    }
    // RestoreValue runs through the named reset one second later, which also lets the button work
    // again.
    Invoke(reset, 1.0f);
}

void PageConstructHero::RestoreValue(Tab& tab) {
    tab.showError = false;
    if (!tab.textValue) return;
    tab.textValue->text = tab.valueOrigin;
    tab.textValue->color = tab.colorOrigin;
}

// --- leaving ---------------------------------------------------------------------------------

void PageConstructHero::ButtonPlayClick() {
    if (auto* ads = FindPart<IInterstitialAds>()) ads->ShowInterstitial();
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Leave(true);
}

void PageConstructHero::ButtonGoHomeClick() {
    DialogOpener::ButtonSound();
    Leave(false);
}

void PageConstructHero::ButtonRankClick() {
    DialogOpener::ButtonSound();
    // Sets autoTapPlay to false and clears the stage before the results page opens.
    CloseShow(false);
    // The home scene takes a new choice now: the results page's way home does not rebuild it.
    if (ChoiceChanged() && dressRunner) dressRunner();
    Modules::pages.Open(page_name::kAchievement);
}

// Compares the end state, not the steps: going from A to B and back to A counts as unchanged and
// spares the rebuild.
bool PageConstructHero::ChoiceChanged() const {
    return Modules::codeHeroUse != heroOnOpen_ || Modules::codeSkisUse != skisOnOpen_;
}

void PageConstructHero::CloseShow(bool play) {
    // This also drops a pending error reset, which is why RestoreValue is called directly for both
    // tabs below.
    CancelInvoke();
    if (heroChooseShow_) engine::Destroy(heroChooseShow_.get());
    // The board sits under the character and goes with it, so its reference just needs clearing.
    heroChooseShow_ = boardShow_ = nullptr;
    for (Tab* tab : {&hero, &skis}) {
        tab->loading = false;
        RestoreValue(*tab);
    }
    Modules::autoTapPlay = play;
    if (showHomeFigures) showHomeFigures(true);
}

void PageConstructHero::Leave(bool play) {
    // Must come before the page change: it stores the wish to play in autoTapPlay, which the
    // rebuilt home scene acts on.
    CloseShow(play);
    if (ChoiceChanged()) {
        // The home scene is rebuilt with the new choice; its reset starts the run when asked.
        if (dressRunner) dressRunner();
        Modules::pages.Open(page_name::kHome);
        return;
    }
    // With the same selection the home scene is kept as it is, so the menu hidden in CallStart has
    // to be shown again and the run started from here.
    Modules::pages.Show(page_name::kHome);
    auto* home = OnMainCamera<PageMainGame>();
    if (home) SetActive(home->containUIMenu, true);
    if (play && home) home->CheckTapNow();
}
