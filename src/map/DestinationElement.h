#pragma once
#include <string>

class GameObject;
class RectTransform;

// One destination on the map picture: its key, its button and the marker shown when the truck
// stands there.
struct DestinationElement {
    std::string name;
    RectTransform* button = nullptr;
    GameObject* playerPoint = nullptr;
};
