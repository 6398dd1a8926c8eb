#pragma once
#include <vector>

#include "platform/runtime/Ref.h"

class Component;
class GameObject;
class Collider;

// Drives the component life cycle and the per-frame passes. Main thread only.
class Lifecycle {
public:
    static Lifecycle& Get();

    // While a deferral is open (scene builders, Instantiate), Awake/OnEnable wait until the
    // outermost deferral ends, so builders can set authored fields first.
    void BeginDeferral() { ++deferDepth_; }
    // Ends one deferral; at the outermost level returns the components that still wait.
    std::vector<Ref<Component>> EndDeferral();
    bool deferring() const { return deferDepth_ > 0; }
    // Runs Awake then OnEnable for each waiting component whose object is active.
    void Flush(const std::vector<Ref<Component>>& pending);

    class Scope {
    public:
        Scope() { Lifecycle::Get().BeginDeferral(); }
        ~Scope() { Lifecycle::Get().Flush(Lifecycle::Get().EndDeferral()); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    void OnAttached(Component* c);
    void OnSubtreeActivated(GameObject* root);
    void OnSubtreeDeactivated(GameObject* root);
    void OnComponentEnabledChanged(Component* c, bool enabled);

    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    void MarkForDestroy(GameObject* o);
    void MarkForDestroy(Component* c);
    void ProcessDestroyed();
    // Immediate teardown: OnDisable, OnDestroy, then deletion. Used for unloads.
    void DestroyNow(GameObject* o);

    // Trigger and contact hooks go to every component of the object's active hierarchy node.
    void SendTriggerEnter(GameObject* target, Collider* other);
    void SendTriggerStay(GameObject* target, Collider* other);
    void SendTriggerExit(GameObject* target, Collider* other);
    void SendCollisionEnter(GameObject* target, Collider* other);

    static bool IsAwake(const Component* c);
    size_t componentCount() const;
    void Reset();

private:
    void Register(Component* c);
    void Unregister(Component* c);
    void Wake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void TeardownSubtree(GameObject* o);
    template <class F>
    void Pass(F&& call);

    int deferDepth_ = 0;
    std::vector<Ref<Component>> pending_;
    std::vector<Component*> all_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
};
