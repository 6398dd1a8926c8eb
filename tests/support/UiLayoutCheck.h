#pragma once
#include <string>
#include <vector>

// What a player would find wrong with the interface as it stands now, at the current
// UiScreen size: one line per fault, empty when the layout is sound. It reads the live model
// (the same walk the renderer draws and the hit test uses), so call it after the frame that
// opened the screen or popup to be judged.
//
// Faults:
//   - an enabled, interactable control that takes taps or drags, whose visible tap area is partly
//     covered by another raycast target drawn above it (another control, or a panel's image) —
//     a finger there would reach the wrong thing. Targets inside the control itself (its label,
//     a slider's handle, the buttons on a scroll view's content) belong to it and never cover it;
//   - anything drawn (image or label) whose visible part lies partly off screen;
//   - a popup left open under another one.
// Visible means inside every RectMask above it: content scrolled out of a viewport is not judged,
// a button half under its viewport's edge is judged by the half that shows.
//
// Popups: a raycast target that covers the whole screen and belongs to no control (a popup's dim
// layer, a background) takes everything drawn before it out of play; that is what a modal popup
// is for. The lowest layer of controls (the screen itself) may lie under one; any other layer of
// controls under a full-screen target is a popup that was not closed. Main thread only.
class GameObject;

class UiLayoutCheck {
public:
    static std::vector<std::string> Faults();
    // Faults() as the screen stands, then once more with every scroll view scrolled to each of the
    // controls on its content in turn (as close to the viewport's centre as the view allows), so
    // every destination of a large map is judged where a player would tap it. The views are put
    // back where they were. Each fault is listed once.
    static std::vector<std::string> FaultsWhileScrolling();
    // Scrolls the scroll views around the object so it sits as near the viewport's centre as the
    // views allow (what a player does before tapping it); false if none holds it.
    static bool ScrollIntoView(GameObject* object);
};
