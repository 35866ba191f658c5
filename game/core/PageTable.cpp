/*
 * Keeps the scene's pages and dialogs in one list searched by name, and a second list that tells
 * which page follows which run end. Adding refuses empty or repeated names at once, while routing
 * records only a name, so a route may come before its page; RequireRunEndRoutes compares the two
 * lists and belongs after both are filled. Opening runs from OpenAfterRun through Open to Show,
 * which switches root objects on and off. No current page is remembered: what is shown is read
 * from the objects' active state on each question.
 */
#include "game/core/PageTable.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace {

const char* ToString(RunEnd end) {
    switch (end) {
    case RunEnd::newBest: return "a new best";
    case RunEnd::mysteryBoxes: return "collected mystery boxes";
    case RunEnd::any: return "any run's end";
    }
    return "a run's end";
}

}  // namespace

void PageTable::Add(Entry entry) {
    if (entry.name.empty()) throw PageTableError("a page without a name was added to the page table");
    // Pages and dialogs share one set of names, so a lookup by name alone can never be ambiguous.
    if (Find(entry.name)) throw PageTableError("two pages are named '" + entry.name + "'");
    entries_.push_back(std::move(entry));
}

void PageTable::AddPage(std::string name, engine::GameObject& root, engine::Component* controller) {
    // Null is allowed here; a component that is no IPage is refused, because Open would otherwise
    // skip its start without a word.
    if (controller && !dynamic_cast<IPage*>(controller))
        throw PageTableError("the controller of the page '" + name + "' is no page");
    Add({std::move(name), Kind::page, &root, controller});
}

void PageTable::AddDialog(std::string name, engine::GameObject& root) {
    Add({std::move(name), Kind::dialog, &root, nullptr});
}

void PageTable::RouteRunEnd(RunEnd end, std::string page) {
    for (const Route& route : routes_)
        if (route.end == end)
            throw PageTableError("two pages follow " + std::string(ToString(end)) + ": '" + route.page + "' and '" +
                                 page + "'");
    routes_.push_back({end, std::move(page)});
}

// The pointer leads into entries_, so it holds only until the next Add or Clear.
const PageTable::Entry* PageTable::Find(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

engine::GameObject* PageTable::Root(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->root.get() : nullptr;
}

bool PageTable::Shown(std::string_view name) const {
    engine::GameObject* root = Root(name);
    return root && root->activeInHierarchy();
}

namespace {

template <class Entries, class Kind>
std::optional<std::string_view> FirstShown(const Entries& entries, Kind kind) {
    for (const auto& entry : entries)
        if (entry.kind == kind && entry.root && entry.root->activeInHierarchy()) return entry.name;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> PageTable::ShownPage() const { return FirstShown(entries_, Kind::page); }

std::optional<std::string_view> PageTable::ShownDialog() const { return FirstShown(entries_, Kind::dialog); }

std::vector<std::string> PageTable::Names(Kind kind) const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_)
        if (entry.kind == kind) names.push_back(entry.name);
    return names;
}

bool PageTable::Show(std::string_view page) const {
    const Entry* shown = Find(page);
    // Every check comes before the first SetActive, so a refused name leaves the scene as it was.
    if (!shown || shown->kind != Kind::page || !shown->root) return false;
    // Hidden first: a page that shares its objects with another stays shown.
    for (const Entry& entry : entries_)
        if (entry.kind == Kind::page && &entry != shown && entry.root) entry.root->SetActive(false);
    shown->root->SetActive(true);
    return true;
}

engine::GameObject* PageTable::OpenDialog(std::string_view dialog) const {
    const Entry* entry = Find(dialog);
    if (!entry || entry->kind != Kind::dialog || !entry->root) return nullptr;
    entry->root->SetActive(true);
    if (auto* animator = entry->root->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    return entry->root.get();
}

bool PageTable::Open(std::string_view page) const {
    if (!Show(page)) return false;
    if (auto* controller = dynamic_cast<IPage*>(Find(page)->controller.get())) controller->CallStart();
    return true;
}

bool PageTable::OpenAfterRun(bool newBest, int mysteryBoxes) const {
    auto routed = [this](RunEnd end) -> const std::string* {
        for (const Route& route : routes_)
            if (route.end == end) return &route.page;
        return nullptr;
    };
    // The first end that both applies and has a route wins. A new best with 2 mystery boxes opens
    // the boxes' page when no route for a new best exists, and the page for any end when the boxes
    // have none either.
    const std::string* page = nullptr;
    if (newBest) page = routed(RunEnd::newBest);
    if (!page && mysteryBoxes >= 1) page = routed(RunEnd::mysteryBoxes);
    if (!page) page = routed(RunEnd::any);
    return page && Open(*page);
}

void PageTable::RequireRunEndRoutes() const {
    // The route for any end is the fallback of OpenAfterRun; without it, a run with no best and no
    // boxes would open nothing.
    const bool anyEnd = std::any_of(routes_.begin(), routes_.end(), [](const Route& r) { return r.end == RunEnd::any; });
    if (!anyEnd) throw PageTableError("no page follows a run's end: the game-over flow has nowhere to go");
    for (const Route& route : routes_) {
        const Entry* entry = Find(route.page);
        if (!entry || entry->kind != Kind::page)
            throw PageTableError("the game-over flow opens the page '" + route.page + "' after " +
                                 ToString(route.end) + ", which the scene does not build");
    }
}
