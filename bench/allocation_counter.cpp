/*
 * Replaces the global operator new and delete, so that each allocation made through them raises
 * one process-wide counter before memory is requested from malloc or posix_memalign. The throwing
 * forms go through allocateOrThrow, while the nothrow forms call countedAllocate directly and pass
 * its null on. The delete forms all end in std::free, which accepts memory from both sources, so
 * they ignore size and alignment. The counter never goes down; a stretch of code is measured by
 * the difference between two allocationCount() readings.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};

void* countedAllocate(std::size_t size, std::size_t alignment) {
    // Counts the request even if it then fails. Relaxed order is enough because no other data is
    // published through the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which allocateOrThrow would take for exhausted memory.
    if (size == 0) size = 1;
    void* p = nullptr;
    // The forms without an alignment pass 0 and so land here; an alignment of 64, say, goes to
    // posix_memalign.
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (::posix_memalign(&p, alignment, size) != 0) {
        p = nullptr;
    }
    return p;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* p = countedAllocate(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace bench {

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(std::size_t size) {
    return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAllocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
