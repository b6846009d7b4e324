// The device prompt beside the tips panel: shown for the keyboard or a pad, as the bindings name
// their keys, hidden for the mouse and while the panel is closed; the tips keep their texts.

#include "play/device_prompt.h"

#include <gtest/gtest.h>

#include "level_rig.h"
#include "play/tutorial_tips.h"

namespace {

using level_rig::LevelRig;

std::vector<std::string> promptTexts(LevelRig& rig) {
    auto group = std::dynamic_pointer_cast<engine::Group>(rig.onScreen(play::DEVICE_PROMPT_NAME));
    if (!group || !group->isVisible) return {};
    return LevelRig::textsIn(*group);
}

TEST(DevicePrompt, NamesTheKeysOrButtonsOfTheDeviceUsedLastBesideTheOpenPanel) {
    LevelRig rig;
    rig.enterLevel(1, 2);  // a first game: the tips open by themselves
    rig.runMs(1200);
    auto tips = rig.session().tips.get();
    ASSERT_TRUE(tips);
    ASSERT_GT(tips->tipsGroup->alpha, 0);
    const auto tipTexts = LevelRig::textsIn(*tips->tipsGroup);
    EXPECT_TRUE(promptTexts(rig).empty()) << "no key used yet";

    rig.key("W");
    rig.frames(2);
    EXPECT_EQ(promptTexts(rig),
              (std::vector<std::string>{"W A S D: drive", "Q E: aim, Space or click: fire"}));
    // Outside the panel, moving nothing of it.
    auto group = std::dynamic_pointer_cast<engine::Group>(rig.onScreen(play::DEVICE_PROMPT_NAME));
    for (const auto& line : group->children())
        EXPECT_LT(line->contentBounds().x + line->contentBounds().width, 244);
    EXPECT_EQ(LevelRig::textsIn(*tips->tipsGroup), tipTexts);

    rig.engine().input().queuePadAxis("leftx", 0.9f);
    rig.frames(2);
    rig.engine().input().queuePadAxis("leftx", 0);
    rig.frames(1);
    EXPECT_EQ(promptTexts(rig).front(), "D-pad or left stick: drive");
    rig.engine().input().queuePointer(100, 100);
    rig.frames(1);
    EXPECT_TRUE(promptTexts(rig).empty()) << "the mouse moved last";

    // Rebound keys are named as bound.
    ASSERT_TRUE(rig.app().players.front().bindings.bindKey(app::Action::Fire, 0, engine::keyFromName("K")));
    EXPECT_EQ(play::devicePromptLines(rig.app(), play::LastDevice::Keyboard)[1],
              "Q E: aim, K or click: fire");

    play::onTipsClose(*tips);
    rig.key("D");
    rig.runMs(1200);
    EXPECT_TRUE(promptTexts(rig).empty()) << "only beside the open panel";
}

}  // namespace
