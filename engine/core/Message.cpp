/*
 * Resolves a method name to its entry by searching a component class's own table before its base
 * tables, so a derived entry hides a base one.
 */
#include "engine/core/Message.h"

namespace engine {

const MethodEntry* MethodTable::Find(std::string_view name) const {
    for (const MethodTable* table = this; table; table = table->base_) {
        for (const MethodEntry& entry : table->entries_) {
            if (entry.name == name) return &entry;
        }
    }
    return nullptr;
}

}  // namespace engine
