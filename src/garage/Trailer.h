#pragma once
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

// One trailer display model of the garage, by trailer key ("none" is the empty display).
struct Trailer {
    std::string name;
    // A Ref, because the class-wide roster outlives the scene that made the model.
    Ref<GameObject> model;
};
