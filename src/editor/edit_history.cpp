/*
 * Steps through whole saved levels: the current one moves onto the opposite stack and the newest
 * saved one replaces it.
 */
#include "editor/edit_history.h"

namespace editor {

bool EditHistory::undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool EditHistory::redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

}  // namespace editor
