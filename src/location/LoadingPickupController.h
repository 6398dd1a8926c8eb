#pragma once
#include <vector>

#include "platform/runtime/Component.h"

class Transform;

// The loading area where the truck parks: raises LoadingAreaEnter when the first collider of the
// truck or its trailers ("Vehicle" roots) comes in, and LoadingAreaExit when the last one leaves.
// Main thread only.
class LoadingPickupController : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    size_t PartsInside() const { return _parts.size(); }

private:
    std::vector<const Transform*> _parts;
};
