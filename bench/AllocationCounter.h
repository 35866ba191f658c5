#pragma once
#include <cstdint>

// Counts heap allocations made through any form of global operator new, on any thread.
// Linking AllocationCounter.cpp replaces the global allocation functions.
namespace zvbench {

std::uint64_t AllocationCount();

// Allocations made since construction.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace zvbench
