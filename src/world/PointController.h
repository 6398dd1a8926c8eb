#pragma once
#include <string>

#include "platform/runtime/Component.h"

class Transform;

// A named place in the world (the garage, a source, a factory, the market): where a trip that
// starts here puts the truck and the trailer set, and a trigger volume that ends the trip when
// the player's truck drives in. It fires at most once per scene. Sits on the object with the
// trigger volume. Main thread only.
class PointController : public Component {
public:
    // The point key, the same one CurrentPosition and CurrentDestination hold.
    std::string name;
    // Outside the point's own volume (a truck placed inside would end the trip at once).
    Transform* vehicleSpawnPoint = nullptr;
    // Behind the truck, within reach of its hitch.
    Transform* trailerSpawnPoint = nullptr;

    bool IsActivated() const { return _isActivated; }

    void OnTriggerEnter(Collider* other) override;

private:
    bool _isActivated = false;
};
