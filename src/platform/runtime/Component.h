#pragma once
#include <string>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

class GameObject;
class Transform;
class Collider;

// Base of every behaviour on a scene object. The runtime calls, in this order:
//   Awake      once, when the object first becomes active in the hierarchy (or at creation);
//   OnEnable   each time the component becomes enabled while its object is active;
//   Start      once, before its first Update;
//   Update / LateUpdate every frame, FixedUpdate every physics step, while enabled and active;
//   OnDisable  when disabled, when its object is deactivated, and before destruction;
//   OnDestroy  at destruction (end of the frame in which Destroy was called).
// Objects made inside a scene builder or a template's Instantiate get Awake/OnEnable only after
// the builder returns, so authored fields are set by then.
// Everything here runs on the main thread.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    const LifeToken& lifeToken() const { return token_; }

    // Trigger hooks: both objects' components hear them.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(Collider* other) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool destroyed_ = false;
    LifeToken token_;
};
