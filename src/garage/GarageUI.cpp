/*
 * Draws the tabs, upgrade rows and odometer from VehicleManager and PlayerData whenever an event
 * says they may have changed. An upgrade click goes out as a request naming the stored truck; the
 * new level and price appear only when the completion event comes back through UpdateUI. The
 * remembered tab index is the one piece of display state kept here, and it outlasts browsing past
 * trucks that are not owned.
 */
#include "garage/GarageUI.h"

#include "core/Log.h"
#include "core/NumberFormat.h"
#include "core/events/GarageEvents.h"
#include "core/events/SettingsEvents.h"
#include "garage/VehicleManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"

namespace {
constexpr float kMetresPerKilometre = 1000.0f;
constexpr float kMetresPerMile = 1609.344f;  // the international mile
}  // namespace

void GarageUI::OnEnable() {
    GarageEvents* garage = GarageEvents::current;
    if (!garage) return;  // loaded without the application object: nothing to hear
    garage->OnVehicleChanged.Subscribe(this, &GarageUI::UpdateUI);
    garage->OnVehiclePurchaseComplete.Subscribe(this, &GarageUI::UpdateUI);
    garage->OnVehicleUpgradeComplete.Subscribe(this, &GarageUI::UpdateUI);
    // The settings channel is separate from the garage's and is tested on its own, so the garage
    // events still work without it.
    if (SettingsEvents* settings = SettingsEvents::current)
        settings->OnMeasureChanged.Subscribe(this, &GarageUI::UpdateOdometer);
}

void GarageUI::OnDisable() {
    GarageEvents* garage = GarageEvents::current;
    if (!garage) return;  // loaded without the application object: nothing to hear
    garage->OnVehicleChanged.Unsubscribe(this, &GarageUI::UpdateUI);
    garage->OnVehiclePurchaseComplete.Unsubscribe(this, &GarageUI::UpdateUI);
    garage->OnVehicleUpgradeComplete.Unsubscribe(this, &GarageUI::UpdateUI);
    if (SettingsEvents* settings = SettingsEvents::current)
        settings->OnMeasureChanged.Unsubscribe(this, &GarageUI::UpdateOdometer);
}

void GarageUI::UpdateUI(const std::string&) {
    UpdateUpperPart();
    UpdateUpgradePart();
}

// Closing with -1 keeps the remembered index, so browsing from an owned truck past one not owned
// to another owned one reopens the same tab.
void GarageUI::UpdateUpperPart() {
    const bool owned = VehicleManager::IsVehiclePurchased();
    if (upperCenterPart) upperCenterPart->SetActive(owned);
    if (owned) {
        UpdateOdometer(PlayerData::settings.Measure());
        ChangeUpperPanel(_selectedUpperPanelIndex);
    } else {
        ChangeUpperPanel(-1);
    }
}

void GarageUI::ChangeUpperPanel(int index) {
    if (index != -1) _selectedUpperPanelIndex = index;
    // Resetting all tabs first means that at most one is open afterwards, whichever was open
    // before.
    for (const UpperElement& tab : upperParts) {
        if (tab.button) tab.button->SetSprite(blueButtonImage);
        if (tab.panel) tab.panel->SetActive(false);
    }
    // -1 is a valid request to close, so it leaves before the range check that would report it as
    // an error.
    if (index == -1) return;
    if (index < 0 || index >= static_cast<int>(upperParts.size())) {
        Tarnwick::Log::Error("The garage has no tab " + std::to_string(index));
        return;
    }
    const UpperElement& tab = upperParts[static_cast<size_t>(index)];
    if (tab.button) tab.button->SetSprite(grayButtonImage);
    if (tab.panel) tab.panel->SetActive(true);
}

void GarageUI::UpdateUpgradePart() {
    // The rows keep their old texts for a truck that is not owned; UpdateUpperPart has closed the
    // panels by then.
    if (!VehicleManager::IsVehiclePurchased()) return;
    for (const UpgradeElement& row : upgradeElements) {
        const int level = VehicleManager::GetUpgradeLevel(row.upgradeType);
        if (row.levelText) row.levelText->SetText(std::to_string(level) + " / 10");
        // At multiplier 1, level 3 shows "3 / 10" and a price of 2000. At level 10 the formula
        // would still give 5500 for a step that cannot be bought, hence the fixed word.
        if (row.priceText)
            row.priceText->SetText(level >= VehicleManager::kMaxUpgradeLevel
                                       ? std::string("MAX")
                                       : std::to_string(VehicleManager::GetUpgradePrice(row.upgradeType)) +
                                             " <sprite=0>");
    }
}

// The record counts in metres: 12345 shows as 12.3 km or 7.7 mi. A truck without a record shows
// zero.
void GarageUI::UpdateOdometer(bool metric) {
    if (!_odometer) return;
    const auto* record = PlayerData::vehicles.Find(PlayerData::general.SelectedVehicle());
    const float metres = static_cast<float>(record ? record->Odometer() : 0);
    const float distance = metres / (metric ? kMetresPerKilometre : kMetresPerMile);
    _odometer->SetText(NumberFormat::N(distance, 1) + (metric ? " km" : " mi"));
}

// The text must match an UpgradeType name; anything else is logged and no request is sent.
// ChangeVehicle stores each truck it shows, so the selected truck named in the request is the one
// on screen.
void GarageUI::UpgradeVehicle(const std::string& upgradeType) {
    const auto type = ParseEnum<UpgradeType>(upgradeType);
    if (!type) {
        Tarnwick::Log::Error("There is no upgrade \"" + upgradeType + "\"");
        return;
    }
    if (GarageEvents* garage = GarageEvents::current)
        garage->VehicleUpgradeBegin(PlayerData::general.SelectedVehicle(), *type);
}
