#pragma once

class GameObject;
class Image;

// One tab of the garage's upper part: its tab button and the panel it opens.
struct UpperElement {
    Image* button = nullptr;
    GameObject* panel = nullptr;
};
