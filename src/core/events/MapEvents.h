#pragma once
#include <string>

#include "core/GameTypes.h"
#include "core/events/Event.h"
#include "core/events/EventChannel.h"

// Map popups, source upgrades, factory building, trade actions begun and the drive button. A `key` is a
// building key of the catalog.
// One instance lives on the persistent application object and is `current` (EventChannel). Listeners
// subscribe in OnEnable and unsubscribe the same handlers in OnDisable. Raises run on the main
// thread; subscribe and unsubscribe are safe from any thread.
class MapEvents : public EventChannel<MapEvents> {
public:
    MapEvents() { Register(this); }

    // key
    HR_EVENT(MapEvents, OnSourcePopupOpen, SourcePopupOpen, std::string)
    HR_EVENT(MapEvents, OnSourcePopupClose, SourcePopupClose)
    // key
    HR_EVENT(MapEvents, OnFactoryPopupOpen, FactoryPopupOpen, std::string)
    HR_EVENT(MapEvents, OnFactoryPopupClose, FactoryPopupClose)
    // key
    HR_EVENT(MapEvents, OnBuildingPopupOpen, BuildingPopupOpen, std::string)
    HR_EVENT(MapEvents, OnBuildingPopupClose, BuildingPopupClose)
    HR_EVENT(MapEvents, OnMarketPopupOpen, MarketPopupOpen)
    HR_EVENT(MapEvents, OnMarketPopupClose, MarketPopupClose)
    // key
    HR_EVENT(MapEvents, OnSourceUpgradeBegin, SourceUpgradeBegin, std::string)
    HR_EVENT(MapEvents, OnSourceUpgradeComplete, SourceUpgradeComplete)
    // failureReason
    HR_EVENT(MapEvents, OnSourceUpgradeFailed, SourceUpgradeFailed, ActionFailureReason)
    // factory
    HR_EVENT(MapEvents, OnFactoryBuildingBegin, FactoryBuildingBegin, std::string)
    HR_EVENT(MapEvents, OnFactoryBuildingComplete, FactoryBuildingComplete)
    // failureReason
    HR_EVENT(MapEvents, OnFactoryBuildingFailed, FactoryBuildingFailed, ActionFailureReason)
    // resourceType
    HR_EVENT(MapEvents, OnResourcePurchaseBegin, ResourcePurchaseBegin, ResourceType)
    // resourceType
    HR_EVENT(MapEvents, OnResourceImportBegin, ResourceImportBegin, ResourceType)
    // resourceType
    HR_EVENT(MapEvents, OnResourceExportBegin, ResourceExportBegin, ResourceType)
    // resourceType
    HR_EVENT(MapEvents, OnResourceSellBegin, ResourceSellBegin, ResourceType)
    // destination: a destination key
    HR_EVENT(MapEvents, OnClickDrive, ClickDrive, std::string)
};
