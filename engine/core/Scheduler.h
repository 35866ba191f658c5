#pragma once
#include "engine/core/Message.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Methods scheduled by name, due in game time. Calls due in the same frame run in the
// order of their due time, ties in the order they were scheduled.
class Scheduler {
public:
    void Schedule(Component& target, const MethodEntry& method, double due, float period);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsScheduled(const Component& target) const;
    bool IsScheduled(const Component& target, std::string_view method) const;
    // Runs every call due at `now`; a repeating call catches up on missed periods.
    void RunDue(double now);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Component> target;
        const MethodEntry* method;
        double due;
        float period;  // <= 0: once
        std::uint64_t order;
        bool cancelled;
    };
    void Insert(Entry entry);

    std::vector<Entry> entries_;  // sorted by (due, order)
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
