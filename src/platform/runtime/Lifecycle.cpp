/*
 * Carries components from attachment to deletion and calls their hooks through Guarded. Attaching,
 * activating or enabling wakes a component at once, or queues it in pending_ while a deferral is
 * open, to be woken by Flush. The flags awoken_, enableCalled_, started_ and destroyed_ decide
 * which hook may still run, so paths that overlap do not repeat one. Frame passes walk all_ by
 * index, which is why removal just empties a slot. MarkForDestroy queues work for
 * ProcessDestroyed, which tears down, deletes and then compacts all_.
 */
#include "platform/runtime/Lifecycle.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <string>

#include "platform/log/EngineLog.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/RoutineScheduler.h"

namespace {
// A failing handler must not take the whole game down: report it and go on with the frame.
template <class F>
void Guarded(Component* c, const char* phase, F&& f) {
    // Only exceptions derived from std::exception stop here; anything else thrown passes on to the
    // caller.
    try {
        f();
    } catch (const std::exception& e) {
        EngineLog::Write(LogSeverity::Error, std::string("[Lifecycle/") + phase +
                                                 "]: " + (c->gameObject() ? c->gameObject()->name() : "?") +
                                                 ": " + e.what());
    }
}
}  // namespace

Lifecycle& Lifecycle::Get() {
    static Lifecycle instance;
    return instance;
}

// The depth is already zero when the list is handed out, so whatever the woken components attach
// wakes directly instead of being queued again. The caller must give the list to Flush, since
// pending_ no longer holds it.
std::vector<Ref<Component>> Lifecycle::EndDeferral() {
    if (deferDepth_ > 0) --deferDepth_;
    if (deferDepth_ > 0) return {};
    return std::exchange(pending_, {});
}

void Lifecycle::Flush(const std::vector<Ref<Component>>& pending) {
    for (const auto& ref : pending) {
        Component* c = ref.get();
        // An earlier handler in the same list may have destroyed or deactivated this one. It is
        // not queued again; a later OnSubtreeActivated collects it.
        if (!c || c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
        Wake(c);
        // Flags are read after Awake because Awake may change them. A component queued twice, once
        // by OnAttached and once by OnSubtreeActivated, still gets one OnEnable.
        if (c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy()) Enable(c);
    }
}

void Lifecycle::Register(Component* c) {
    all_.push_back(c);
}

// Erasing here would shift the later components under a running Pass and make it skip one, so the
// slot stays and turns null.
void Lifecycle::Unregister(Component* c) {
    auto it = std::find(all_.begin(), all_.end(), c);
    if (it != all_.end()) *it = nullptr;  // compacted at the end of the frame
}

void Lifecycle::Wake(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so a handler that leads back here does not run Awake twice; an Awake
    // that throws is not retried either.
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
}

void Lifecycle::Enable(Component* c) {
    c->enableCalled_ = true;
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

// Pairs OnDisable with an earlier OnEnable and does nothing without one. The flag is cleared
// first, so disabling again from inside the handler ends at once.
void Lifecycle::Disable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

// Registration happens even for inactive or deferred components; Pass ignores them until
// enableCalled_ is set.
void Lifecycle::OnAttached(Component* c) {
    Register(c);
    if (deferDepth_ > 0) {
        pending_.push_back(Ref<Component>(c));
        return;
    }
    if (!c->gameObject_->activeInHierarchy()) return;
    Wake(c);
    if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) Enable(c);
}

// Stops at an object switched off itself, since its whole branch stays inactive. Parents are
// listed before their children, which fixes the order of Awake and OnEnable.
static void CollectActive(GameObject* o, std::vector<Ref<Component>>& out) {
    if (!o->activeSelf()) return;
    for (auto& c : o->components()) out.push_back(Ref<Component>(c.get()));
    for (auto& child : o->children()) CollectActive(child.get(), out);
}

void Lifecycle::OnSubtreeActivated(GameObject* root) {
    // The list is complete before any handler runs, because handlers may change the child and
    // component vectors being walked.
    std::vector<Ref<Component>> list;
    CollectActive(root, list);
    if (deferDepth_ > 0) {
        pending_.insert(pending_.end(), list.begin(), list.end());
        return;
    }
    Flush(list);
}

void Lifecycle::OnSubtreeDeactivated(GameObject* root) {
    // Routines stop with their object, whatever the components do in OnDisable.
    RoutineScheduler::Get().StopOwnedBySubtree(root);
    std::vector<Ref<Component>> list;
    // Collect every component below, including under children already inactive (they have
    // no enabled components, so Disable is a no-op for them).
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components()) list.push_back(Ref<Component>(c.get()));
        for (auto& child : o->children()) stack.push_back(child.get());
    }
    // An OnDisable may delete components further down the list, so each Ref is asked just before
    // use.
    for (auto& ref : list)
        if (Component* c = ref.get()) Disable(c);
}

void Lifecycle::OnComponentEnabledChanged(Component* c, bool enabled) {
    // On an inactive object nothing is called; enabled_ is consulted when the object is activated.
    if (!c->gameObject_ || !c->gameObject_->activeInHierarchy() || c->destroyed_) return;
    if (enabled) {
        // A deferral holds back only components that have not had Awake. One that is already awake
        // gets OnEnable immediately.
        if (!c->awoken_) {
            if (deferDepth_ > 0) {
                pending_.push_back(Ref<Component>(c));
                return;
            }
            Wake(c);
        }
        if (!c->enableCalled_ && c->enabled_) Enable(c);
    } else {
        Disable(c);
    }
}

// Start runs lazily, right before the component's first pass of whichever kind comes first.
// Indexing is used because a handler may attach components and make all_ reallocate.
template <class F>
void Lifecycle::Pass(F&& call) {
    const size_t n = all_.size();  // components added during the pass run from the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = all_[i];
        if (!c || !c->enableCalled_ || c->destroyed_) continue;
        if (!c->started_) {
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
            // Start may have destroyed or disabled the component. The slot is compared first, as c
            // must not be dereferenced once its slot has been emptied.
            if (all_[i] != c || !c->enableCalled_) continue;
        }
        call(c);
    }
}

void Lifecycle::RunFixedUpdate() {
    Pass([](Component* c) { Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
}
void Lifecycle::RunUpdate() {
    Pass([](Component* c) { Guarded(c, "Update", [c] { c->Update(); }); });
}
void Lifecycle::RunLateUpdate() {
    Pass([](Component* c) { Guarded(c, "LateUpdate", [c] { c->LateUpdate(); }); });
}

// The flag keeps an object from being queued twice. Until ProcessDestroyed runs, the object still
// receives its passes and hooks.
void Lifecycle::MarkForDestroy(GameObject* o) {
    if (!o || o->destroyPending_) return;
    o->destroyPending_ = true;
    destroyObjects_.push_back(Ref<GameObject>(o));
}

void Lifecycle::MarkForDestroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComponents_.push_back(Ref<Component>(c));
}

// Goes depth first, so children get OnDestroy before their parent does. Components that were not
// awoken get no OnDestroy. Nothing is freed here; the memory goes with the object in DestroyNow.
void Lifecycle::TeardownSubtree(GameObject* o) {
    for (auto& child : o->children_) TeardownSubtree(child.get());
    for (auto& c : o->components_) {
        if (c->destroyed_) continue;
        if (c->awoken_) Guarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
        c->destroyed_ = true;
        Unregister(c.get());
    }
}

void Lifecycle::DestroyNow(GameObject* o) {
    if (!o) return;
    // An OnDisable handler may destroy this same object through a nested call, so its life is
    // checked again before teardown.
    Ref<GameObject> alive(o);
    if (o->activeInHierarchy())
        OnSubtreeDeactivated(o);
    else
        RoutineScheduler::Get().StopOwnedBySubtree(o);
    if (!alive) return;
    TeardownSubtree(o);
    auto owned = o->DetachFromOwner();  // deleted here
}

void Lifecycle::ProcessDestroyed() {
    // Destroying may mark more objects (OnDestroy handlers); loop until settled.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // The queue is moved out first: handlers that mark more components append to the emptied
        // member, not to the vector being walked, and the outer loop picks them up.
        auto components = std::exchange(destroyComponents_, {});
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            Disable(c);
            RoutineScheduler::Get().StopStartedBy(c);
            if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            c->destroyed_ = true;
            Unregister(c);
            auto& list = c->gameObject_->components_;
            // Deletes c, so it has to come after every other use of it.
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objects = std::exchange(destroyObjects_, {});
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(o);
    }
    // Moves the remaining slots, so ProcessDestroyed must not be called from inside a Pass, which
    // relies on a fixed index and count.
    std::erase(all_, nullptr);
}

namespace {
// Delivers one physics hook to every component of `target`, on a snapshot of its components so
// that a handler may add or remove components. The snapshots are kept for their capacity, one
// per nesting level (a handler may cause another hook), in a deque so that a deeper level never
// moves a shallower one's list: the trigger pass sends thousands of hooks a second without
// allocating. Main thread only.
void SendHook(GameObject* target, Collider* other, void (Component::*hook)(Collider*), const char* phase) {
    static std::deque<std::vector<Ref<Component>>> snapshots;
    static size_t depth = 0;
    // A hook raised inside a handler of the first hook finds depth 1 and takes the second list,
    // leaving the first intact.
    if (snapshots.size() <= depth) snapshots.emplace_back();
    std::vector<Ref<Component>>& snapshot = snapshots[depth];
    struct Level {
        std::vector<Ref<Component>>& list;
        // Being a destructor, this also restores the depth when an exception gets past Guarded.
        ~Level() {
            list.clear();  // no reference outlives the delivery
            --depth;
        }
    } level{snapshot};
    ++depth;
    for (auto& c : target->components()) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        // Testing c first matters: if a handler deleted the target, its components are dead too
        // and target is not touched. The enabled flag is not consulted, so disabled but awake
        // components receive hooks.
        if (!c || !target->activeInHierarchy() || !Lifecycle::IsAwake(c)) continue;
        Guarded(c, phase, [&] { (c->*hook)(other); });
    }
}
}  // namespace

void Lifecycle::SendTriggerEnter(GameObject* t, Collider* other) {
    SendHook(t, other, &Component::OnTriggerEnter, "OnTriggerEnter");
}
void Lifecycle::SendTriggerStay(GameObject* t, Collider* other) {
    SendHook(t, other, &Component::OnTriggerStay, "OnTriggerStay");
}
void Lifecycle::SendTriggerExit(GameObject* t, Collider* other) {
    SendHook(t, other, &Component::OnTriggerExit, "OnTriggerExit");
}
void Lifecycle::SendCollisionEnter(GameObject* t, Collider* other) {
    SendHook(t, other, &Component::OnCollisionEnter, "OnCollisionEnter");
}

// Skips slots emptied by Unregister that ProcessDestroyed has not yet removed.
size_t Lifecycle::componentCount() const {
    return static_cast<size_t>(std::count_if(all_.begin(), all_.end(), [](Component* c) { return c; }));
}

// Drops the bookkeeping without calling handlers or deleting anything; components still alive are
// no longer driven by the passes.
void Lifecycle::Reset() {
    deferDepth_ = 0;
    pending_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    all_.clear();
}

bool Lifecycle::IsAwake(const Component* c) {
    return c->awoken_ && !c->destroyed_;
}
