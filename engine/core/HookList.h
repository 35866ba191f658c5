#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The live components with one per-frame hook, in the order they joined the engine. Pooled
// objects leave and come back all the time, so a walk costs what is live, not what exists.
//
// A walk stays right while the calls change the list: a component that leaves is not called
// any more, one that comes in is called in the same walk when its place is still ahead.
class HookList {
public:
    explicit HookList(std::size_t room) { entries_.reserve(room); }

    // `order` is the component's place in joining order; adding it twice is a fault.
    void Add(Component& component, std::uint64_t order) {
        ++changes_;
        // Components that join now come last, so this is nearly always an append.
        if (entries_.empty() || entries_.back().order < order) {
            entries_.push_back({order, &component});
            return;
        }
        entries_.insert(Find(order), {order, &component});
    }
    void Remove(std::uint64_t order) {
        auto at = Find(order);
        if (at == entries_.end() || at->order != order) return;
        ++changes_;
        entries_.erase(at);
    }

    // Calls f(Component&) on each entry in order.
    template <class F>
    void Walk(F&& f) {
        std::uint64_t seen = changes_;
        for (std::size_t i = 0; i < entries_.size();) {
            const Entry entry = entries_[i];
            f(*entry.component);
            if (changes_ == seen) {
                ++i;
                continue;
            }
            // Go on after the one just called, wherever that is now.
            seen = changes_;
            i = static_cast<std::size_t>(std::upper_bound(entries_.begin(), entries_.end(), entry.order,
                                                          [](std::uint64_t o, const Entry& e) { return o < e.order; }) -
                                         entries_.begin());
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;
    };
    std::vector<Entry>::iterator Find(std::uint64_t order) {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, std::uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> entries_;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
