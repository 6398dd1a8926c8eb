#pragma once
#include <functional>

#include "location/PointManager.h"
#include "platform/runtime/Ref.h"

class GameObject;
class PointUI;

// What the crane view's purchase and export buttons do besides refreshing the view and starting
// its wait: put one unit of the location's stock on the conveyor.
struct LocationScreenActions {
    std::function<void()> purchaseResource;
    std::function<void()> exportResource;
};

// The loading bay's screen on its own canvas ("LocationCanvas", drawn over the driving canvas):
// the loading button (hidden until the truck enters the loading area), the selection, loading,
// warning and no-trailer popups (closed), the crane view (closed until the crane is chosen), and
// the keys and gamepad buttons of the crane. `gameplayCanvas` is the driving screen's canvas
// (BuildDrivingScreen); its "vehicleControlView" is what the crane view swaps for the crane's
// controls. The PointUI that ties them together sits on an object of its own, outside both
// canvases, since it hides and shows them.
PointUI* BuildLocationScreen(const LocationScreenActions& actions, GameObject* gameplayCanvas);

// The same, with the purchase and export buttons bound to the bay's set-up component.
inline PointUI* BuildLocationScreen(PointManager* manager, GameObject* gameplayCanvas) {
    LocationScreenActions actions;
    actions.purchaseResource = [ref = Ref<PointManager>(manager)] {
        if (PointManager* m = ref.get()) m->PurchaseResource();
    };
    actions.exportResource = [ref = Ref<PointManager>(manager)] {
        if (PointManager* m = ref.get()) m->ExportResource();
    };
    return BuildLocationScreen(actions, gameplayCanvas);
}
