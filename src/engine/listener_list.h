#pragma once
// An ordered list of callbacks that may be added to or removed from while it is being dispatched.
// Listeners added during a dispatch are not called by that dispatch; listeners removed during a
// dispatch are not called after their removal.
//
// A dispatch allocates nothing: entries live in a deque, which keeps every entry in place while the
// list grows, and removed entries are only dropped once no dispatch is running, so each listener is
// called where it lies instead of through a copy (copying a std::function that captures more than
// two pointers' worth allocates). The deque is made with the first listener: most display objects
// and bodies never get one, and an empty deque already holds memory.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>

namespace engine {

/// Identifies one registration in a ListenerList; 0 is never a valid id.
using ListenerId = std::uint64_t;

template <typename Signature>
class ListenerList {
  public:
    using Fn = std::function<Signature>;

    /// Appends a listener; returns the id that removes it.
    ListenerId add(Fn fn) {
        if (!entries_) entries_.emplace();
        entries_->push_back({++lastId_, std::move(fn), true});
        return lastId_;
    }

    /// Removes a listener; unknown or already removed ids are ignored. Returns whether one was removed.
    bool remove(ListenerId id) {
        if (!entries_) return false;
        for (auto& e : *entries_) {
            if (e.id == id && e.alive) {
                e.alive = false;
                dirty_ = true;
                return true;
            }
        }
        return false;
    }

    bool contains(ListenerId id) const {
        if (!entries_) return false;
        for (const auto& e : *entries_)
            if (e.id == id && e.alive) return true;
        return false;
    }

    std::size_t size() const {
        std::size_t n = 0;
        if (entries_)
            for (const auto& e : *entries_) n += e.alive ? 1 : 0;
        return n;
    }

    void clear() {
        if (!entries_) return;
        for (auto& e : *entries_) e.alive = false;
        dirty_ = true;
        compact();
    }

    /// Calls every listener in registration order. With a bool result, stops at the first listener
    /// that returns true and returns true; otherwise returns false.
    template <typename... Args>
    auto dispatch(Args&&... args) {
        using R = typename Fn::result_type;
        // Listeners added from here on are not called, so a list without any has nothing to call.
        if (!entries_) return R(false);
        std::deque<Entry>& entries = *entries_;
        const std::uint64_t lastAtStart = lastId_;
        ++depth_;
        // Index-based: entries_ may grow while we iterate, so no iterators are held.
        if constexpr (std::is_same_v<R, bool>) {
            bool handled = false;
            for (std::size_t i = 0; i < entries.size() && !handled; ++i) {
                if (!entries[i].alive || entries[i].id > lastAtStart) continue;
                handled = entries[i].fn(args...);
            }
            --depth_;
            compact();
            return handled;
        } else {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!entries[i].alive || entries[i].id > lastAtStart) continue;
                entries[i].fn(args...);
            }
            --depth_;
            compact();
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Fn fn;
        bool alive;
    };

    void compact() {
        if (depth_ > 0 || !dirty_ || !entries_) return;
        std::erase_if(*entries_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }

    std::optional<std::deque<Entry>> entries_;  // made once, never reset: entries stay in place
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
