#pragma once
// Internal to engine/physics.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::physics {

struct ColliderProxy;

// Small stable numbers for registered colliders. A slot is reused after its collider leaves, so
// each registration also has a serial: a pair remembered from an earlier step is still valid
// only while both its slots hold the same serials.
class ColliderSlots {
public:
    std::uint32_t Acquire(ColliderProxy* proxy, std::uint32_t serial) {
        std::uint32_t index;
        if (free_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        } else {
            index = free_.back();
            free_.pop_back();
        }
        slots_[index] = {proxy, serial};
        return index;
    }
    void Release(std::uint32_t index) {
        slots_[index] = {};
        free_.push_back(index);
    }
    // Room for this many at once, so that taking and giving back slots never allocates.
    void Reserve(std::size_t count) {
        if (slots_.capacity() < count) slots_.reserve(std::max(count, 2 * slots_.capacity()));
        if (free_.capacity() < count) free_.reserve(std::max(count, 2 * free_.capacity()));
    }
    ColliderProxy* Live(std::uint32_t index, std::uint32_t serial) const {
        return index < slots_.size() && slots_[index].serial == serial ? slots_[index].proxy : nullptr;
    }

private:
    struct Slot {
        ColliderProxy* proxy = nullptr;
        std::uint32_t serial = 0;  // 0: free
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::physics
