/*
 * Defines the process's C allocation functions in place of glibc's. A request adds one to a shared
 * atomic counter and is then handed to glibc's own allocator, while allocationCount() reads the
 * total. The counter is never reset, so a caller measures a stretch of code by subtracting two
 * readings.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>

// glibc's own allocator, under the names it exports besides malloc and the rest.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::uint64_t> heapCalls{0};

// Must not allocate itself, or malloc would call back into it without end. Relaxed order loses no
// increments; it only leaves other memory unordered.
void count() {
    heapCalls.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace bench {

std::uint64_t allocationCount() {
    return heapCalls.load(std::memory_order_relaxed);
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}
void free(void* p) {
    if (!p) return;
    count();
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // With 8-byte pointers, 4 fails the first test; 24 passes it, but 24 & 23 is 16, so it is
    // refused too, uncounted.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

}  // extern "C"
