/*
 * Keeps the load of one trailer bed in step with its save entry and decides when the units are
 * held rigid. The list _cargoes holds units accepted onto the bed, while riders_ holds restored
 * units that wait frozen to be woken; a unit can be in both. LoadCargo fills the riders, and a
 * steep tilt, a jolt or a crane selection releases them. Popup and sequence events arrange,
 * freeze, release and save the load. Methods that freeze, release, list or drop units call
 * UpdateCarriedMass to recount what the carrying body bears.
 */
#include "location/CargoController.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "location/CargoFormat.h"
#include "location/CargoObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Time.h"
#include "save/PlayerData.h"

namespace {

// Strict: an object does not count as its own descendant. The walk goes up the parents, so nesting
// depth does not matter.
bool IsDescendantOf(const Transform* t, const Transform* ancestor) {
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

}  // namespace

void CargoController::Awake() {
    _cargoPresetsDictionary.clear();
    // If two presets share a resource type, the later one wins.
    for (const CargoPreset& preset : _cargoPresets) _cargoPresetsDictionary[preset.resourceType] = preset;
}

void CargoController::OnEnable() {
    if (InputEvents::current) InputEvents::current->OnCraneSelected.Subscribe(this, &CargoController::WakeForCrane);
    // Each subscription here needs its twin in OnDisable. An event source that is null at this
    // moment is skipped, and nothing here subscribes to it later.
    LocationEvents* events = LocationEvents::current;
    if (!events) return;
    events->OnSelectionPopupOpen.Subscribe(this, &CargoController::OrginizeCargo);
    events->OnLoadingPopupOpen.Subscribe(this, &CargoController::OrginizeCargo);
    events->OnSelectionPopupOpen.Subscribe(this, &CargoController::FreezeCargo);
    events->OnSelectionPopupClose.Subscribe(this, &CargoController::UnfreezeCargo);
    events->OnLoadingPopupOpen.Subscribe(this, &CargoController::FreezeCargo);
    events->OnLoadingPopupClose.Subscribe(this, &CargoController::UnfreezeCargo);
    events->OnLoadingBegin.Subscribe(this, &CargoController::FreezeCargo);
    events->OnUnloadingBegin.Subscribe(this, &CargoController::FreezeCargo);
    events->OnLoadingComplete.Subscribe(this, &CargoController::UnfreezeCargo);
    events->OnUnloadingComplete.Subscribe(this, &CargoController::UnfreezeCargo);
    events->OnLoadingComplete.Subscribe(this, &CargoController::SaveCargo);
    events->OnUnloadingComplete.Subscribe(this, &CargoController::SaveCargo);
}

void CargoController::OnDisable() {
    if (InputEvents::current) InputEvents::current->OnCraneSelected.Unsubscribe(this, &CargoController::WakeForCrane);
    LocationEvents* events = LocationEvents::current;
    if (!events) return;
    events->OnSelectionPopupOpen.Unsubscribe(this, &CargoController::OrginizeCargo);
    events->OnLoadingPopupOpen.Unsubscribe(this, &CargoController::OrginizeCargo);
    events->OnSelectionPopupOpen.Unsubscribe(this, &CargoController::FreezeCargo);
    events->OnSelectionPopupClose.Unsubscribe(this, &CargoController::UnfreezeCargo);
    events->OnLoadingPopupOpen.Unsubscribe(this, &CargoController::FreezeCargo);
    events->OnLoadingPopupClose.Unsubscribe(this, &CargoController::UnfreezeCargo);
    events->OnLoadingBegin.Unsubscribe(this, &CargoController::FreezeCargo);
    events->OnUnloadingBegin.Unsubscribe(this, &CargoController::FreezeCargo);
    events->OnLoadingComplete.Unsubscribe(this, &CargoController::UnfreezeCargo);
    events->OnUnloadingComplete.Unsubscribe(this, &CargoController::UnfreezeCargo);
    events->OnLoadingComplete.Unsubscribe(this, &CargoController::SaveCargo);
    events->OnUnloadingComplete.Unsubscribe(this, &CargoController::SaveCargo);
}

size_t CargoController::RestoreLimit() const {
    // The authored list, not the map: the trailer set restores before this bed has woken.
    size_t largest = 0;
    // With no presets the largest stays 0 and the fixed minimum applies.
    for (const CargoPreset& preset : _cargoPresets) largest = std::max(largest, preset.transforms.size());
    return std::max(kMinRestoreLimit, kRestoreLimitPerSlot * largest);
}

void CargoController::LoadCargo() {
    const std::string value = PlayerData::cargo.GetItems(index_);
    if (value.empty()) return;
    // A damaged string must not cost the player the rest of the load: bad records are reported
    // and skipped, the good ones are restored.
    const size_t limit = RestoreLimit();
    CargoFormat::ReadResult read = CargoFormat::Read(value, limit);
    for (const std::string& error : read.errors)
        Tarnwick::Log::Error("Skipped a cargo record of trailer " + std::to_string(index_) + ": " + error);
    if (read.unread > 0) {
        Tarnwick::Log::Error("Trailer " + std::to_string(index_) + " holds more cargo records than a bed restores (" +
                             std::to_string(limit) + "): restored " + std::to_string(read.records.size()) +
                             " and dropped " + std::to_string(read.unread) + " more");
        // The dropped records must not come back at the next restore: the save keeps what was
        // restored, at the poses it was restored with.
        PlayerData::cargo.SetItems(CargoFormat::Write(read.records), index_);
    }
    for (const ::Cargo& record : read.records) {
        GameObject* unit = CargoObject::Spawn(record.name, nullptr, gameObject());
        if (!unit) continue;
        // Saved poses are relative to the bed, as SaveCargo writes them, so they go in as local
        // values.
        unit->transform().SetLocalPosition(record.position);
        unit->transform().SetLocalRotation(record.rotation);
        // Frozen at its saved pose on the bed until something wakes the load.
        if (auto* rb = unit->GetComponent<Rigidbody>()) {
            rb->SetConstraints(RigidbodyConstraints::FreezeAll);
            // A unit without a rigidbody stays on the bed but is no rider, as there is nothing to
            // freeze or wake.
            riders_.emplace_back(unit);
        }
    }
    riding_ = !riders_.empty();
    // The first physics step after a restore has no earlier velocity to compare with; a stale one
    // could look like a jolt and wake the load at once.
    hasLastVelocity_ = false;
    UpdateCarriedMass();
}

void CargoController::FixedUpdate() {
    if (!riding_) return;
    // The bed's tilt, and the horizontal jolt of the body it lies on between two steps.
    const float tiltCos = glm::dot(transform()->up(), math::Up);
    // The dot product is the cosine of the tilt, which shrinks as the bed leans: 1 when level, 0.5
    // at 60 degrees. Below the limit's cosine therefore means tilted further than the limit.
    bool wake = tiltCos < std::cos(glm::radians(kWakeTilt));
    if (auto* carrier = gameObject()->GetComponentInParent<Rigidbody>()) {
        Vector3 v = carrier->velocity();
        v.y = 0.0f;
        // The limit is an acceleration, so it is scaled by the step: with steps of 0.02 s, a
        // change of 0.1 m/s amounts to 5 m/s². Vertical speed was removed above, so bumps do not
        // count.
        if (hasLastVelocity_ && glm::length(v - lastVelocity_) > kWakeJolt * Time::fixedDeltaTime()) wake = true;
        lastVelocity_ = v;
        hasLastVelocity_ = true;
    }
    if (wake) {
        Tarnwick::Log::Info("The load of trailer " + std::to_string(index_) + " comes loose");
        UnfreezeCargo();
    }
}

void CargoController::WakeForCrane(bool selected) {
    // Acts only while restored units ride frozen. A load that a popup or sequence froze after that
    // is left to its own closing or completion event.
    if (selected && riding_) UnfreezeCargo();
}

// Recounts the total from nothing on each call, so repeated calls do not add up. Only frozen units
// parented under the bed count.
void CargoController::UpdateCarriedMass() {
    auto* carrier = gameObject()->GetComponentInParent<Rigidbody>();
    if (!carrier) return;
    float mass = 0.0f;
    auto add = [&](const Ref<GameObject>& c, const std::vector<Ref<GameObject>>& skip) {
        // A destroyed unit can still be reachable while its destruction is pending, so it is left
        // out explicitly.
        if (!c || c->destroyPending() || !IsDescendantOf(&c->transform(), transform())) return;
        if (std::any_of(skip.begin(), skip.end(), [&](const Ref<GameObject>& s) { return s.get() == c.get(); }))
            return;
        if (auto* rb = c->GetComponent<Rigidbody>(); rb && rb->constraints() == RigidbodyConstraints::FreezeAll)
            mass += rb->mass();
    };
    for (const Ref<GameObject>& c : _cargoes) add(c, {});
    // A restored unit may also have been accepted into _cargoes. Skipping those here counts a
    // frozen 500 kg unit as 500, not 1000.
    for (const Ref<GameObject>& c : riders_) add(c, _cargoes);
    carrier->SetCarriedMass(mass);
}

void CargoController::SaveCargo() {
    // Drops references whose object is gone; the loop below dereferences each entry without a
    // check.
    std::erase_if(_cargoes, [](const Ref<GameObject>& c) { return !c; });
    std::vector<::Cargo> records;
    records.reserve(_cargoes.size());
    for (const Ref<GameObject>& c : _cargoes) {
        // Poses relative to the bed, so they restore on whatever trailer pose the next scene has.
        const Transform& bed = *transform();
        const Transform& t = c->transform();
        const Vector3 position = bed.InverseTransformPoint(t.position());
        // Takes the bed's rotation out of the unit's: with the bed at 90 degrees of yaw and the
        // unit at 120, 30 is stored. Normalizing removes rounding drift.
        const Quaternion rotation = glm::normalize(glm::inverse(bed.rotation()) * t.rotation());
        records.emplace_back(c->name(), position, rotation);
    }
    // Replaces the trailer's whole entry, so units no longer listed vanish from the save.
    PlayerData::cargo.SetItems(CargoFormat::Write(records), index_);
}

void CargoController::DestroyCargo(int index) {
    if (index < 0 || index >= static_cast<int>(_cargoes.size())) {
        Tarnwick::Log::Error("No cargo at position " + std::to_string(index));
        return;
    }
    Ref<GameObject> unit = _cargoes[static_cast<size_t>(index)];
    // Later units move down one place, so positions a caller noted earlier no longer match.
    // Removing the entry first keeps the unit out of the save below, even if its destruction is
    // deferred.
    _cargoes.erase(_cargoes.begin() + index);
    if (unit) GameObject::Destroy(unit.get());
    SaveCargo();
    UpdateCarriedMass();
}

void CargoController::DestroyAllCargo() {
    std::vector<Ref<GameObject>> units;
    // The list is emptied before anything is destroyed, so a trigger callback during destruction
    // cannot change the vector being walked.
    units.swap(_cargoes);
    for (const Ref<GameObject>& unit : units)
        if (unit) GameObject::Destroy(unit.get());
    SaveCargo();
    UpdateCarriedMass();
}

void CargoController::OrginizeCargo() {
    std::erase_if(_cargoes, [](const Ref<GameObject>& c) { return !c; });
    if (_cargoes.empty()) return;
    // The first unit's type picks the slots for the whole load. An unknown type or one without a
    // preset leaves the units where they are.
    const auto type = CargoObject::TypeOf(_cargoes.front()->name());
    if (!type) return;
    auto preset = _cargoPresetsDictionary.find(*type);
    if (preset == _cargoPresetsDictionary.end()) return;
    const auto& slots = preset->second.transforms;
    // Units take slots in list order, and surplus ones keep their place: with five units and four
    // slots, the fifth is not moved.
    const size_t n = std::min(_cargoes.size(), slots.size());
    for (size_t i = 0; i < n; ++i) {
        Transform& unit = _cargoes[i]->transform();
        unit.SetPositionAndRotation(slots[i]->position(), slots[i]->rotation());
        if (auto* rb = _cargoes[i]->GetComponent<Rigidbody>()) {
            // Speed left from before the move would carry the unit out of its slot.
            rb->SetVelocity(Vector3(0.0f));
            rb->SetAngularVelocity(Vector3(0.0f));
        }
    }
}

// Riders need no handling here, since they have been frozen from their restore until UnfreezeCargo
// empties their list.
void CargoController::FreezeCargo() {
    for (const Ref<GameObject>& c : _cargoes)
        if (c)
            if (auto* rb = c->GetComponent<Rigidbody>()) rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    UpdateCarriedMass();
}

void CargoController::UnfreezeCargo() {
    // The mass goes back to the units before they turn dynamic, so the bed never carries it twice.
    riding_ = false;
    std::vector<Ref<GameObject>> riders;
    // Swapping empties riders_, so from here on a restored unit is tracked only if it is listed in
    // _cargoes.
    riders.swap(riders_);
    std::vector<Rigidbody*> wake;
    for (const auto* list : {&_cargoes, &riders})
        for (const Ref<GameObject>& c : *list)
            if (c)
                if (auto* rb = c->GetComponent<Rigidbody>()) wake.push_back(rb);
    // A unit found in both lists is released twice, which changes nothing.
    for (Rigidbody* rb : wake) rb->SetConstraints(RigidbodyConstraints::None);
    UpdateCarriedMass();
}

void CargoController::UpdateCargoesTransformParent() {
    // Only units without a parent are adopted, so one held by another object stays there. Keeping
    // the world position stops it from jumping.
    for (const Ref<GameObject>& c : _cargoes)
        if (c && !c->parent()) c->SetParent(gameObject(), /*worldPositionStays=*/true);
}

bool CargoController::IsListed(const GameObject* o) const {
    return std::any_of(_cargoes.begin(), _cargoes.end(),
                       [o](const Ref<GameObject>& c) { return c.get() == o; });
}

void CargoController::OnTriggerEnter(Collider* other) {
    GameObject* unit = other->gameObject();
    if (!unit->CompareTag(CargoObject::kTag)) return;
    Accept(unit);
}

void CargoController::Accept(GameObject* unit) {
    // A unit can be reported more than once, for instance through several colliders; it must hold
    // just one place in the list, or it would be saved twice.
    if (IsListed(unit)) return;
    _cargoes.emplace_back(unit);
    UpdateCarriedMass();
    const LocationAction action = PlayerData::point.Action();
    if (action == LocationAction::Purchase || action == LocationAction::Export) {
        // The order matters: the catch is ended first because adoption skips a unit that still has
        // a parent, and the save comes last so that it records the slot poses, not the pose of the
        // drop.
        if (InputEvents::current) InputEvents::current->CraneCatch(false);
        UpdateCargoesTransformParent();
        OrginizeCargo();
        SaveCargo();
    }
}

void CargoController::OnTriggerExit(Collider* other) {
    GameObject* unit = other->gameObject();
    if (!unit->CompareTag(CargoObject::kTag)) return;
    std::erase_if(_cargoes, [unit](const Ref<GameObject>& c) { return c.get() == unit; });
    // Detaches the unit only if it still hangs under this bed; a parent it has gained elsewhere is
    // kept.
    if (IsDescendantOf(&unit->transform(), transform()))
        unit->SetParent(nullptr, /*worldPositionStays=*/true);
    SaveCargo();
    UpdateCarriedMass();
}
