#pragma once
// The device prompt: while the tips panel is open and the player last used the keyboard or a pad, a
// small hint beside the panel (outside it, moving nothing) names that device's keys or buttons for
// driving, aiming and firing, as the player's bindings have them. The tips keep their own texts.

#include <array>
#include <memory>
#include <string>

#include "engine/display_object.h"
#include "play/desktop_controls.h"

namespace app {
struct App;
}

namespace play {

struct TutorialTips;
struct DesktopControls;

/// Name of the prompt's group on the screen layer.
inline constexpr const char* DEVICE_PROMPT_NAME = "devicePrompt";

struct DevicePrompt {
    engine::GroupPtr group;
    std::shared_ptr<engine::Text> lines[2];
    LastDevice shownFor = LastDevice::Pointer;
};

/// The hint's two lines for the device, from player 1's bindings ("W A S D: drive",
/// "Q E: aim, Space or click: fire"); empty for the pointer.
std::array<std::string, 2> devicePromptLines(const app::App& app, LastDevice device);

/// Puts the hidden prompt on the screen layer, beside where the tips' panel opens.
std::shared_ptr<DevicePrompt> installDevicePrompt(app::App& app);
/// The prompt's step of the level's frame: shown, for the device `last` used, while the panel of
/// `tips` (none: never) is open and the game is not paused.
void updateDevicePrompt(const app::App& app, const TutorialTips* tips, DevicePrompt& prompt, LastDevice last);
/// Removes the prompt; safe twice.
void removeDevicePrompt(DevicePrompt& prompt);

}  // namespace play
