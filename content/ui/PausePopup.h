#pragma once
#include <string>

#include "platform/runtime/Math.h"

class Button;
class ControlBindings;
class GameObject;
class GamePausePopup;

// The pause popup every playing scene shares (garage, world, loading bay): a dim layer over the
// whole screen that takes every tap, a box with "Resume" ("Close") and "Menu" ("Menu"). Built
// closed on `popupCanvas`, which must draw above the scene's own screen.
GamePausePopup* BuildPausePopup(GameObject* popupCanvas);

// The on-screen button that opens it ("Open:GamePausePopup"), a square "II" of `size` reference
// pixels anchored at `anchor` of `canvas` with its matching corner at `position` from it.
Button* BuildPauseButton(GameObject* canvas, GamePausePopup* popup, Vector2 anchor, Vector2 position,
                         float size = 110.0f);

// Escape and the gamepad's start open the popup and, once it is open (its dim layer covering the
// open button), close it again.
void AddPauseBindings(ControlBindings* bindings);
