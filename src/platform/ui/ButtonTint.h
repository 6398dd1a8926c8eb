#pragma once
#include "platform/ui/Color.h"

class Image;
class Label;

// How a button's state shows on what it is drawn with (Button::Transition::ColorTint): pressed,
// its picture darkens; locked (not interactable: the tutorial locks every button but the one it
// points at), its picture turns a flat grey and its caption fades, so a locked button reads as
// locked at a glance whatever its colour. The renderer draws with these; plain functions, so a
// headless test sees the same colours.
class ButtonTint {
public:
    // The colour an image is drawn in: its own, tinted by the button on the same object, if any.
    static Color ImageColor(const Image& image);
    // The colour a label is drawn in: its own, faded when it is the caption of a locked button
    // (a label on the button's object or on a direct child of it).
    static Color LabelColor(const Label& label);
};
