#pragma once
// Counts heap allocations of the whole process, on every thread, at the malloc level (malloc,
// calloc, realloc and the aligned forms; operator new ends there too). Programs that use it link
// support/main/AllocCount.cpp, which counts by replacing the C allocator's entry points (or, in
// sanitizer builds, through the sanitizer's allocation hook).

#include <cstddef>

namespace km::test {

// Allocations since the process started.
size_t AllocationsSoFar();

class AllocScope {
public:
    AllocScope();
    AllocScope(const AllocScope&) = delete;
    AllocScope& operator=(const AllocScope&) = delete;
    // Allocations counted on any thread since the scope opened.
    size_t Count() const;

private:
    size_t start_;
};

}  // namespace km::test
