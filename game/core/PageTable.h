#pragma once
// The pages of the scene by name. The scene builder adds every page and dialog it builds; the
// flows open them by name. What follows a run's end is routed here too, so that a later page
// joins the game-over flow by being added and routed, with no change to the flow.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/GameFlowParts.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The names of the pages the scene builds today.
namespace page_name {
inline constexpr std::string_view kAchievement = "achievement";  // the results and leaderboards
inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kHighScore = "highScore";
inline constexpr std::string_view kOpenBox = "openBox";
// The shop: the mystery-box page returns there after a chest bought in it.
inline constexpr std::string_view kShop = "shop";
inline constexpr std::string_view kConstructHero = "constructHero";  // the characters and boards
// Dialogs.
inline constexpr std::string_view kSaveMe = "saveMe";
inline constexpr std::string_view kNotEnoughKeys = "mesNotEnoughKey";
inline constexpr std::string_view kBonusFirst = "bonusFirstBox";
}  // namespace page_name

// Which run end a page follows. The more particular end wins where several apply: a new best
// before collected mystery boxes, both before every other end.
enum class RunEnd { newBest, mysteryBoxes, any };

// A page the scene does not build, or a second page of one name: start-up stops with it.
class PageTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PageTable {
public:
    enum class Kind { page, dialog };

    // A page: a root shown in place of the other pages, with its controller (an IPage on a
    // component, or null for a page that only shows). A dialog: a root opened over a page.
    void AddPage(std::string name, engine::GameObject& root, engine::Component* controller);
    void AddDialog(std::string name, engine::GameObject& root);
    // The page that follows a run that ended that way.
    void RouteRunEnd(RunEnd end, std::string page);

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The root of that page or dialog; null when the table has none or it was destroyed.
    engine::GameObject* Root(std::string_view name) const;
    bool Shown(std::string_view name) const;
    // The name of the first page (not dialog) shown now, if any.
    std::optional<std::string_view> ShownPage() const;
    // The name of the first dialog added of those shown now (the topmost), if any.
    std::optional<std::string_view> ShownDialog() const;
    // Every name, pages and dialogs, in the order they were added.
    std::vector<std::string> Names(Kind kind) const;

    // Shows the page, hides every other page and starts its controller. False, and nothing
    // changes, when the table has no such page.
    bool Open(std::string_view page) const;
    // Shows the page and hides the others, without starting it (its controller calls this).
    bool Show(std::string_view page) const;
    // Shows the dialog over the page and plays its opening; its root, or null when the table
    // has no such dialog.
    engine::GameObject* OpenDialog(std::string_view dialog) const;
    // Opens the page routed for that run's end; false when none is routed.
    bool OpenAfterRun(bool newBest, int mysteryBoxes) const;

    // Start-up: throws PageTableError naming a routed page the table lacks, or saying that no
    // page follows a run's end.
    void RequireRunEndRoutes() const;

    void Clear() { *this = PageTable{}; }

private:
    struct Entry {
        std::string name;
        Kind kind;
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Component> controller;
    };
    struct Route {
        RunEnd end;
        std::string page;
    };
    const Entry* Find(std::string_view name) const;
    void Add(Entry entry);

    std::vector<Entry> entries_;
    std::vector<Route> routes_;
};
