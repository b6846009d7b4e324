#pragma once
// Undo and redo without limit over a level being edited.

#include <vector>

#include "editor/edit_level.h"

namespace editor {

/// The level being edited with every earlier and undone state. Each change keeps the whole level as
/// it was (the largest shipped grid is about 14 000 cells), which keeps undo exact and simple.
class EditHistory {
  public:
    explicit EditHistory(EditLevel level) : current_(std::move(level)) {}

    const EditLevel& current() const { return current_; }

    /// Runs `edit` on a copy of the level; when it returns true and the level differs, that becomes
    /// the current level, the old one goes on the undo list and the redo list is dropped. Returns
    /// whether the level changed.
    template <typename Edit>
    bool apply(Edit&& edit) {
        EditLevel next = current_;
        if (!edit(next) || next == current_) return false;
        undo_.push_back(std::move(current_));
        current_ = std::move(next);
        redo_.clear();
        return true;
    }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    /// Steps back or forward one change; false when there is none.
    bool undo();
    bool redo();

  private:
    EditLevel current_;
    std::vector<EditLevel> undo_;
    std::vector<EditLevel> redo_;
};

}  // namespace editor
