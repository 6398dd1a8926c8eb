#pragma once
#include <string>

#include "core/events/Event.h"
#include "core/events/EventChannel.h"

class GameObject;
class Transform;
class PointController;

// Trip, spawning, cameras, production ticks, navigation, tutorial steps and the review request.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class GameEvents : public EventChannel<GameEvents> {
public:
    GameEvents() { Register(this); }

    // selectedDestination: the destination key
    HR_EVENT(GameEvents, OnTripBegin, TripBegin, std::string)
    // arrivedDestination: the destination key
    HR_EVENT(GameEvents, OnTripFinish, TripFinish, std::string)
    // vehicle: the root object of the spawned truck
    HR_EVENT(GameEvents, OnVehicleSpawned, VehicleSpawned, GameObject*)
    // part of the interface; nothing raises it
    HR_EVENT(GameEvents, OnVehicleDestroyed, VehicleDestroyed)
    HR_EVENT(GameEvents, OnVehicleReady, VehicleReady)
    // trailer: the root object of the spawned trailer
    HR_EVENT(GameEvents, OnTrailerSpawned, TrailerSpawned, GameObject*)
    // part of the interface; nothing raises it
    HR_EVENT(GameEvents, OnTrailerDestroyed, TrailerDestroyed)
    HR_EVENT(GameEvents, OnCameraChange, CameraChange)
    // newCameraTransform: the transform of the newly active camera
    HR_EVENT(GameEvents, OnCameraChanged, CameraChanged, Transform*)
    HR_EVENT(GameEvents, OnResourceProduced, ResourceProduced)
    // target: the destination trigger
    HR_EVENT(GameEvents, OnNavigationDestinationChanged, NavigationDestinationChanged, PointController*)
    HR_EVENT(GameEvents, OnTutorialNext, TutorialNext)
    HR_EVENT(GameEvents, OnTutorialRestart, TutorialRestart)
    HR_EVENT(GameEvents, OnTutorialComplete, TutorialComplete)
    HR_EVENT(GameEvents, OnRequestReview, RequestReview)
};
