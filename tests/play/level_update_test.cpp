// The level's frame runs its steps in order: the back key's step comes before the pause keys' step,
// and once the back key has left the level, no later step of that frame acts on it.

#include <gtest/gtest.h>

#include "level_rig.h"

namespace {

using level_rig::LevelRig;

TEST(LevelUpdate, BackAndPauseInOneFrameLeaveWithoutAPausePopup) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.runMs(1000);
    const int clicks = rig.plays("buttonClick.mp3");
    rig.engine().input().queueKey("Backspace", engine::KeyPhase::Down);
    rig.engine().input().queueKey("Backspace", engine::KeyPhase::Up);
    rig.engine().input().queueKey("P", engine::KeyPhase::Down);
    rig.engine().input().queueKey("P", engine::KeyPhase::Up);
    rig.frames(1);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_MENU);
    EXPECT_FALSE(screens::shownPopup(rig.app()));
    EXPECT_EQ(rig.plays("buttonClick.mp3"), clicks) << "the pause step ran on a level already left";
}

}  // namespace
