/*
 * Serves SQLite's allocations from free lists, one for each power-of-two size, through the hooks
 * that sqlite3_config takes. Allocate pops a block of the right class or falls back to malloc;
 * Release reads the class from the header in front of the block and pushes it back on that list.
 * Blocks on the lists stay there for the rest of the process, shared by all threads under one
 * mutex.
 */
#include "engine/platform/detail/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::platform_detail {
namespace {

// Blocks of 16 bytes to 128 KiB in powers of two are kept for reuse; bigger ones (rare: a
// page cache grown at once) go back to the heap.
constexpr std::size_t kSmallest = 16;
// 16 << 13 is 131072 bytes, so class 13 is the largest kept; class 14 marks a block that goes
// straight back to the heap.
constexpr int kClasses = 14;
// Before each block: its class and its size, 16 bytes, so the block keeps malloc's alignment.
struct alignas(16) Header {
    int sizeClass;
    std::size_t size;
};
constexpr std::size_t kHeader = sizeof(Header);
static_assert(kHeader == 16);

// The link lies in the freed block's own first bytes; even the smallest room of 16 bytes holds it.
struct FreeBlock {
    FreeBlock* next;
};

std::mutex mutex;  // SQLite may allocate on any thread
std::array<FreeBlock*, kClasses> freeLists{};

// For 100 bytes the room grows 16, 32, 64, 128, which gives class 3; a size above 128 KiB ends at
// kClasses.
int ClassOf(std::size_t size) {
    int sizeClass = 0;
    for (std::size_t room = kSmallest; room < size && sizeClass < kClasses; room <<= 1) ++sizeClass;
    return sizeClass;
}

std::size_t RoomOf(int sizeClass) { return kSmallest << sizeClass; }

Header* HeaderOf(void* block) { return reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader); }

void* Allocate(int requested) {
    if (requested <= 0) return nullptr;
    const auto size = static_cast<std::size_t>(requested);
    const int sizeClass = ClassOf(size);
    if (sizeClass < kClasses) {
        std::lock_guard lock(mutex);
        if (FreeBlock* block = freeLists[static_cast<std::size_t>(sizeClass)]) {
            freeLists[static_cast<std::size_t>(sizeClass)] = block->next;
            return block;
        }
    }
    const std::size_t room = sizeClass < kClasses ? RoomOf(sizeClass) : size;
    auto* header = static_cast<Header*>(std::malloc(kHeader + room));
    if (!header) return nullptr;
    header->sizeClass = sizeClass;
    header->size = room;
    return reinterpret_cast<char*>(header) + kHeader;
}

void Release(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    if (header->sizeClass >= kClasses) {
        std::free(header);
        return;
    }
    std::lock_guard lock(mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[static_cast<std::size_t>(header->sizeClass)];
    freeLists[static_cast<std::size_t>(header->sizeClass)] = freed;
}

int SizeOf(void* block) { return block ? static_cast<int>(HeaderOf(block)->size) : 0; }

void* Resize(void* block, int requested) {
    if (!block) return Allocate(requested);
    const std::size_t room = HeaderOf(block)->size;
    if (requested > 0 && static_cast<std::size_t>(requested) <= room) return block;
    void* grown = Allocate(requested);
    if (!grown) return nullptr;
    // The new block has more room than the old one, so the whole old room fits. When Allocate
    // fails, the old block is left as it was.
    std::memcpy(grown, block, room);
    Release(block);
    return grown;
}

int RoundUp(int requested) {
    const int sizeClass = ClassOf(static_cast<std::size_t>(requested > 0 ? requested : 1));
    return sizeClass < kClasses ? static_cast<int>(RoomOf(sizeClass)) : requested;
}

int Start(void*) { return SQLITE_OK; }
void Stop(void*) {}

}  // namespace

bool UseRecycledSqliteMemory() {
    // The configuration is tried once, on the first call; later calls return that first result.
    static const bool installed = [] {
        static const sqlite3_mem_methods methods{Allocate, Release, Resize, SizeOf, RoundUp, Start, Stop, nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    return installed;
}

}  // namespace engine::platform_detail
