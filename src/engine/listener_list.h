#pragma once
// An ordered list of callbacks that may be added to or removed from while it is being dispatched.
// Listeners added during a dispatch are not called by that dispatch; listeners removed during a
// dispatch are not called after their removal.
//
// A dispatch allocates nothing, and neither does a steady round of adds and removes: each listener
// is called where it lies instead of through a copy (copying a std::function that captures more than
// two pointers' worth allocates), so entries never move while a dispatch runs. The first entry lives
// in the list itself (most bodies and display objects have one listener or none); the others in
// blocks of ENTRIES_PER_BLOCK that are made as the list first grows that long and kept, so a list
// whose length goes up and down (the frame listeners of shells in flight) reuses them. Removed
// entries are dropped, and the ones after them moved up, once no dispatch is running.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

/// Identifies one registration in a ListenerList; 0 is never a valid id.
using ListenerId = std::uint64_t;

template <typename Signature>
class ListenerList {
  public:
    using Fn = std::function<Signature>;

    /// Appends a listener; returns the id that removes it.
    ListenerId add(Fn fn) {
        if (count_ > 0 && (count_ - 1) / ENTRIES_PER_BLOCK == blocks_.size())
            blocks_.push_back(std::make_unique<Entry[]>(ENTRIES_PER_BLOCK));
        at(count_++) = {++lastId_, std::move(fn), true};
        return lastId_;
    }

    /// Removes a listener; unknown or already removed ids are ignored. Returns whether one was removed.
    bool remove(ListenerId id) {
        for (std::size_t i = 0; i < count_; ++i) {
            Entry& e = at(i);
            if (e.id == id && e.alive) {
                e.alive = false;
                dirty_ = true;
                return true;
            }
        }
        return false;
    }

    bool contains(ListenerId id) const {
        for (std::size_t i = 0; i < count_; ++i)
            if (at(i).id == id && at(i).alive) return true;
        return false;
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < count_; ++i) n += at(i).alive ? 1 : 0;
        return n;
    }

    void clear() {
        for (std::size_t i = 0; i < count_; ++i) at(i).alive = false;
        dirty_ = count_ > 0;
        compact();
    }

    /// Calls every listener in registration order. With a bool result, stops at the first listener
    /// that returns true and returns true; otherwise returns false.
    template <typename... Args>
    auto dispatch(Args&&... args) {
        using R = typename Fn::result_type;
        // Listeners added from here on are not called, so a list without any has nothing to call.
        if (count_ == 0) return R(false);
        const std::uint64_t lastAtStart = lastId_;
        ++depth_;
        // Index-based: the list may grow while we iterate, so no references are held across calls.
        if constexpr (std::is_same_v<R, bool>) {
            bool handled = false;
            for (std::size_t i = 0; i < count_ && !handled; ++i) {
                Entry& e = at(i);
                if (!e.alive || e.id > lastAtStart) continue;
                handled = e.fn(args...);
            }
            --depth_;
            compact();
            return handled;
        } else {
            for (std::size_t i = 0; i < count_; ++i) {
                Entry& e = at(i);
                if (!e.alive || e.id > lastAtStart) continue;
                e.fn(args...);
            }
            --depth_;
            compact();
        }
    }

  private:
    static constexpr std::size_t ENTRIES_PER_BLOCK = 16;

    struct Entry {
        ListenerId id = 0;
        Fn fn;
        bool alive = false;
    };

    Entry& at(std::size_t i) {
        if (i == 0) return first_;
        return blocks_[(i - 1) / ENTRIES_PER_BLOCK][(i - 1) % ENTRIES_PER_BLOCK];
    }
    const Entry& at(std::size_t i) const { return const_cast<ListenerList*>(this)->at(i); }

    // Moves the live entries up over the removed ones, in order, and empties the places left over
    // (which destroys the removed callbacks); the blocks stay for the next listeners.
    void compact() {
        if (depth_ > 0 || !dirty_) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            Entry& e = at(i);
            if (!e.alive) continue;
            if (kept != i) at(kept) = std::move(e);
            ++kept;
        }
        for (std::size_t i = kept; i < count_; ++i) at(i) = Entry{};
        count_ = kept;
        dirty_ = false;
    }

    Entry first_;
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    std::size_t count_ = 0;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
