#pragma once

namespace engine::platform_detail {

// SQLite's memory recycled by size: a block it frees serves its next request of that size, so a
// store write that has been done before reaches the heap no more. Must run before SQLite starts;
// false when it had started already (SQLite then keeps the C allocator).
bool UseRecycledSqliteMemory();

}  // namespace engine::platform_detail
