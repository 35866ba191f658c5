#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/core/Modules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The character page "constructHero": two tabs, the characters and the boards. Each tab lists
// its catalogue (built one entry per fixed step, then scrolled to the entry in use) and shows
// the entry looked at as a turning model with its description and price; the button under it
// buys the entry with coins or selects an owned one. The boards tab shows the character last
// looked at riding the board. Leaving rebuilds the home scene only when the selection changed.
class PageConstructHero : public engine::Behaviour<PageConstructHero>, public IPage {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    // A model of the entry with that code under the parent; null for an unknown code.
    using ModelMaker = std::function<engine::GameObject*(const std::string& code, engine::GameObject* parent)>;

    // One entry of a catalogue, in display order.
    struct Entry {
        std::string code;
        std::string name;          // shown on its list entry
        std::optional<int> price;  // none: its data gave no valid price, it cannot be bought
        int note = 0;              // its row of the descriptions
    };
    // One of the two tabs: its catalogue, its widgets and what is on display.
    struct Tab {
        std::vector<Entry> entries;
        ObjectRef panel;          // shown while the tab is
        ObjectRef content;        // the list's row of entries
        ObjectRef itemTemp;       // an entry's template (a ChangeImageClick with labels "Name", "Price")
        TextRef textValue;        // the price or state of the entry on display, the buy button's caption
        TextRef textNote;         // its description
        ObjectRef tabButton;      // marked while the tab is shown
        TextRef textTitle;        // the tab button's caption
        std::vector<float> valueScroll;  // the list's horizontal position showing each entry index
        engine::Vector3 pointShow{0.0f}, scaleShow{1.0f}, angleShow{0.0f};

        // Runtime.
        std::string codeChoose;  // the entry on display
        int indexChoose = 0;
        bool loading = false;    // the list is being built
        int runLoad = 0;         // the next entry to build
        bool showError = false;
        std::string valueOrigin;
        engine::Color colorOrigin{1, 1, 1, 1};
    };

    Tab hero, skis;
    TextRef textKey, textCoin, textPlay;
    ObjectRef stage;  // where the models stand: placed before the camera when the page opens
    ModelMaker makeHero, makeBoard;
    // Puts the selected character and board on the runner (the home scene's rebuild).
    std::function<void()> dressRunner;
    // Shows or hides the home screen's figures that stand where the models are shown.
    std::function<void(bool)> showHomeFigures;
    engine::Color colorError{0.941f, 0.282f, 0.282f, 1.0f};
    engine::Color colorTabOn{0.18f, 0.545f, 1.0f, 1.0f}, colorTabOff{1, 1, 1, 1};
    engine::Color colorTabTextOn{1, 1, 1, 1}, colorTabTextOff{0.114f, 0.153f, 0.251f, 1.0f};
    float speedTurn = 45.0f;  // degrees per second of the model on display

    void CallStart() override;
    void ChangeAllLanguage();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(std::string codeHero);
    void ButtonSkisClick(std::string codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ResetValueOriginHero() { RestoreValue(hero); }
    void ResetValueOriginSkis() { RestoreValue(skis); }

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { CancelInvoke(); }

    bool Shown() const;
    bool heroTabShown() const { return heroTab_; }
    engine::GameObject* modelShown() const { return heroChooseShow_.get(); }
    engine::GameObject* boardShown() const { return boardShow_.get(); }

    ZV_METHODS(PageConstructHero, engine::Component, ZV_METHOD(ButtonBuyHeroClick), ZV_METHOD(ButtonBuySkisClick),
               ZV_METHOD(ButtonHeroClick), ZV_METHOD(ButtonSkisClick), ZV_METHOD(ButtonCoinHeroClick),
               ZV_METHOD(ButtonCoinSkisClick), ZV_METHOD(ButtonPlayClick), ZV_METHOD(ButtonGoHomeClick),
               ZV_METHOD(ButtonRankClick), ZV_METHOD(ResetValueOriginHero), ZV_METHOD(ResetValueOriginSkis))

private:
    void ShowTab(bool heroes);
    void LoadList(Tab& tab);
    void BuildEntry(Tab& tab, bool heroes);
    void LoadHeroChoose();
    void LoadSkisChoose();
    void ShowValue(Tab& tab, const Entry& entry, const std::string& inUse, const StringList& owned);
    void BuyOrSelect(Tab& tab, std::string& inUse, StringList& owned, bool heroes);
    void ShowError(Tab& tab, const char* reset);
    void RestoreValue(Tab& tab);
    void MarkChosen(Tab& tab);
    // Ends the turning show and the pending displays; the home figures come back.
    void CloseShow(bool play);
    bool ChoiceChanged() const;
    void Leave(bool play);
    static const Entry* Find(const Tab& tab, const std::string& code, int* index = nullptr);

    ObjectRef heroChooseShow_, boardShow_;
    bool heroTab_ = true;
    std::string heroOnOpen_, skisOnOpen_;  // the selection when the page opened
};
