#pragma once
#include "platform/runtime/Component.h"

class GameObject;
class PointController;
class RouteMinimap;
class RouteNavigator;
class Transform;

// The driving scene's guidance: gives the route navigator the destination the trip manager
// names, the truck to guide, and hands the minimap the active driving view's camera whenever
// the view changes. Main thread only.
class GameUI : public Component {
public:
    // Authored.
    RouteNavigator* _navigator = nullptr;
    RouteMinimap* _minimap = nullptr;

    void SetNavigatorDestination(PointController* point);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupVehicle(GameObject* vehicle);
    void CameraChanged(Transform* camera);
};
