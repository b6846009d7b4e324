#pragma once
// The pack chooser "levelPackSelect": the two level packs, both always open, and a Back button. A
// pack leads to the level chooser for that pack; Back and the hardware back key lead to the menu.
//
// Outside its group it puts the letterbox bars, a key listener and a per-frame listener, all removed
// when it is left.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace screens {

/// Builds the pack chooser and returns its group.
engine::GroupPtr newLevelPackSelect(app::App& app);

}  // namespace screens
