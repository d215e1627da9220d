// Test binaries' main and the counting global operator new behind km::test::AllocScope.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/AllocCounter.h"

namespace {
// Runs on per thread and is never reset; a scope subtracts its starting value, so nested scopes
// can share the total.
thread_local size_t tAllocCount = 0;
// A depth rather than a flag, so closing an inner scope leaves the outer one counting.
thread_local int tScopes = 0;
}  // namespace

namespace km::test {
AllocScope::AllocScope() : start_(tAllocCount) { ++tScopes; }
AllocScope::~AllocScope() { --tScopes; }
// Call it on the thread that built the scope, as another thread has its own total.
size_t AllocScope::Count() const { return tAllocCount - start_; }
}  // namespace km::test

void* operator new(std::size_t size) {
    if (tScopes > 0) ++tAllocCount;
    // malloc(0) may return null, which would be taken here for exhaustion and throw.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwarding counts an array allocation once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (tScopes > 0) ++tAllocCount;
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc requires: 20 bytes at 16
    // become 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// free releases both malloc and aligned_alloc blocks, so the sized and aligned forms need no
// separate path.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
