#pragma once
// Memory for objects that play makes and drops again and again (shells, sight probes, their bodies,
// impact flashes): a freed block waits in the pool for the next object of its size instead of going
// back to the heap, so once the pool has grown to the busiest moment so far, making one allocates
// nothing. Objects come out as ordinary shared handles; each one's control block holds the pool, so a
// handle may outlive whoever made it and the pool goes with the last of them. One thread only.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <utility>

namespace engine {

class RecyclingPool {
  public:
    /// Hands out the pool's memory to std::allocate_shared (and any allocator-aware container).
    template <typename T>
    struct Allocator {
        using value_type = T;
        explicit Allocator(std::shared_ptr<std::pmr::memory_resource> resource)
            : resource(std::move(resource)) {}
        template <typename U>
        Allocator(const Allocator<U>& other) : resource(other.resource) {}
        T* allocate(std::size_t n) { return static_cast<T*>(resource->allocate(n * sizeof(T), alignof(T))); }
        void deallocate(T* p, std::size_t n) { resource->deallocate(p, n * sizeof(T), alignof(T)); }
        template <typename U>
        bool operator==(const Allocator<U>& other) const {
            return resource == other.resource;
        }
        std::shared_ptr<std::pmr::memory_resource> resource;
    };

    RecyclingPool() : resource_(std::make_shared<std::pmr::unsynchronized_pool_resource>()) {}

    /// A new T made from `args`, in the pool's memory.
    template <typename T, typename... Args>
    std::shared_ptr<T> make(Args&&... args) const {
        return std::allocate_shared<T>(Allocator<T>(resource_), std::forward<Args>(args)...);
    }

  private:
    std::shared_ptr<std::pmr::memory_resource> resource_;
};

}  // namespace engine
