/*
 * Builds a hidden group of two text lines once, then decides in each update whether it shows. The
 * panel's state, the pause flag and the last device used settle that, and shownFor remembers which
 * device the texts were last written for. The keyboard's wording is put together from the first
 * player's bindings. Installing must come before updating, since the update uses the group and
 * both lines unchecked.
 */
#include "play/device_prompt.h"

#include <array>
#include <string>

#include "app/app.h"
#include "app/level_listeners.h"
#include "play/tutorial_tips.h"

namespace play {

namespace {

// Beside the panel's left edge (x 244), level with its bottom (y 317).
constexpr float PROMPT_RIGHT = 238;
constexpr float PROMPT_BOTTOM = 314;
constexpr float PROMPT_SIZE = 9;
constexpr float PROMPT_LINE = 11;

// Takes the first non-zero key bound to the action and ignores further ones; an action with no key
// reads "?".
std::string keyOf(const app::Bindings& b, app::Action action) {
    for (engine::Key k : b.of(action).keys)
        if (k) return engine::keyName(k);
    return "?";
}

void onFrame(const TutorialTips* tips, DevicePrompt& prompt, const app::App& app, LastDevice last) {
    // A panel faded to alpha 0 counts as closed even while its group still exists.
    const bool panelOpen =
        tips && tips->tipsGroup && !tips->tipsGroup->isRemoved() && tips->tipsGroup->alpha > 0;
    const bool shown = panelOpen && last != LastDevice::Pointer && !app.game.paused;
    prompt.group->isVisible = shown;
    // shownFor starts as Pointer, which is never shown, so the first showing always writes the
    // texts. Going from pad to mouse and back to pad finds them still in place.
    if (!shown || prompt.shownFor == last) return;
    prompt.shownFor = last;
    const auto texts = devicePromptLines(app, last);
    for (int i = 0; i < 2; ++i) prompt.lines[i]->setText(texts[static_cast<std::size_t>(i)]);
}

}  // namespace

std::array<std::string, 2> devicePromptLines(const app::App& app, LastDevice device) {
    const app::Bindings& b = app.players.front().bindings;
    using app::Action;
    switch (device) {
        case LastDevice::Keyboard:
            return {keyOf(b, Action::DriveUp) + " " + keyOf(b, Action::DriveLeft) + " " +
                        keyOf(b, Action::DriveDown) + " " + keyOf(b, Action::DriveRight) + ": drive",
                    keyOf(b, Action::AimLeft) + " " + keyOf(b, Action::AimRight) + ": aim, " +
                        keyOf(b, Action::Fire) + " or click: fire"};
        case LastDevice::Pad:
            return {"D-pad or left stick: drive", "right stick: aim, A or trigger: fire"};
        case LastDevice::Pointer:
            break;
    }
    return {"", ""};
}

std::shared_ptr<DevicePrompt> installDevicePrompt(app::App& app) {
    auto prompt = std::make_shared<DevicePrompt>();
    prompt->group = app.engine.newGroup(&app.engine.screen());
    prompt->group->name = DEVICE_PROMPT_NAME;
    prompt->group->isVisible = false;
    for (int i = 0; i < 2; ++i) {
        auto text = app.engine.newText(prompt->group.get(), " ", "Helvetica-Bold", PROMPT_SIZE);
        text->anchorX = 1;
        text->x = PROMPT_RIGHT;
        text->y = PROMPT_BOTTOM - PROMPT_LINE * static_cast<float>(1 - i);
        text->color = {255, 255, 255, 230};
        prompt->lines[i] = text;
    }
    return prompt;
}

void updateDevicePrompt(const app::App& app, const TutorialTips* tips, DevicePrompt& prompt,
                        LastDevice last) {
    onFrame(tips, prompt, app, last);
}

void removeDevicePrompt(DevicePrompt& prompt) {
    if (prompt.group) prompt.group->removeSelf();
}

}  // namespace play
