#pragma once
// A value for each touch that is down, by touch id: a handful at most, kept in a vector that holds
// on to its memory, so touches beginning and ending every frame allocate nothing once as many
// fingers as ever have been down before.

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class TouchTable {
  public:
    /// The value for touch `id`, or null.
    T* find(int id) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e.first == id; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    const T* find(int id) const { return const_cast<TouchTable*>(this)->find(id); }
    bool contains(int id) const { return find(id) != nullptr; }

    void set(int id, T value) {
        if (T* held = find(id)) {
            *held = std::move(value);
        } else {
            entries_.emplace_back(id, std::move(value));
        }
    }

    void erase(int id) {
        std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
    }

  private:
    std::vector<std::pair<int, T>> entries_;
};

}  // namespace engine
