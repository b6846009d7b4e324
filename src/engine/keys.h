#pragma once
// Keys and game-pad buttons as typed values: what a binding holds and what the game compares,
// instead of their names. Names are for scripts, recordings and the screens that show them.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A keyboard key: SDL's key code, or one of the two hardware keys of the touch game ("back" and
/// "menu"), which have codes of their own. The empty key (code 0) is no key.
struct Key {
    std::int32_t code = 0;
    bool operator==(const Key&) const = default;
    explicit operator bool() const { return code != 0; }
};

/// The touch game's hardware keys.
inline constexpr Key HARDWARE_BACK_KEY{-1};
inline constexpr Key HARDWARE_MENU_KEY{-2};

/// The key SDL names so, in any case ("w", "Left Shift", "return"), or "back" and "menu"; the empty
/// key when there is none.
Key keyFromName(std::string_view name);
/// SDL's name of the key ("W", "Left Shift"), "back" or "menu"; empty for the empty key.
std::string keyName(Key key);

/// A game-pad button, numbered as SDL's game controller numbers them.
enum class PadButton : std::int8_t {
    None = -1,
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

/// The button SDL names so ("a", "dpup", "start"); None when there is none.
PadButton padButtonFromName(std::string_view name);
/// SDL's name of the button; empty for None.
std::string padButtonName(PadButton button);

}  // namespace engine
