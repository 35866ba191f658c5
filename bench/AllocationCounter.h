#pragma once
#include <cstdint>

// Counts heap allocations on any thread: every malloc, calloc, realloc and aligned allocation
// (so those inside libraries too) and every form of global operator new. Linking
// AllocationCounter.cpp replaces the allocation functions; under AddressSanitizer, which owns
// malloc, only operator new is counted.
namespace zvbench {

std::uint64_t AllocationCount();
// Only those through operator new: C++ code (ours and the standard library's), no C library.
std::uint64_t NewCount();

// Called on every counted allocation, on the allocating thread, while set (null: none). It runs
// inside malloc: it must not allocate itself, and should be cheap.
using AllocationWatcher = void (*)();
void SetAllocationWatcher(AllocationWatcher watcher);

// Allocations made since construction.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()), startNew_(NewCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }
    std::uint64_t newCount() const { return NewCount() - startNew_; }

private:
    std::uint64_t start_;
    std::uint64_t startNew_;
};

}  // namespace zvbench
