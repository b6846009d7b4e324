#pragma once
// The pack chooser "levelPackSelect": the two level packs, both always open, and a Back button. A
// pack leads to the level chooser for that pack; Back and the hardware back key lead to the menu.
// Where the player's own levels are defined, a next-page arrow in the top-right corner leads to them.
//
// Outside its group it puts the letterbox bars, a key listener and a per-frame listener, all removed
// when it is left.

#include "engine/display_object.h"
#include "engine/geometry.h"

namespace app {
struct App;
}

namespace screens {

/// Centre of the arrow to the player's own levels (60 × 40), content pixels, and its name.
inline constexpr engine::Point CUSTOM_PAGE_BUTTON{450, 20};
inline constexpr const char* CUSTOM_PAGE_BUTTON_NAME = "customLevelsPage";

/// Builds the pack chooser and returns its group.
engine::GroupPtr newLevelPackSelect(app::App& app);

}  // namespace screens
