#pragma once
// An ordered list of callbacks that may be added to or removed from while it is being dispatched.
// Listeners added during a dispatch are not called by that dispatch; listeners removed during a
// dispatch are not called after their removal.
//
// A dispatch allocates nothing, and neither does a steady round of adds and removes: each listener
// is called where it lies instead of through a copy (copying a std::function that captures more than
// two pointers' worth allocates), so entries never move while a dispatch runs. The entries are kept
// in KeptBlocks: the first in the list itself (most bodies and display objects have one listener or
// none), the others in blocks kept from the list's longest moment. Removed entries are dropped, and
// the ones after them moved up, once no dispatch is running.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/kept_blocks.h"

namespace engine {

/// Identifies one registration in a ListenerList; 0 is never a valid id.
using ListenerId = std::uint64_t;

template <typename Signature>
class ListenerList {
  public:
    using Fn = std::function<Signature>;

    /// Appends a listener; returns the id that removes it.
    ListenerId add(Fn fn) {
        entries_.push_back({++lastId_, std::move(fn), true});
        return lastId_;
    }

    /// Removes a listener; unknown or already removed ids are ignored. Returns whether one was removed.
    bool remove(ListenerId id) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.id == id && e.alive) {
                e.alive = false;
                dirty_ = true;
                return true;
            }
        }
        return false;
    }

    bool contains(ListenerId id) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].id == id && entries_[i].alive) return true;
        return false;
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) n += entries_[i].alive ? 1 : 0;
        return n;
    }

    void clear() {
        for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].alive = false;
        dirty_ = entries_.size() > 0;
        compact();
    }

    /// Calls every listener in registration order. With a bool result, stops at the first listener
    /// that returns true and returns true; otherwise returns false.
    template <typename... Args>
    auto dispatch(Args&&... args) {
        using R = typename Fn::result_type;
        // Listeners added from here on are not called, so a list without any has nothing to call.
        if (entries_.size() == 0) return R(false);
        const std::uint64_t lastAtStart = lastId_;
        ++depth_;
        // Index-based: the list may grow while we iterate; its entries stay where they are.
        if constexpr (std::is_same_v<R, bool>) {
            bool handled = false;
            for (std::size_t i = 0; i < entries_.size() && !handled; ++i) {
                Entry& e = entries_[i];
                if (!e.alive || e.id > lastAtStart) continue;
                handled = e.fn(args...);
            }
            --depth_;
            compact();
            return handled;
        } else {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                Entry& e = entries_[i];
                if (!e.alive || e.id > lastAtStart) continue;
                e.fn(args...);
            }
            --depth_;
            compact();
        }
    }

  private:
    struct Entry {
        ListenerId id = 0;
        Fn fn;
        bool alive = false;
    };

    void compact() {
        if (depth_ > 0 || !dirty_) return;
        entries_.keepOnly([](const Entry& e) { return e.alive; });
        dirty_ = false;
    }

    KeptBlocks<Entry, 16> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
