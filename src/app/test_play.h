#pragma once
// A level played from outside the packs: the level editor's test-play.

#include <string>

#include "levels/level_desc.h"

namespace app {

/// The level the level scene builds instead of the current pack's level while it is set, and the
/// scene every way out of that level goes to. Such a level has no floor art (its floor is the plain
/// background with its walls drawn), stores no score, unlocks nothing and logs no level event.
struct TestPlay {
    levels::LevelDesc desc;
    std::string returnScene;
    /// What the level's intro banner calls it (its file's name).
    std::string name;
};

}  // namespace app
