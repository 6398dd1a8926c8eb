/*
 * Checks key and gamepad button names against SDL's own lookup functions, giving nullopt for a
 * name SDL does not know.
 */
#include "platform/input/KeyNames.h"

#include <SDL.h>

std::optional<std::string> KeyNames::Key(std::string_view name) {
    // SDL needs a terminated C string, which a string_view does not promise.
    const std::string copy(name);
    if (copy.empty()) return std::nullopt;
    const SDL_Keycode key = SDL_GetKeyFromName(copy.c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    // Going through the keycode and back yields SDL's spelling.
    const char* canonical = SDL_GetKeyName(key);
    if (!canonical || !*canonical) return std::nullopt;
    return std::string(canonical);
}

std::optional<std::string> KeyNames::GamepadButton(std::string_view name) {
    const std::string copy(name);
    if (SDL_GameControllerGetButtonFromString(copy.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
        return std::nullopt;
    return copy;
}
