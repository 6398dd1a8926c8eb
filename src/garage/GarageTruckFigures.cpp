#include "garage/GarageTruckFigures.h"

#include <cmath>
#include <string>

#include "core/NumberFormat.h"
#include "core/events/GarageEvents.h"
#include "economy/GameData.h"
#include "garage/VehicleManager.h"
#include "platform/ui/Label.h"

namespace {
// The same arithmetic the truck applies when it is set up for driving, in 32-bit floats.
float AtLevel(float min, float max, int level) {
    return (max - min) / 10.0f * static_cast<float>(level) + min;
}
}  // namespace

std::string GarageTruckFigures::FiguresText() {
    const int index = VehicleManager::GetCurrentVehicleIndex();
    if (index < 0 || index >= static_cast<int>(GameData::vehicles.size())) return {};
    const VehicleGameData& g = GameData::vehicles.At(static_cast<size_t>(index)).second;
    const float power =
        AtLevel(g.minEnginePower, g.maxEnginePower, VehicleManager::GetUpgradeLevel(UpgradeType::Power));
    const float steering =
        AtLevel(g.minHandling, g.maxHandling, VehicleManager::GetUpgradeLevel(UpgradeType::Handling));
    const float brakes =
        AtLevel(g.minBrakeForce, g.maxBrakeForce, VehicleManager::GetUpgradeLevel(UpgradeType::Brakes));
    return "Engine power " + NumberFormat::N0(std::llround(power)) + "\nSteering " +
           NumberFormat::N0(std::llround(steering)) + " °/s\nBrake torque " +
           NumberFormat::N0(std::llround(brakes));
}

void GarageTruckFigures::OnEnable() {
    // The panel hears nothing while its tab is closed or the truck is not owned (an upgrade made
    // on the other tab, a browse past a truck not owned), so it redraws whenever it is shown.
    UpdateFigures({});
    GarageEvents* garage = GarageEvents::current;
    if (!garage) return;  // loaded without the application object: nothing to hear
    garage->OnVehicleChanged.Subscribe(this, &GarageTruckFigures::UpdateFigures);
    garage->OnVehiclePurchaseComplete.Subscribe(this, &GarageTruckFigures::UpdateFigures);
    garage->OnVehicleUpgradeComplete.Subscribe(this, &GarageTruckFigures::UpdateFigures);
}

void GarageTruckFigures::OnDisable() {
    GarageEvents* garage = GarageEvents::current;
    if (!garage) return;  // loaded without the application object: nothing to hear
    garage->OnVehicleChanged.Unsubscribe(this, &GarageTruckFigures::UpdateFigures);
    garage->OnVehiclePurchaseComplete.Unsubscribe(this, &GarageTruckFigures::UpdateFigures);
    garage->OnVehicleUpgradeComplete.Unsubscribe(this, &GarageTruckFigures::UpdateFigures);
}

void GarageTruckFigures::UpdateFigures(const std::string&) {
    if (_figuresText) _figuresText->SetText(FiguresText());
}
