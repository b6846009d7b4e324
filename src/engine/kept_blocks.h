#pragma once
// A sequence whose elements stay where they are while it grows, and whose memory stays while it
// shrinks: the first element lives in the sequence itself, the others in blocks of N made as it
// first grows that long and kept until it goes. Lists of callbacks keep them in one so that each is
// called where it lies while callbacks add more (a copy of a std::function can allocate), and a list
// whose length goes up and down (the frame listeners of shells in flight) reuses its blocks instead
// of freeing and making them, as a std::deque does at its ends.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename T, std::size_t N>
class KeptBlocks {
  public:
    std::size_t size() const { return count_; }

    T& operator[](std::size_t i) { return i == 0 ? first_ : blocks_[(i - 1) / N][(i - 1) % N]; }
    const T& operator[](std::size_t i) const { return i == 0 ? first_ : blocks_[(i - 1) / N][(i - 1) % N]; }

    /// Appends; no element moves.
    void push_back(T value) {
        if (count_ > 0 && (count_ - 1) / N == blocks_.size()) blocks_.push_back(std::make_unique<T[]>(N));
        (*this)[count_++] = std::move(value);
    }

    /// Keeps the elements `keep` says yes to, in order, moving them up over the others; the places
    /// left over are reset to T{} (which destroys what they held). Elements move: not while any is
    /// in use.
    template <typename Keep>
    void keepOnly(Keep keep) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            T& e = (*this)[i];
            if (!keep(static_cast<const T&>(e))) continue;
            if (kept != i) (*this)[kept] = std::move(e);
            ++kept;
        }
        for (std::size_t i = kept; i < count_; ++i) (*this)[i] = T{};
        count_ = kept;
    }

    void clear() {
        keepOnly([](const T&) { return false; });
    }

  private:
    T first_{};
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t count_ = 0;
};

}  // namespace engine
