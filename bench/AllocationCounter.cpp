/*
 * Replaces the global allocation functions with ones that bump two counters and then let glibc do
 * the work. Where malloc is interposed, a C++ allocation passes through Allocate or
 * AllocateAligned into the counted malloc or posix_memalign, so it raises both counters, while a
 * direct C allocation raises only the first. Where it is not, the operator new path does both
 * counts itself. The counters only grow, so a caller measures by taking the difference of two
 * readings.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// Where the sanitizer owns malloc, only the C++ allocation functions are counted.
#if defined(__SANITIZE_ADDRESS__)
#define ZV_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a compiler without __has_feature could not parse the call, even after
// a failed defined() in the same condition.
#define ZV_COUNT_MALLOC 0
#endif
#endif
#ifndef ZV_COUNT_MALLOC
#define ZV_COUNT_MALLOC 1
#endif

namespace {

// constinit matters here: malloc can run before dynamic initialisers do, and a counter initialised
// late would lose what it had already counted.
constinit std::atomic<std::uint64_t> allocations{0};
constinit std::atomic<std::uint64_t> newAllocations{0};
constinit std::atomic<zvbench::AllocationWatcher> watcher{nullptr};

// Relaxed order is enough, as the counters publish no other data. The watcher is loaded once into
// a local, so clearing it on another thread cannot put a null between the test and the call.
void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (zvbench::AllocationWatcher watch = watcher.load(std::memory_order_relaxed)) watch();
}
void CountedNew() { newAllocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

#if ZV_COUNT_MALLOC
// The C allocator itself is interposed, so that libraries (SQLite, Bullet, Mesa, OpenAL ...)
// count too; glibc's own entry points do the work.
extern "C" {
// glibc's internal names reach the real allocator; calling malloc from the malloc below would
// recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

// The count is taken before the work, so a failed request is counted too.
void* malloc(std::size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Counted();
    return __libc_calloc(count, size);
}
// Each call counts as one, whether the block grows, shrinks or stays where it is.
void* realloc(void* p, std::size_t size) {
    Counted();
    return __libc_realloc(p, size);
}
// Frees are not counted: the figures are allocations made, not blocks still alive.
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // The alignment must be a power of two and at least a pointer's size: 32 & 31 is 0 and passes,
    // 24 & 23 is 16 and gives EINVAL. A refused call is not counted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(alignment, size);
    // Failure is reported by the return value, and *out keeps its old value.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace {

// Gives operator new its required behaviour: a distinct non-null pointer even for size 0, and on
// failure the new-handler is run and the request retried until it succeeds, the handler throws, or
// no handler is set. With malloc interposed, each retry adds to the total count, but CountedNew
// runs once, on success.
void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            // An interposed malloc has already counted this call; counting here as well would
            // double it.
            if (!ZV_COUNT_MALLOC) Counted();
            CountedNew();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (size == 0) size = 1;
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign refuses alignments below a pointer's size, so on a 64-bit build a request for
    // 4 is raised to 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, align, size) == 0) {
            if (!ZV_COUNT_MALLOC) Counted();
            CountedNew();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// Turns bad_alloc, or whatever a new-handler throws, into null. The nothrow forms therefore still
// run the handler before giving up.
template <class F>
void* NoThrow(F allocate) noexcept {
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

namespace zvbench {
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::uint64_t NewCount() { return newAllocations.load(std::memory_order_relaxed); }
// The store is relaxed, so another thread may go on calling the previous watcher for a short
// while.
void SetAllocationWatcher(AllocationWatcher watch) { watcher.store(watch, std::memory_order_relaxed); }
}  // namespace zvbench

// Both malloc and posix_memalign memory goes back through free().
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, alignment); });
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized and aligned forms ignore their extra arguments, since free() needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
