/*
 * Holds a listener that hooks itself to the channels of GarageEvents::current when constructed and
 * unhooks when destroyed, adding one text line for each call it receives. Lines stand in the order
 * the handlers ran, so a test can check sequence as well as content. The events object must exist
 * before a log is made. A test that watches several actions clears the list between them.
 */
#pragma once
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/events/GarageEvents.h"

// Records what the roster and the screen raise on GarageEvents, as "Event payload" lines, so a
// test can check that exactly one answer came and what it said.
class GarageEventLog {
public:
    // The events object is used without a null check, so in scene tests create the log after the
    // start-up scene has brought the garage up.
    GarageEventLog() {
        GarageEvents* e = GarageEvents::current;
        e->OnVehicleChanged.Subscribe(this, &GarageEventLog::VehicleChanged);
        e->OnTrailerChanged.Subscribe(this, &GarageEventLog::TrailerChanged);
        e->OnVehiclePurchaseComplete.Subscribe(this, &GarageEventLog::VehiclePurchaseComplete);
        e->OnVehiclePurchaseFailed.Subscribe(this, &GarageEventLog::VehiclePurchaseFailed);
        e->OnTrailerPurchaseComplete.Subscribe(this, &GarageEventLog::TrailerPurchaseComplete);
        e->OnTrailerPurchaseFailed.Subscribe(this, &GarageEventLog::TrailerPurchaseFailed);
        e->OnVehicleUpgradeComplete.Subscribe(this, &GarageEventLog::VehicleUpgradeComplete);
        e->OnVehicleUpgradeFailed.Subscribe(this, &GarageEventLog::VehicleUpgradeFailed);
        e->OnBottomSectionChanged.Subscribe(this, &GarageEventLog::BottomSectionChanged);
        e->OnClickPlayButton.Subscribe(this, &GarageEventLog::ClickPlayButton);
    }
    ~GarageEventLog() {
        GarageEvents* e = GarageEvents::current;
        // The events object may be gone before the log is, and then there is no channel left to
        // leave.
        if (!e) return;
        // Keep these pairs in step with the constructor: a handler left subscribed could be called
        // on a destroyed log.
        e->OnVehicleChanged.Unsubscribe(this, &GarageEventLog::VehicleChanged);
        e->OnTrailerChanged.Unsubscribe(this, &GarageEventLog::TrailerChanged);
        e->OnVehiclePurchaseComplete.Unsubscribe(this, &GarageEventLog::VehiclePurchaseComplete);
        e->OnVehiclePurchaseFailed.Unsubscribe(this, &GarageEventLog::VehiclePurchaseFailed);
        e->OnTrailerPurchaseComplete.Unsubscribe(this, &GarageEventLog::TrailerPurchaseComplete);
        e->OnTrailerPurchaseFailed.Unsubscribe(this, &GarageEventLog::TrailerPurchaseFailed);
        e->OnVehicleUpgradeComplete.Unsubscribe(this, &GarageEventLog::VehicleUpgradeComplete);
        e->OnVehicleUpgradeFailed.Unsubscribe(this, &GarageEventLog::VehicleUpgradeFailed);
        e->OnBottomSectionChanged.Unsubscribe(this, &GarageEventLog::BottomSectionChanged);
        e->OnClickPlayButton.Unsubscribe(this, &GarageEventLog::ClickPlayButton);
    }
    // Subscriptions carry this object's address. A copy would hear nothing, and its destructor
    // would unsubscribe handlers it never added.
    GarageEventLog(const GarageEventLog&) = delete;
    GarageEventLog& operator=(const GarageEventLog&) = delete;

    std::vector<std::string> lines;
    void Clear() { lines.clear(); }

private:
    void VehicleChanged(const std::string& k) { lines.push_back("VehicleChanged " + k); }
    void TrailerChanged(const std::string& k) { lines.push_back("TrailerChanged " + k); }
    void VehiclePurchaseComplete(const std::string& k) { lines.push_back("VehiclePurchaseComplete " + k); }
    void VehiclePurchaseFailed(const ActionFailureReason& r) {
        lines.push_back("VehiclePurchaseFailed " + EnumName(r));
    }
    void TrailerPurchaseComplete(const std::string& k) { lines.push_back("TrailerPurchaseComplete " + k); }
    void TrailerPurchaseFailed(const ActionFailureReason& r) {
        lines.push_back("TrailerPurchaseFailed " + EnumName(r));
    }
    void VehicleUpgradeComplete(const std::string& k) { lines.push_back("VehicleUpgradeComplete " + k); }
    void VehicleUpgradeFailed(const ActionFailureReason& r) {
        lines.push_back("VehicleUpgradeFailed " + EnumName(r));
    }
    void BottomSectionChanged(const bool& v) {
        // The std::string on the left makes + join text; two plain character pointers cannot be
        // added.
        lines.push_back(std::string("BottomSectionChanged ") + (v ? "true" : "false"));
    }
    void ClickPlayButton() { lines.push_back("ClickPlayButton"); }
};
