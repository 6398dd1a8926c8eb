/*
 * Relays game events to the navigator and the minimap and keeps no state of its own. Either widget
 * may be left unset; its events are then ignored.
 */
#include "world/GameUI.h"

#include "core/events/GameEvents.h"
#include "platform/navigation/RouteMinimap.h"
#include "platform/navigation/RouteNavigator.h"
#include "platform/runtime/GameObject.h"
#include "world/PointController.h"

void GameUI::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnNavigationDestinationChanged.Subscribe(this, &GameUI::SetNavigatorDestination);
        events->OnVehicleSpawned.Subscribe(this, &GameUI::SetupVehicle);
        events->OnCameraChanged.Subscribe(this, &GameUI::CameraChanged);
    }
}

void GameUI::OnDisable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnNavigationDestinationChanged.Unsubscribe(this, &GameUI::SetNavigatorDestination);
        events->OnVehicleSpawned.Unsubscribe(this, &GameUI::SetupVehicle);
        events->OnCameraChanged.Unsubscribe(this, &GameUI::CameraChanged);
    }
}

void GameUI::SetNavigatorDestination(PointController* point) {
    // A null point keeps the previous target, since PointOf in the trip manager can fail to find
    // one.
    if (_navigator && point) _navigator->SetTarget(point->transform()->position());
}

void GameUI::SetupVehicle(GameObject* vehicle) {
    // Unlike the destination, a null vehicle is passed on and clears the player.
    if (_navigator) _navigator->SetPlayer(vehicle ? &vehicle->transform() : nullptr);
}

void GameUI::CameraChanged(Transform* camera) {
    if (_minimap) _minimap->SetReferenceCamera(camera);
}
