#pragma once
// Weak display handles that callbacks reach through a ticket. A std::function keeps its callable in
// place, without a heap block, only when that is at most two pointers' worth of trivially copyable
// bytes; a weak_ptr alone is not, so a callback that captures one allocates. A ticket (a slot's place
// and the generation it was handed out in, 8 bytes) is, and with a pointer to its table it fits.
//
// A ticket works like the weak_ptr it stands for: it finds its object while the object lives and
// the ticket has not been given back, and never again after that (a slot handed out again gets a new
// generation, so an old ticket never finds the new object).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display_object.h"

namespace engine {

class WeakHandles {
  public:
    struct Ticket {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  ///< 0: no ticket
    };

    /// A ticket for `object`, held weakly. Slots given back (or whose object has died) are used
    /// again, so the table grows only to the most tickets in use at once.
    Ticket take(const std::shared_ptr<DisplayObject>& object) {
        if (free_.empty()) {
            for (std::uint32_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].generation != 0 && slots_[i].object.expired()) release(i);
        }
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.object = object;
        if (++lastGeneration_ == 0) ++lastGeneration_;  // 0 stands for no ticket
        slot.generation = lastGeneration_;
        return {index, slot.generation};
    }

    /// The ticket's object while it lives and the ticket is held; null otherwise.
    std::shared_ptr<DisplayObject> lock(Ticket ticket) const {
        if (!holds(ticket)) return nullptr;
        return slots_[ticket.index].object.lock();
    }

    /// Ends a ticket: its slot is free for the next one. A ticket already ended does nothing.
    void giveBack(Ticket ticket) {
        if (holds(ticket)) release(ticket.index);
    }

  private:
    struct Slot {
        std::weak_ptr<DisplayObject> object;
        std::uint32_t generation = 0;  // 0 while free
    };

    bool holds(Ticket ticket) const {
        return ticket.generation != 0 && ticket.index < slots_.size() &&
               slots_[ticket.index].generation == ticket.generation;
    }

    void release(std::uint32_t index) {
        slots_[index].object.reset();
        slots_[index].generation = 0;
        free_.push_back(index);
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint32_t lastGeneration_ = 0;
};

}  // namespace engine
