#include "engine/core/ComponentIndex.h"

#include "engine/core/GameObject.h"

#include <typeinfo>

namespace engine {

ComponentIndex::Entry ComponentIndex::KeyOf(const Component& component) {
    return {component.owner_->serial_, component.serial_, nullptr};
}

void ComponentIndex::Adopt(Component& component) {
    const auto [at, added] = classOf_.try_emplace(std::type_index(typeid(component)), static_cast<int>(lists_.size()));
    if (added) lists_.emplace_back();
    component.class_ = at->second;
    component.serial_ = ++lastComponent_;
    ClassList& list = lists_[static_cast<std::size_t>(component.class_)];
    if (!list.sample) list.sample = &component;
}

void ComponentIndex::Forget(Component& component) {
    if (component.class_ < 0) return;
    Unlist(component);
    ClassList& list = lists_[static_cast<std::size_t>(component.class_)];
    if (list.sample == &component) list.sample = nullptr;
}

void ComponentIndex::List(Component& component) {
    if (component.listed_ || component.class_ < 0) return;
    component.listed_ = true;
    ClassList& list = lists_[static_cast<std::size_t>(component.class_)];
    const Entry key = KeyOf(component);
    // New objects come last, so this is nearly always an append.
    if (list.entries.empty() || Before(list.entries.back(), key)) {
        list.entries.push_back({key.object, key.component, &component});
        return;
    }
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), key, Before);
    if (at != list.entries.end() && !Before(key, *at)) {
        at->item = &component;  // its own place, left when it was unlisted
        --list.holes;
        return;
    }
    list.entries.insert(at, {key.object, key.component, &component});
}

void ComponentIndex::Unlist(Component& component) {
    if (!component.listed_) return;
    component.listed_ = false;
    ClassList& list = lists_[static_cast<std::size_t>(component.class_)];
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), KeyOf(component), Before);
    at->item = nullptr;
    ++list.holes;
    // Objects that come and go keep their places; drop them once they are most of the list.
    if (list.holes > 32 && list.holes * 2 > list.entries.size()) {
        std::erase_if(list.entries, [](const Entry& e) { return !e.item; });
        list.holes = 0;
    }
}

const std::vector<int>& ComponentIndex::Matching(int query, bool (*accepts)(Component&)) {
    if (static_cast<std::size_t>(query) >= queries_.size()) queries_.resize(static_cast<std::size_t>(query) + 1);
    Query& q = queries_[static_cast<std::size_t>(query)];
    while (q.seen < lists_.size()) q.unasked.push_back(static_cast<int>(q.seen++));
    if (!q.unasked.empty()) {
        std::erase_if(q.unasked, [&](int index) {
            const ClassList& list = lists_[static_cast<std::size_t>(index)];
            Component* sample = list.sample;
            // Its first instance may be gone while others live: any listed one will do. With
            // none listed there is nothing to find yet, so asking can wait.
            for (std::size_t i = 0; !sample && i < list.entries.size(); ++i) sample = list.entries[i].item;
            if (!sample) return false;
            if (accepts(*sample)) q.matching.push_back(index);
            return true;
        });
    }
    return q.matching;
}

std::size_t ComponentIndex::listedCount() const {
    std::size_t count = 0;
    for (const ClassList& list : lists_) count += list.entries.size() - list.holes;
    return count;
}

}  // namespace engine
