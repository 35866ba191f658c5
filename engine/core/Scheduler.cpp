/*
 * Keeps delayed calls in a list sorted by due time and runs those that have come due. Cancelling
 * only marks entries; RunDue erases them, so size() can count cancelled calls until then. Targets
 * are weak references, so a call to a destroyed component is dropped.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace engine {

void Scheduler::Insert(Entry entry) {
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    entries_.insert(pos, entry);
}

void Scheduler::Schedule(Component& target, const MethodEntry& method, double due, float period) {
    Insert(Entry{Ref<Component>(&target), &method, due, period, nextOrder_++, false});
}

void Scheduler::Cancel(const Component& target) {
    for (Entry& e : entries_) {
        if (e.target.id() == target.id()) e.cancelled = true;
    }
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
    for (Entry& e : entries_) {
        if (e.target.id() == target.id() && e.method->name == method) e.cancelled = true;
    }
}

bool Scheduler::IsScheduled(const Component& target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.target.id() == target.id(); });
}

bool Scheduler::IsScheduled(const Component& target, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.target.id() == target.id() && e.method->name == method;
    });
}

void Scheduler::RunDue(double now) {
    // Calls may schedule or cancel others, so take one due entry at a time.
    while (!entries_.empty()) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; });
        entries_.erase(entries_.begin(), it);  // drop cancelled entries at the front
        if (entries_.empty() || entries_.front().due > now) break;
        // Copied out and erased before the call, because the called method may change the list.
        Entry entry = entries_.front();
        entries_.erase(entries_.begin());
        Component* target = entry.target.get();
        if (!target) continue;
        if (entry.period > 0.0f) {
            // Counts from the old due time, not from now: due 1.0 with period 0.5 at now 2.2 runs
            // for 1.0, 1.5 and 2.0, then waits for 2.5. Inserting before the call lets the method
            // cancel its own repetition.
            entry.due += entry.period;
            entry.order = nextOrder_++;
            Insert(entry);
        }
        entry.method->call(target, MessageArg{});
    }
    // Sweeps out entries behind the front that were cancelled or lost their target.
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
}

}  // namespace engine
