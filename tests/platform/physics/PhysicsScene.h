/*
 * Builds the objects that physics tests share and records what their trigger hooks hear. The
 * builders place objects in world space, even under a parent, and return the part a test works
 * with: the object, the body or the collider.
 */
#pragma once
// Small builders for physics tests: ground, boxes, trigger volumes.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"

namespace physics_test {

inline GameObject* Ground(float size = 400.0f, float friction = 0.8f) {
    GameObject* g = GameObject::Create("Ground");
    // The slab is 1 thick and centred at -0.5, so its top lies at y = 0. It gets no Rigidbody and
    // so stays static.
    g->transform().SetPosition({0.0f, -0.5f, 0.0f});
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({size, 1.0f, size});
    box->SetFriction(friction);
    return g;
}

inline Rigidbody* Box(const std::string& name, const Vector3& pos, const Vector3& size, float mass,
                      GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(pos);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

inline BoxCollider* Trigger(const std::string& name, const Vector3& pos, const Vector3& size,
                            GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(pos);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    // A trigger has no body of its own here; under a parent with a Rigidbody it belongs to that
    // body.
    box->SetIsTrigger(true);
    return box;
}

// Records every trigger hook its object hears, as "Enter:Other", "Stay:Other", "Exit:Other".
class TriggerLog : public Component {
public:
    std::vector<std::string> events;
    int Count(const std::string& e) const {
        int n = 0;
        // The comparison adds 1 for an exact match, so the whole string counts, prefix and object
        // name.
        for (auto& x : events) n += x == e;
        return n;
    }
    void OnTriggerEnter(Collider* other) override {
        events.push_back("Enter:" + other->gameObject()->name());
    }
    void OnTriggerStay(Collider* other) override { events.push_back("Stay:" + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("Exit:" + other->gameObject()->name()); }
};

}  // namespace physics_test
