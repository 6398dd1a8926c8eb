#pragma once
#include <optional>
#include <string>
#include <string_view>

// The names input scripts and key bindings use for keys and gamepad buttons: SDL's key names
// ("W", "Left", "Return", "`") and game-controller button names ("a", "dpleft", "start").
// Works without a window or an initialised video system.
class KeyNames {
public:
    // SDL's own spelling of a key name given in any letter case ("w" -> "W", "return" ->
    // "Return"), or nullopt if no key has that name.
    static std::optional<std::string> Key(std::string_view name);
    // The button's name if a gamepad has a button by that name.
    static std::optional<std::string> GamepadButton(std::string_view name);
};
