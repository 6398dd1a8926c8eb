#pragma once
#include <optional>
#include <string>

#include "platform/runtime/Math.h"

class ControlBindings;
class GameObject;
class RectTransform;
class TutorialPopup;

// The tutorial's scene objects, built by each play scene for its own steps: the typed-out text
// popup (TutorialPopup) and the animated pointers that show the player where to tap or drag.
// Layout in reference pixels of a 1920x1080 canvas, interface space (origin lower-left, y up).

// Where the popup's panel sits on the screen: keep it clear of the control that the step after
// it points at, so the player reads the text next to what it talks about.
enum class TutorialPopupPlacement { Top, Centre, Bottom };

// A closed popup on `parent` (a canvas, or a group on one, that draws above the scene's own
// screen): a dim layer over the whole screen that takes every tap (the popup is modal: nothing
// under it can be used until the player continues), and a rounded panel with the foreman's badge,
// `title`, the typed text ("descriptionText", word-wrapped; about 250 characters fit) and the
// button "Continue" bound to TutorialPopup::Continue(). The objects are named "TutorialPopup" (the
// dim layer, carrying the component), "Panel", "Icon", "Title", "descriptionText", "Continue";
// a script taps "TutorialPopup/Continue". `text` may hold rich-text tags (<b>, <color=...>).
TutorialPopup* BuildTutorialPopup(GameObject* parent, const std::string& text,
                                  TutorialPopupPlacement placement = TutorialPopupPlacement::Centre,
                                  const std::string& title = "Foreman");

// Return, Space and the gamepad's a press "TutorialPopup/Continue" while a popup is open. The
// popup covers the screen, so a scene's own binding of the same key (the garage's Return plays)
// reaches nothing under it, and works again once the popup has closed.
void AddTutorialPopupBindings(ControlBindings* bindings);

// How a pointer looks. Each has a tip (the hand's fingertip, the arrow's point) that lies on the
// place the pointer is put at: a hand pointing up sits under what it points at, an arrow on the
// side it comes from (ArrowDown above the control, ArrowLeft to its right, ...).
enum class PointerLook { TapHand, ArrowDown, ArrowUp, ArrowLeft, ArrowRight };

// The rest-to-displaced movement of a look when none is given: 40 reference pixels away from
// the tip's direction and back (a poke).
Vector2 DefaultPointerOffset(PointerLook look);

// An inactive pointer named `name` under `parent`, its tip at `position` from `anchor` of the
// parent (for a pointer at a control, pass the control's object as `parent`: anchor (0.5, 0.5)
// is its centre, and the pointer follows the control wherever the layout puts it). While active
// it moves between there and there + `offset` (DefaultPointerOffset when not given) every
// `duration` seconds of game time, back and forth when `yoyo` (PointerDefaultAnimation).
// Neither the pointer nor anything on it takes taps, so the control under it stays usable.
GameObject* BuildTutorialPointer(GameObject* parent, PointerLook look, Vector2 anchor = {0.5f, 0.5f},
                                 Vector2 position = {0.0f, 0.0f}, std::optional<Vector2> offset = std::nullopt,
                                 float duration = 0.5f, bool yoyo = true,
                                 const std::string& name = "TutorialPointer");

// An inactive pointer that runs from `start` to `end` (a drag to show), from each point's
// anchored position plus its offset, `duration` seconds per pass, restarting from `start` after
// each pass unless `yoyo` (PointerLineAnimation). `start`, `end` and the pointer share `parent`
// and the pointer takes `start`'s anchors, so both positions mean the same to it; the points are
// read each time the pointer is activated.
GameObject* BuildTutorialLinePointer(GameObject* parent, PointerLook look, RectTransform* start,
                                     RectTransform* end, Vector2 startOffset = {0.0f, 0.0f},
                                     Vector2 endOffset = {0.0f, 0.0f}, float duration = 2.0f,
                                     bool yoyo = false, const std::string& name = "TutorialPointer");
