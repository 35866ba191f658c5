/*
 * Keeps one process-wide table of slots that turns an object's id into a pointer, or null once the
 * object is gone. Construction takes a slot, reusing freed ones first, and destruction empties it,
 * so references can be checked at any time without owning their target.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null id
    std::vector<std::uint32_t> freeSlots;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

ObjectId Register(Object* object) {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = object;
    return {index, r.slots[index].generation};
}
}  // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&) : id_(Register(this)) {}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    // An id of slot 5, generation 1 stops resolving here, even after a new object takes slot 5 as
    // generation 2.
    ++slot.generation;
    r.freeSlots.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const Registry& r = TheRegistry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

void CloneContext::RemapAll() {
    for (RefBase* ref : refs_) {
        auto it = map_.find(ref->id_);
        // An id with no mapping lies outside the copied tree, so that reference keeps its original
        // target.
        if (it != map_.end()) ref->id_ = it->second;
    }
    refs_.clear();
}

}  // namespace engine
