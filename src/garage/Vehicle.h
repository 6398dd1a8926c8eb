#pragma once
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

// One truck on show in the garage: its key (catalog entry and save record), its display model,
// and how far behind it along world z a trailer model stands.
struct Vehicle {
    std::string name;
    // A Ref, because the class-wide roster outlives the scene that made the model.
    Ref<GameObject> model;
    float trailerOffset = 0.0f;
};
