#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The components on active objects, one list per concrete class, each in creation order of
// the objects and then in component order. Finding every component of a kind then costs
// what is found, not a walk over the scene with a cast per component.
//
// A component is listed while its object is active in the hierarchy and it is not
// destroyed (enabled or not, as FindObjectsOfType has always returned them).
class ComponentIndex {
public:
    ComponentIndex() = default;
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // Once, when the component joins an object: gives it its class's list and its place in
    // component order.
    void Adopt(Component& component);
    // When the component is destroyed: unlists it and stops using it to ask about its class.
    void Forget(Component& component);
    // Both do nothing when the component is already (un)listed.
    void List(Component& component);
    void Unlist(Component& component);

    // The lists whose class converts to the requested type; `accepts` answers that for one
    // instance of a class (asked once per class and query).
    const std::vector<int>& Matching(int query, bool (*accepts)(Component&));

    // Calls f(Component&) on the listed components of `lists` in order until it returns
    // true. f must not change the scene.
    template <class F>
    void Visit(const std::vector<int>& lists, F&& f) const;

    // A small number per requested type, the same for every engine.
    template <class T>
    static int QueryOf() {
        static const int id = nextQuery_++;
        return id;
    }

    std::size_t listedCount() const;

private:
    struct Entry {
        std::uint64_t object;     // the owner's creation number
        std::uint64_t component;  // the component's own
        Component* item;          // null: unlisted, kept so that listing it again is cheap
    };
    struct ClassList {
        std::vector<Entry> entries;
        std::size_t holes = 0;
        Component* sample = nullptr;  // a live instance (listed or not), to ask queries about the class
    };
    struct Query {
        std::vector<int> matching;
        std::vector<int> unasked;  // classes with no live instance when last looked at
        std::size_t seen = 0;      // classes looked at so far
    };

    static bool Before(const Entry& a, const Entry& b) {
        return a.object != b.object ? a.object < b.object : a.component < b.component;
    }
    static Entry KeyOf(const Component& component);

    static inline int nextQuery_ = 0;

    std::unordered_map<std::type_index, int> classOf_;
    std::vector<ClassList> lists_;
    std::vector<Query> queries_;
    std::uint64_t lastComponent_ = 0;
};

template <class F>
void ComponentIndex::Visit(const std::vector<int>& lists, F&& f) const {
    if (lists.size() == 1) {
        for (const Entry& e : lists_[static_cast<std::size_t>(lists[0])].entries)
            if (e.item && f(*e.item)) return;
        return;
    }
    if (lists.empty()) return;
    // Several classes (an interface or a base class): merge their lists.
    constexpr std::size_t kOnStack = 16;
    std::size_t onStack[kOnStack] = {};
    std::vector<std::size_t> onHeap;
    std::size_t* cursor = onStack;
    if (lists.size() > kOnStack) {
        onHeap.assign(lists.size(), 0);
        cursor = onHeap.data();
    }
    for (;;) {
        const Entry* best = nullptr;
        std::size_t from = 0;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const std::vector<Entry>& entries = lists_[static_cast<std::size_t>(lists[i])].entries;
            std::size_t& at = cursor[i];
            while (at < entries.size() && !entries[at].item) ++at;
            if (at < entries.size() && (!best || Before(entries[at], *best))) {
                best = &entries[at];
                from = i;
            }
        }
        if (!best) return;
        ++cursor[from];
        if (f(*best->item)) return;
    }
}

}  // namespace engine
