#pragma once
#include <string>

#include "core/GameTypes.h"
#include "core/events/Event.h"
#include "core/events/EventChannel.h"

// Garage browsing, selection, purchase and upgrade of vehicles and trailers, the bottom section and the
// play button. A `key` is a vehicle or trailer key of the catalog.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class GarageEvents : public EventChannel<GarageEvents> {
public:
    GarageEvents() { Register(this); }

    HR_EVENT(GarageEvents, OnVehicleNext, VehicleNext)
    HR_EVENT(GarageEvents, OnVehiclePrevious, VehiclePrevious)
    // key
    HR_EVENT(GarageEvents, OnVehicleSelect, VehicleSelect, std::string)
    // key
    HR_EVENT(GarageEvents, OnVehicleChanged, VehicleChanged, std::string)
    // key
    HR_EVENT(GarageEvents, OnVehiclePurchaseBegin, VehiclePurchaseBegin, std::string)
    // key
    HR_EVENT(GarageEvents, OnVehiclePurchaseComplete, VehiclePurchaseComplete, std::string)
    // failureReason
    HR_EVENT(GarageEvents, OnVehiclePurchaseFailed, VehiclePurchaseFailed, ActionFailureReason)
    // key, upgradeType
    HR_EVENT(GarageEvents, OnVehicleUpgradeBegin, VehicleUpgradeBegin, std::string, UpgradeType)
    // key
    HR_EVENT(GarageEvents, OnVehicleUpgradeComplete, VehicleUpgradeComplete, std::string)
    // failureReason
    HR_EVENT(GarageEvents, OnVehicleUpgradeFailed, VehicleUpgradeFailed, ActionFailureReason)
    HR_EVENT(GarageEvents, OnTrailerNext, TrailerNext)
    HR_EVENT(GarageEvents, OnTrailerPrevious, TrailerPrevious)
    // key
    HR_EVENT(GarageEvents, OnTrailerSelect, TrailerSelect, std::string)
    // key
    HR_EVENT(GarageEvents, OnTrailerChanged, TrailerChanged, std::string)
    // key
    HR_EVENT(GarageEvents, OnTrailerPurchaseBegin, TrailerPurchaseBegin, std::string)
    // key
    HR_EVENT(GarageEvents, OnTrailerPurchaseComplete, TrailerPurchaseComplete, std::string)
    // failureReason
    HR_EVENT(GarageEvents, OnTrailerPurchaseFailed, TrailerPurchaseFailed, ActionFailureReason)
    // isVehicleSectionEnabled
    HR_EVENT(GarageEvents, OnBottomSectionChanged, BottomSectionChanged, bool)
    HR_EVENT(GarageEvents, OnClickPlayButton, ClickPlayButton)
};
