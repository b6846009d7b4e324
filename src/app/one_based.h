#pragma once
// A fixed-size list indexed from 1, as packs and levels are numbered everywhere in the game.

#include <cassert>
#include <vector>

namespace app {

template <typename T>
class OneBased {
  public:
    OneBased() = default;
    explicit OneBased(int count, const T& value = T{}) : items_(static_cast<std::size_t>(count), value) {}

    /// Element `i`, 1 … size(); an index outside that range is a programming error.
    T& operator[](int i) {
        assert(i >= 1 && i <= size());
        return items_.at(static_cast<std::size_t>(i - 1));
    }
    const T& operator[](int i) const {
        assert(i >= 1 && i <= size());
        return items_.at(static_cast<std::size_t>(i - 1));
    }
    bool has(int i) const { return i >= 1 && i <= size(); }
    int size() const { return static_cast<int>(items_.size()); }
    void assign(int count, const T& value) { items_.assign(static_cast<std::size_t>(count), value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
};

}  // namespace app
