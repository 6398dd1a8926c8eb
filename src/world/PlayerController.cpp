/*
 * Prepares the selected truck for a trip and books the distance when the trip ends. Awake starts
 * Initialize, which waits for an enabled vehicle, sets its upgrade values and, with no trailer
 * selected, raises the ready signal. With a trailer, OnTrailerSpawned starts AttachTrailer as a
 * second routine, which raises the signal at its end. Both routines work on _vehicle, and ready_
 * lets the signal out once. Update sums the distance in _odometer until OnTripFinish adds it to
 * the PlayerData record.
 */
#include "world/PlayerController.h"

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "economy/GameData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/VehicleHitch.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"
#include "world/TrailerController.h"

float PlayerController::LevelValue(float minimum, float maximum, int level) {
    // Level 0 gives the minimum and level 10 the maximum: 100 to 200 at level 5 is 100 / 10 * 5 +
    // 100 = 150. The level is not clamped, so 12 gives 220.
    return (maximum - minimum) / 10.0f * static_cast<float>(level) + minimum;
}

void PlayerController::Awake() {
    _vehicle = GetComponent<VehiclePhysics>();
    StartRoutine(Initialize());
}

void PlayerController::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnTrailerSpawned.Subscribe(this, &PlayerController::SetupTrailer);
        events->OnTripFinish.Subscribe(this, &PlayerController::RecalculateOdometer);
    }
    if (InputEvents* input = InputEvents::current)
        input->OnCraneSelected.Subscribe(this, &PlayerController::FreezeVehicle);
}

void PlayerController::OnDisable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnTrailerSpawned.Unsubscribe(this, &PlayerController::SetupTrailer);
        events->OnTripFinish.Unsubscribe(this, &PlayerController::RecalculateOdometer);
    }
    if (InputEvents* input = InputEvents::current)
        input->OnCraneSelected.Unsubscribe(this, &PlayerController::FreezeVehicle);
}

void PlayerController::Update() {
    if (_vehicle) _odometer += _vehicle->speed() * Time::deltaTime();
}

Routine PlayerController::Initialize() {
    // The first step runs inside Awake, while the spawner has not yet announced the truck: the
    // driving input must hear VehicleSpawned before VehicleReady, so wait for the frame's end.
    co_await EndOfFrame{};
    while (!_vehicle || !_vehicle->isActiveAndEnabled()) co_await EndOfFrame{};
    ApplyVehicleParameters();
    if (PlayerData::general.SelectedTrailer() == "none") RaiseReady();
}

void PlayerController::ApplyVehicleParameters() {
    const std::string key = PlayerData::general.SelectedVehicle();
    const VehicleGameData& g = GameData::vehicles[key];
    VehicleData& r = PlayerData::vehicles[key];
    _vehicle->engine().SetMaxPower(LevelValue(g.minEnginePower, g.maxEnginePower, r.PowerLevel()));
    _vehicle->steering().turnRate = LevelValue(g.minHandling, g.maxHandling, r.HandlingLevel());
    _vehicle->brakes().maxTorque = LevelValue(g.minBrakeForce, g.maxBrakeForce, r.BrakesLevel());
}

void PlayerController::SetupTrailer(GameObject* trailer) {
    TrailerController* set = trailer ? trailer->GetComponent<TrailerController>() : nullptr;
    if (!set) {
        Tarnwick::Log::Error("The spawned trailer has no TrailerController");
        return;
    }
    StartRoutine(AttachTrailer(set->Trailers()));
}

// The list is taken by value, so the routine keeps its own copy across the frames it waits,
// whatever happens to the trailer set meanwhile.
Routine PlayerController::AttachTrailer(std::vector<VehiclePhysics*> trailers) {
    if (trailers.empty()) co_return;
    while (!_vehicle->hitch()) co_await EndOfFrame{};
    while (!trailers[0]->trailer()) co_await EndOfFrame{};
    if (_vehicle->hitch()->Attach(_vehicle)) ++attachSteps_;
    // Three trailers give i = 0 and 1: body 1 goes behind body 0, then body 2 behind body 1, and
    // the last body's hitch stays unused.
    for (size_t i = 0; i + 1 < trailers.size(); ++i) {
        while (!trailers[i]->hitch()) co_await EndOfFrame{};
        while (!trailers[i + 1]->trailer()) co_await EndOfFrame{};
        if (trailers[i]->hitch()->Attach(trailers[i])) ++attachSteps_;
    }
    RaiseReady();
}

void PlayerController::RaiseReady() {
    if (ready_) return;
    // Set before the event goes out, so a handler that leads back here cannot raise it twice.
    ready_ = true;
    if (GameEvents::current) GameEvents::current->VehicleReady();
}

void PlayerController::RecalculateOdometer(std::string) {
    // The event's argument is not used: the selected vehicle decides which record grows.
    VehicleData& r = PlayerData::vehicles[PlayerData::general.SelectedVehicle()];
    // The cast drops the fraction, so 1234.9 driven adds 1234.
    r.SetOdometer(r.Odometer() + static_cast<int>(_odometer));
}

void PlayerController::FreezeVehicle(bool freeze) {
    if (Rigidbody* rb = _vehicle ? _vehicle->rigidbody() : nullptr) rb->SetIsKinematic(freeze);
}
