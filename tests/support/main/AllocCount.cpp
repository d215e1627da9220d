// The process-wide allocation count behind km::test::AllocScope. It is linked as an object into
// every test binary (and the allocation benchmark), so its allocator entry points replace the C
// library's for the whole process, threads and shared libraries included.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "support/AllocCounter.h"

namespace {
constinit std::atomic<size_t> gAllocations{0};
inline void CountOne() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace km::test {
size_t AllocationsSoFar() {
    return gAllocations.load(std::memory_order_relaxed);
}
AllocScope::AllocScope() : start_(AllocationsSoFar()) {}
size_t AllocScope::Count() const {
    return AllocationsSoFar() - start_;
}
}  // namespace km::test

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KM_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KM_SANITIZED_ALLOCATOR 1
#endif

#ifdef KM_SANITIZED_ALLOCATOR
// The sanitizer owns malloc: count through its hook, called for every allocation it serves
// (declared here as in the sanitizer's allocator interface, whose header GCC does not ship).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, size_t) {
    CountOne();
}
void OnFree(const volatile void*) {}
[[maybe_unused]] const int gHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else
// glibc's own entry points; free, malloc_usable_size and the rest stay the C library's.
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void* __libc_memalign(size_t align, size_t size) noexcept;
void* __libc_valloc(size_t size) noexcept;
void* __libc_pvalloc(size_t size) noexcept;

void* malloc(size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    CountOne();
    return __libc_realloc(p, size);
}
void* memalign(size_t align, size_t size) noexcept {
    CountOne();
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) noexcept {
    CountOne();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) noexcept {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    CountOne();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) noexcept {
    CountOne();
    return __libc_valloc(size);
}
void* pvalloc(size_t size) noexcept {
    CountOne();
    return __libc_pvalloc(size);
}
}
#endif
