#pragma once
#include "core/ui/InterfaceElement.h"

// The garage's popup on the map: Continue parks the truck in the garage without a trip, empties
// the saved cargo of every trailer and goes to the Garage scene.
class MapGaragePopup : public Tarnwick::UI::InterfaceElement {
public:
    static constexpr const char* kGarageKey = "garage";

    void Continue();
};
