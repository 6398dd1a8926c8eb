#pragma once
// A truck with up to three loaded trailers, built like the game's templates: chassis body,
// wheels, a fifth-wheel hitch on the truck, a kingpin coupling under each trailer's nose, a
// hitch behind each trailer's tail for the next one (whose coupling is then a drawbar eye in
// front of its nose), cargo units on each bed as children of the trailer.
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/vehicle/VehicleHitch.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "platform/vehicle/VehicleTrailer.h"

namespace physics_test {

struct TruckRig {
    VehiclePhysics* truck = nullptr;
    std::vector<VehiclePhysics*> trailers;
    std::vector<Rigidbody*> cargo;  // in trailer order, unitsPerTrailer each
    int unitsPerTrailer = 0;

    std::vector<VehiclePhysics*> Bodies() const {
        std::vector<VehiclePhysics*> all{truck};
        all.insert(all.end(), trailers.begin(), trailers.end());
        return all;
    }
    bool ModulesReady() const {
        if (!truck->hitch()) return false;
        for (auto* t : trailers)
            if (!t->trailer() || !t->hitch()) return false;
        return true;
    }
    // Truck -> 0, then i -> i + 1, as the game hitches a spawned set.
    bool HitchAll() {
        if (trailers.empty()) return true;
        if (!truck->hitch()->Attach(truck)) return false;
        for (size_t i = 0; i + 1 < trailers.size(); ++i)
            if (!trailers[i]->hitch()->Attach(trailers[i])) return false;
        return true;
    }
    float WorstSeparation() const {
        float worst = truck->hitch() ? truck->hitch()->separation() : 0.0f;
        for (auto* t : trailers)
            if (t->hitch()) worst = std::max(worst, t->hitch()->separation());
        return worst;
    }
};

constexpr float kTruckMass = 6000.0f;
constexpr float kTrailerMass = 3000.0f;
constexpr float kUnitMass = 500.0f;  // ten units: 8 t loaded, 1.33 × the truck

inline VehiclePhysics* MakeTruck(const Vector3& pos) {
    GameObject* o = GameObject::Create("Truck");
    o->SetTag("Vehicle");
    o->transform().SetPosition(pos);
    auto* chassis = o->AddComponent<BoxCollider>();
    chassis->SetSize({2.5f, 1.0f, 7.0f});
    GameObject* cab = GameObject::Create("Cab", o);
    cab->SetTag("Player");
    cab->transform().SetLocalPosition({0.0f, 1.2f, 2.6f});
    cab->AddComponent<BoxCollider>()->SetSize({2.5f, 1.4f, 1.8f});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(kTruckMass);
    rb->SetCenterOfMass({0.0f, -0.3f, 0.5f});
    rb->SetDrag(0.001f);
    auto* v = o->AddComponent<VehiclePhysics>();
    const float y = -0.91f;  // the body settles near its spawn height
    v->AddWheel({{-1.05f, y, 2.5f}, 0.5f, true, false, true, false});
    v->AddWheel({{1.05f, y, 2.5f}, 0.5f, true, false, true, false});
    v->AddWheel({{-1.05f, y, -2.0f}, 0.5f, false, true, true, true});
    v->AddWheel({{1.05f, y, -2.0f}, 0.5f, false, true, true, true});
    v->engine().SetMaxPower(350.0f);
    v->steering().turnRate = 135.0f;
    v->brakes().maxTorque = 30000.0f;
    v->SetHitch({0.0f, 0.6f, -2.0f}, 1.5f);
    return v;
}

// A semi-trailer whose kingpin is at `kingpin` (world); returns it with its units in `cargo`.
inline VehiclePhysics* MakeTrailer(const std::string& name, const Vector3& kingpin, bool drawbar, int units,
                                   std::vector<Rigidbody*>& cargo) {
    const Vector3 kingpinLocal{0.0f, -0.5f, drawbar ? 6.0f : 4.5f};
    GameObject* o = GameObject::Create(name);
    o->SetTag("Vehicle");
    o->transform().SetPosition(kingpin - kingpinLocal);
    auto* bed = o->AddComponent<BoxCollider>();
    bed->SetSize({2.5f, 1.0f, 10.0f});
    bed->SetFriction(0.8f);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(kTrailerMass);
    rb->SetCenterOfMass({0.0f, -0.2f, 0.0f});
    rb->SetDrag(0.001f);
    auto* v = o->AddComponent<VehiclePhysics>();
    v->suspension().stiffness = 27.0f;
    v->suspension().damping = 2.5f;
    const float y = -1.85f;
    for (float z : {-3.0f, -4.2f}) {
        v->AddWheel({{-1.05f, y, z}, 0.5f, false, false, true, true});
        v->AddWheel({{1.05f, y, z}, 0.5f, false, false, true, true});
    }
    v->brakes().maxTorque = 30000.0f;
    v->SetCoupling(kingpinLocal);
    v->SetHitch({0.0f, -0.5f, -5.3f}, 1.5f);  // level with the next coupling
    // Stakes along both sides and a headboard keep the load on in turns.
    for (float side : {-1.3f, 1.3f}) {
        GameObject* stakes = GameObject::Create("Stakes", o);
        stakes->transform().SetLocalPosition({side, 1.1f, 0.0f});
        stakes->AddComponent<BoxCollider>()->SetSize({0.1f, 1.2f, 10.0f});
    }
    GameObject* headboard = GameObject::Create("Headboard", o);
    headboard->transform().SetLocalPosition({0.0f, 1.1f, 4.95f});
    headboard->AddComponent<BoxCollider>()->SetSize({2.5f, 1.2f, 0.1f});
    // The bed's volume, as the cargo controller uses it.
    auto* volume = Trigger("Bed", {0.0f, 0.0f, 0.0f}, {2.5f, 1.5f, 10.0f}, o);
    volume->transform()->SetLocalPosition({0.0f, 1.25f, 0.0f});
    for (int i = 0; i < units; ++i) {
        const float z = 3.6f - (i / 2) * 1.6f;
        const float x = (i % 2) ? 0.55f : -0.55f;
        Rigidbody* unit = Box("Logs", {0.0f, 0.0f, 0.0f}, {0.9f, 0.8f, 1.3f}, kUnitMass, o);
        unit->transform()->SetLocalPosition({x, 0.9f, z});
        unit->gameObject()->SetTag("Cargo");
        unit->GetComponent<BoxCollider>()->SetFriction(0.8f);
        cargo.push_back(unit);
    }
    return v;
}

inline TruckRig MakeTruckRig(int trailerCount, int unitsPerTrailer, const Vector3& pos = {0.0f, 1.3f, 0.0f}) {
    TruckRig rig;
    rig.unitsPerTrailer = unitsPerTrailer;
    rig.truck = MakeTruck(pos);
    Vector3 kingpin = pos + Vector3(0.0f, 0.6f, -2.0f);
    for (int i = 0; i < trailerCount; ++i) {
        VehiclePhysics* t =
            MakeTrailer("Trailer" + std::to_string(i), kingpin, i > 0, unitsPerTrailer, rig.cargo);
        rig.trailers.push_back(t);
        kingpin = t->transform()->TransformPoint({0.0f, -0.5f, -5.3f});
    }
    return rig;
}

}  // namespace physics_test
