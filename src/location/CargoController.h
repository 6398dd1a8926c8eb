#pragma once
#include <map>
#include <vector>

#include "core/GameTypes.h"
#include "location/CargoPreset.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class GameObject;

// The cargo bed of one trailer body: the cargo objects lying on it, the slot layouts per
// resource type, and the bed's saved cargo string ("gm_cargo_items_" + Index).
//
// The list follows the bed's trigger volume: a "Cargo" collider entering joins it, one leaving
// is dropped and the bed is saved again, so a unit that slides off while driving is lost.
// Destroying or deactivating units (a scene change) reports no exit, so the saved string keeps
// the cargo that was aboard. Restored units are not listed by the restore itself; each joins
// when the physics reports it inside the volume.
//
// A restored load rides frozen: each unit is kinematic and moves rigidly with the bed (no
// contacts with the bed or with each other, so a full bed costs the physics next to nothing)
// while the trailer body carries the units' mass. The load wakes, each unit moving on with the
// bed's velocity at its point, when the bed tips past kWakeTilt or is jolted horizontally by more
// than kWakeJolt (a collision), when the crane is selected, or at the first unfreeze of the bay's
// popups and loading sequences; from then on it lies loose on the bed as before. Frozen cargo
// (riding or for a popup) gives its mass to the trailer body (`Rigidbody::SetCarriedMass`).
//
// Sits on the object that carries the bed's trigger volume. Main thread only.
class CargoController : public Component {
public:
    // The trailer's save slot (1, 2 or 3), set by the trailer set before the bed first loads.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    const std::map<ResourceType, CargoPreset>& CargoPresets() const { return _cargoPresetsDictionary; }
    // The listed cargo objects in order of arrival. Automatic loading removes entries by position.
    // Entries are references that turn null if a unit is destroyed behind the bed's back; such
    // entries are dropped at the next save.
    std::vector<Ref<GameObject>>& Cargo() { return _cargoes; }
    const std::vector<Ref<GameObject>>& Cargo() const { return _cargoes; }

    // Restores the saved cargo as children of this bed at their saved poses. The trailer set
    // calls it once, right after setting Index. Malformed records are logged and skipped.
    // At most RestoreLimit() units are restored; records beyond it are logged as an error and
    // dropped from the save, which then holds what was restored.
    void LoadCargo();
    // The most units a restore brings back: kRestoreLimitPerSlot times the bed's largest slot
    // layout, at least kMinRestoreLimit. Generous for crane loads beyond the slots (the bed's
    // volume holds about three layouts' worth of any type), but bounded: units restored on one
    // spot all touch each other, and physics memory grows with the square of their number.
    size_t RestoreLimit() const;
    static constexpr size_t kRestoreLimitPerSlot = 4;
    static constexpr size_t kMinRestoreLimit = 16;
    // Removes the entry at `index` from the list, destroys its object and saves.
    void DestroyCargo(int index);
    // Empties the list, destroys every listed object and saves (the string becomes empty).
    void DestroyAllCargo();

    // Lists a unit placed on the bed and saves at once, as its trigger entry would a frame or more
    // later: automatic loading pays for a unit in the frame it spawns, and the saved string must
    // hold the unit in that same frame's commit. A unit listed already is left alone.
    void Accept(GameObject* unit);

    // Whether the restored load still rides frozen.
    bool Riding() const { return riding_; }
    static constexpr float kWakeTilt = 25.0f;   // degrees between the bed's up and the world's
    static constexpr float kWakeJolt = 12.0f;   // m/s², horizontal: beyond what tyres brake with

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // Authored: one preset per resource type.
    std::vector<CargoPreset> _cargoPresets;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void WakeForCrane(bool selected);
    void UpdateCarriedMass();
    void SaveCargo();
    void OrginizeCargo();
    void FreezeCargo();
    void UnfreezeCargo();
    void UpdateCargoesTransformParent();
    bool IsListed(const GameObject* o) const;

    int index_ = 0;
    bool riding_ = false;
    bool hasLastVelocity_ = false;
    Vector3 lastVelocity_{0.0f};
    // The restored units frozen for the ride, listed or not yet (they join the list when the
    // physics reports them inside the volume).
    std::vector<Ref<GameObject>> riders_;
    std::map<ResourceType, CargoPreset> _cargoPresetsDictionary;
    std::vector<Ref<GameObject>> _cargoes;
};
